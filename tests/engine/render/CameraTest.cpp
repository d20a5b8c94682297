#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::Vector3;

constexpr float kTolerance = 1e-4f;

class CameraView : public EngineFixture {
  protected:
    Camera& MakeCamera(Vector3 position, Vector3 eulerDegrees, float depth = 0) {
        auto& o = scene->CreateRoot("Camera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(eulerDegrees);
        auto& camera = o.AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }
};

TEST_F(CameraView, PutsAPointStraightAheadInTheMiddleAtItsDistance) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    Vector3 v = camera.WorldToViewportPoint({0, 0, 10}, 16.0f / 9.0f);
    EXPECT_NEAR(v.x, 0.5f, kTolerance);
    EXPECT_NEAR(v.y, 0.5f, kTolerance);
    EXPECT_NEAR(v.z, 10.0f, kTolerance);
}

TEST_F(CameraView, ShowsRightAsRightAndUpAsUp) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_GT(camera.WorldToViewportPoint({1, 0, 10}, 1).x, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint({0, 1, 10}, 1).y, 0.5f);
}

TEST_F(CameraView, PutsThePointAtHalfTheFieldOfViewOnTheTopEdge) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.fieldOfView = 60;
    float y = 10 * std::tan(30 * std::numbers::pi_v<float> / 180);
    EXPECT_NEAR(camera.WorldToViewportPoint({0, y, 10}, 1).y, 1.0f, kTolerance);
}

// A shifted lens frames the view higher: what the camera aims at sits lower
// on the screen by twice the shift's share (the frame is 2 across), and the
// screen still runs left to right and bottom to top the same way.
TEST_F(CameraView, AShiftedLensMovesThePictureDownWithoutTurningTheEye) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.lensShiftY = 0.1f;
    const Vector3 ahead = camera.WorldToViewportPoint({0, 0, 10}, 16.0f / 9.0f);
    EXPECT_NEAR(ahead.x, 0.5f, kTolerance);
    EXPECT_NEAR(ahead.y, 0.4f, kTolerance);
    EXPECT_NEAR(ahead.z, 10.0f, kTolerance);
    EXPECT_GT(camera.WorldToViewportPoint({0, 1, 10}, 1).y, ahead.y);
}

// The race camera stands to the side of the track at +x and looks back
// across it: the cart drives along +z from the left of the screen to the right.
TEST_F(CameraView, FromTheSideOfTheTrackShowsTheWayAheadOnTheRight) {
    Camera& camera = MakeCamera({34, 6.7f, 0}, {0, -90, 0});
    Vector3 cart = camera.WorldToViewportPoint({0, 6.7f, 0}, 16.0f / 9.0f);
    Vector3 ahead = camera.WorldToViewportPoint({0, 6.7f, 10}, 16.0f / 9.0f);
    EXPECT_NEAR(cart.x, 0.5f, kTolerance);
    EXPECT_NEAR(cart.z, 34.0f, kTolerance);
    EXPECT_GT(ahead.x, 0.6f);
}

TEST_F(CameraView, TheHighestDepthIsTheActiveCameraAndTheFirstWinsATie) {
    Camera& low = MakeCamera({}, {}, -1);
    Camera& first = MakeCamera({}, {}, 2);
    MakeCamera({}, {}, 2);
    auto& world = engine.GetSubsystem<engine::RenderWorld>();
    EXPECT_EQ(world.ActiveCamera(), &first);
    first.gameObject().SetActive(false);
    first.gameObject().SetActive(true);
    // Re-enabled, it now comes after the other camera of depth 2.
    EXPECT_NE(world.ActiveCamera(), &first);
    EXPECT_NE(world.ActiveCamera(), &low);
}

TEST_F(CameraView, ACameraSwitchedOffIsNotSeenThrough) {
    Camera& camera = MakeCamera({}, {});
    auto& world = engine.GetSubsystem<engine::RenderWorld>();
    camera.SetEnabled(false);
    EXPECT_EQ(world.ActiveCamera(), nullptr);
}

TEST_F(CameraView, RenderersAreListedWhileActiveAndForgottenWhenDestroyed) {
    auto& world = engine.GetSubsystem<engine::RenderWorld>();
    auto& o = scene->CreateRoot("Box");
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(world.renderers(), std::vector<engine::MeshRenderer*>{&renderer});
    o.SetActive(false);
    EXPECT_TRUE(world.renderers().empty());
    o.SetActive(true);
    engine.Destroy(o);
    Frames(1);
    EXPECT_TRUE(world.renderers().empty());
}

}  // namespace
