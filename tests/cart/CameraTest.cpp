/*
 * Pins down where the race camera and its target stand relative to the cart root. Both offsets are
 * blended by a fraction f taken from the player's speed: at rest the camera offset is about {34,
 * 6.7, 0.1}, at f = 0.5 it is {38, 7.6, 0.55}. Each test hands a root to SetCartRoot, lets the
 * camera update if needed, and compares the result with these values.
 */
#include "cart/CameraControllerGalaxy.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

using Controller::CameraControllerGalaxy;
using engine::Vector3;

namespace {
// The tolerance applies to each axis on its own, not to the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
}  // namespace

class RaceCamera : public RaceFixture {
  protected:
    // A race under way: before "GO" the cart cannot be set moving along z.
    void SetUp() override {
        SetUpRace("ICE1");
        StartAndRunCountdown();
    }
    CameraControllerGalaxy& camera() const {
        return *engine.RequirePath("RacingMainCamera").GetComponent<CameraControllerGalaxy>();
    }
    engine::GameObject& root() const { return cart().gameObject(); }
};

TEST_F(RaceCamera, RightAfterSetCartRootStandsAtTheMiddleOfEveryRange) {
    // The expected middle follows from the ranges: x is 34 + 8 * 0.5 = 38 and the target's z is
    // 7.05 + 3.95 * 0.5 = 9.025. No step runs before the checks, so SetCartRoot itself must place
    // both objects.
    camera().SetCartRoot(&root());
    ExpectNear(camera().cameraOffset, {38, 7.6f, 0.55f}, 1e-4f, "camera offset at f = 0.5");
    ExpectNear(camera().targetOffset, {0, 0.5f, 9.025f}, 1e-4f, "target offset at f = 0.5");
    ExpectNear(camera().transform().position(),
               root().transform().position() + camera().cameraOffset, 1e-4f,
               "the camera moves at once");
    ExpectNear(engine.FindWithTag("CameraTarget")->transform().position(),
               root().transform().position() + camera().targetOffset, 1e-4f, "so does the target");
}

TEST_F(RaceCamera, WithTheCartAtRestSitsBesideAndAboveIt) {
    camera().SetCartRoot(&root());
    // The steps let the camera replace the middle fraction with one taken from the cart's speed,
    // near 0 here.
    Steps(3);
    ASSERT_LT(cart().GetCurrentSpeed(), 0.5f);
    ExpectNear(camera().cameraOffset, {34, 6.7f, 0.1f}, 0.05f, "camera offset at rest");
    EXPECT_NEAR(camera().targetOffset.z, 7.05f, 0.05f) << "the target 7.05 ahead";
    ExpectNear(camera().transform().position(),
               root().transform().position() + camera().cameraOffset, 1e-3f,
               "34 to the side and 6.7 above");
}

TEST_F(RaceCamera, PullsOutBeyondItsRangeAtTwiceTheTopSpeed) {
    camera().SetCartRoot(&root());
    // maxSpeed / gearLength is the top speed as a velocity, so f becomes 2. It is not clamped to
    // 1: x reaches 34 + 16 = 50 and the target's z 7.05 + 7.9 = 14.95.
    body().SetVelocity({0, 0, 2 * cart().settings().maxSpeed / cart().settings().gearLength});
    // Called directly, so the velocity is read before a physics step can change it.
    camera().FixedUpdate();
    EXPECT_NEAR(camera().cameraOffset.x, 34 + 8 * 2, 1e-3f);
    EXPECT_NEAR(camera().targetOffset.z, 7.05f + 3.95f * 2, 1e-3f);
}

TEST_F(RaceCamera, FollowingAnotherCartKeepsTheMiddleOfTheRanges) {
    engine::GameObject& other = engine.CreateObject("challenger_cart_root(Clone)");
    other.transform().SetPosition({-8, 2, 40});
    camera().SetCartRoot(&other);
    // The player's cart is set moving to show that its speed has no influence while another object
    // is followed.
    body().SetVelocity({0, 0, 20});
    Steps(2);
    ExpectNear(camera().cameraOffset, {38, 7.6f, 0.55f}, 1e-4f, "f stays 0.5");
    ExpectNear(camera().transform().position(), Vector3{-8, 2, 40} + camera().cameraOffset, 1e-3f,
               "beside it");
}

TEST_F(RaceCamera, GivenNoRootItFollowsThePlayersCart) {
    // Unlike a given root, which starts at the middle, null takes the fraction from the player's
    // speed at once.
    camera().SetCartRoot(nullptr);
    EXPECT_EQ(camera().cartRoot(), &root());
    ExpectNear(camera().cameraOffset, {34, 6.7f, 0.1f}, 0.1f, "with the player's speed fraction");
}

TEST_F(RaceCamera, TurnsTowardTheTargetAsItFollows) {
    camera().SetCartRoot(&root());
    Steps(50);
    const Vector3 toTarget = engine.FindWithTag("CameraTarget")->transform().position() -
                             camera().transform().position();
    const Vector3 looking = camera().transform().rotation() * Vector3::Forward();
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.99 allows
    // about 8 degrees.
    EXPECT_GT(Vector3::Dot(looking, toTarget.Normalized()), 0.99f);
    EXPECT_LT(looking.x, 0) << "from the +x side toward the lane";
}
