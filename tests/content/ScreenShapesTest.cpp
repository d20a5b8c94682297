// What the main menu and the garage show on screens of other shapes than
// the 16:9 one the canvases are drawn for: phones, ultra-wide monitors and
// near-square tablets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/game/GameFixture.h"

namespace {

struct ScreenShape {
    int width, height;
};
// 16:9, 21:9, 4:3, a 19.5:9 phone on its side and held upright, 32:9.
constexpr ScreenShape kShapes[] = {{1920, 1080}, {2520, 1080}, {1024, 768},
                                   {2340, 1080}, {1080, 2340}, {3840, 1080}};

std::string Name(ScreenShape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class ScreenShapes : public GameFixture {};

// The menu's camera looks at a wall through a frustum that widens with the
// screen; no corner of the view may fall past the wall's edges.
TEST_F(ScreenShapes, EitherMainMenuWallFillsTheWholeViewOnEveryScreenShape) {
    const auto& camera = engine::RequireComponent<engine::Camera>(
        engine.RequirePath("MainMenuSceneObjects/MainCamera"));
    for (const char* name : {"Background", "16x9Background"}) {
        const engine::GameObject& wall =
            engine.RequirePath(std::string("MainMenuSceneObjects/") + name);
        const auto& positions = wall.GetComponent<engine::MeshRenderer>()->mesh->positions;
        float nearest = positions.front().z;
        for (const engine::Vector3& p : positions) nearest = std::min(nearest, p.z);
        for (ScreenShape shape : kShapes) {
            SCOPED_TRACE(std::string(name) + " at " + Name(shape));
            const float aspect = static_cast<float>(shape.width) / shape.height;
            float left = 1, right = 0, bottom = 1, top = 0;
            for (const engine::Vector3& p : positions) {
                if (p.z != nearest) continue;
                const engine::Vector3 at =
                    camera.WorldToViewportPoint(wall.transform().position() + p, aspect);
                ASSERT_GT(at.z, 0) << "in front of the camera";
                left = std::min(left, at.x);
                right = std::max(right, at.x);
                bottom = std::min(bottom, at.y);
                top = std::max(top, at.y);
            }
            EXPECT_LE(left, 0);
            EXPECT_GE(right, 1);
            EXPECT_LE(bottom, 0);
            EXPECT_GE(top, 1);
        }
    }
}

// The menu picks its wall, and the garage the turn of its camera, from the
// screen the game starts on.
TEST(ScreenShapesAtStart, TheMenuWallAndTheGarageCameraFollowTheScreenTheGameStartsOn) {
    struct Case {
        ScreenShape screen;
        const char* wall;
        float garageTurn;  // degrees about the vertical axis
    };
    float unturned = 0;
    // The 16:9 wall wherever both sides divide into sixteenths and ninths;
    // the camera turned where the width is at least the height and under
    // twice it.
    for (Case c : {Case{{2400, 1080}, "16x9Background", 0}, Case{{1920, 1080}, "16x9Background", 2},
                   Case{{2048, 1536}, "Background", 2}, Case{{1024, 768}, "Background", 2},
                   Case{{1080, 2340}, "Background", 0}}) {
        SCOPED_TRACE(Name(c.screen));
        TestGame game(c.screen.width, c.screen.height);
        EXPECT_TRUE(
            game.engine.RequirePath(std::string("MainMenuSceneObjects/") + c.wall).activeSelf());
        const float yaw = game.engine.RequirePath("GarageSceneObjects/MainCamera")
                              .transform()
                              .localEulerAngles()
                              .y;
        if (c.garageTurn == 0 && unturned == 0) unturned = yaw;
        EXPECT_NEAR(yaw - unturned, c.garageTurn, 0.01f);
    }
}

}  // namespace
