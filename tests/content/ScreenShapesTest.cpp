// What the main menu, the planet scenes and the garage show on screens of other shapes than
// the 16:9 one the canvases are drawn for: phones, ultra-wide monitors and
// near-square tablets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiLayout.h"
#include "garage/ItemController.h"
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

// The wall's purple glow stands behind the game's name, whichever wall
// shows and whatever the screen's shape.
TEST_F(ScreenShapes, TheMenuWallsGlowBehindTheTitleOnEveryScreenShape) {
    const auto& camera = engine::RequireComponent<engine::Camera>(
        engine.RequirePath("MainMenuSceneObjects/MainCamera"));
    const engine::GameObject& title = engine.RequirePath("MainMenuCanvas/Title");
    for (const char* name : {"Background", "16x9Background"}) {
        const engine::GameObject& glow =
            engine.RequirePath(std::string("MainMenuSceneObjects/") + name + "/TitleGlow");
        for (ScreenShape shape : kShapes) {
            SCOPED_TRACE(std::string(name) + " at " + Name(shape));
            engine::UiLayout layout;
            layout.Build(engine, shape.width, shape.height);
            const engine::ScreenRect r = layout.Find(title)->rect;
            const engine::Vector3 at = camera.WorldToViewportPoint(
                glow.transform().position(), static_cast<float>(shape.width) / shape.height);
            const float x = at.x * static_cast<float>(shape.width);
            const float y = (1 - at.y) * static_cast<float>(shape.height);
            EXPECT_TRUE(x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height)
                << "glow at " << x << ", " << y;
        }
    }
}

// Bars, shades behind panels and the dims under dialogs are drawn to the
// screen's edges, not to the edges of the 16:9 reference inside it.
TEST_F(ScreenShapes, BarsShadesAndDialogDimsReachTheScreensEdgesOnEveryShape) {
    enum Reach { Across, TopToBottom, Everywhere };
    struct Case {
        const char* scene;
        const char* path;
        Reach reach;
    };
    for (Case c :
         {Case{"Garage", "GarageCanvas/Background/TopBar", Across},
          Case{"Garage", "GarageCanvas/Background/BackgroundPicture", TopToBottom},
          Case{"Garage", "GarageCanvas/Background/NotificationBoxes/BuyUpgradeBox", Everywhere},
          Case{"MainMenu", "MainMenuCanvas/SettingsUI", Everywhere},
          Case{"MainMenu", "MainMenuCanvas/ConfirmResetBox", Everywhere},
          Case{"RaceLobby", "RaceLobbyCanvas/NotificationBoxes/ServerDownNotificationBox",
               Everywhere},
          Case{"MainMenu", "Advertising/Card/Stripe", Across}}) {
        SCOPED_TRACE(c.path);
        loader().SetSceneActive(c.scene);
        engine::GameObject& object = engine.RequirePath(c.path);
        for (engine::GameObject* o = &object; o; o = o->parent()) o->SetActive(true);
        for (ScreenShape shape : kShapes) {
            SCOPED_TRACE(Name(shape));
            engine::UiLayout layout;
            layout.Build(engine, shape.width, shape.height);
            const engine::UiElement* element = layout.Find(object);
            ASSERT_NE(element, nullptr);
            const engine::ScreenRect r = element->rect;
            if (c.reach != TopToBottom) {
                EXPECT_LE(r.x, 0);
                EXPECT_GE(r.x + r.width, static_cast<float>(shape.width));
            }
            if (c.reach != Across) {
                EXPECT_LE(r.y, 0);
                EXPECT_GE(r.y + r.height, static_cast<float>(shape.height));
            }
        }
        object.SetActive(false);
    }
}

// The menu and the planet hub pick their wall, the planet map its camera
// and the garage the turn of its camera, from the screen the game starts on.
TEST(ScreenShapesAtStart, WallsAndCamerasFollowTheScreenTheGameStartsOn) {
    struct Case {
        ScreenShape screen;
        const char* wall;
        const char* mapCamera;
        float garageTurn;  // degrees about the vertical axis
    };
    float unturned = 0;
    // The 16:9 wall wherever both sides divide into sixteenths and ninths;
    // the wide map camera and the turned garage camera where the width is
    // at least the height and under twice it.
    for (Case c : {Case{{2400, 1080}, "16x9Background", "MainCamera", 0},
                   Case{{1920, 1080}, "16x9Background", "16:9Camera", 2},
                   Case{{2048, 1536}, "Background", "16:9Camera", 2},
                   Case{{1024, 768}, "Background", "16:9Camera", 2},
                   Case{{1080, 2340}, "Background", "MainCamera", 0}}) {
        SCOPED_TRACE(Name(c.screen));
        TestGame game(c.screen.width, c.screen.height);
        for (const char* scene : {"MainMenuSceneObjects/", "PlanetHubSceneObjects/"})
            EXPECT_TRUE(game.engine.RequirePath(std::string(scene) + c.wall).activeSelf()) << scene;
        EXPECT_TRUE(
            game.engine.RequirePath(std::string("PlanetSelectSceneObjects/Cameras/") + c.mapCamera)
                .activeSelf());
        const float yaw = game.engine.RequirePath("GarageSceneObjects/MainCamera")
                              .transform()
                              .localEulerAngles()
                              .y;
        if (c.garageTurn == 0 && unturned == 0) unturned = yaw;
        EXPECT_NEAR(yaw - unturned, c.garageTurn, 0.01f);
    }
}

Controller::ItemController& OpenGarage(TestGame& game) {
    game.loader().SetSceneActive("Garage");
    game.RunFor(0.2);
    return engine::RequireComponent<Controller::ItemController>(
        game.engine.RequirePath("GarageEventSystem"));
}

// Where the cart's corners (wheels, wing and roll cage) land on the screen,
// in pixels from the top left; z is their distance in front of the camera.
std::vector<engine::Vector3> CartCornersOnScreen(TestGame& game, float w, float h) {
    const auto& camera = engine::RequireComponent<engine::Camera>(
        game.engine.RequirePath("GarageSceneObjects/MainCamera"));
    const engine::Vector3 root = game.engine.RequirePath("garage_cart_root").transform().position();
    std::vector<engine::Vector3> corners;
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {0.0f, 1.9f}) {
            for (float z : {-1.75f, 1.75f}) {
                const engine::Vector3 at =
                    camera.WorldToViewportPoint(root + engine::Vector3{x, y, z}, w / h);
                corners.push_back({at.x * w, (1 - at.y) * h, at.z});
            }
        }
    }
    return corners;
}

// Beside the levelers the whole cart stands in what they and their shade
// leave free, with room around it for the planet's stage: it spans at most
// two thirds of that part's width and height (at 4:3 it used to fill it and
// the stage hid behind the panels), and still a third or more of one.
TEST(ScreenShapesAtStart, BesideTheLevelersTheCartStandsWithRoomForItsStage) {
    for (ScreenShape shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        TestGame game(shape.width, shape.height);
        Controller::ItemController& garage = OpenGarage(game);
        const auto w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        const engine::ScreenRect clear = garage.LevelersClearRect(w, h);
        float left = w, right = 0, top = h, bottom = 0;
        for (const engine::Vector3& at : CartCornersOnScreen(game, w, h)) {
            EXPECT_TRUE(at.z > 0 && clear.Contains(at.x, at.y)) << at.x << ", " << at.y;
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            top = std::min(top, at.y);
            bottom = std::max(bottom, at.y);
        }
        const float across = (right - left) / clear.width, down = (bottom - top) / clear.height;
        EXPECT_LE(across, 0.67f);
        EXPECT_LE(down, 0.67f);
        EXPECT_GE(std::max(across, down), 0.33f);
    }
}

// The open paint shop's panels cover the right of the screen and its
// bottom; the camera moves so that the whole display cart (its corners:
// wheels, wing and roll cage) stands in what they leave free, which the old
// fixed turn did not manage at 4:3 or 19.5:9.
TEST(ScreenShapesAtStart, ThePaintShopLeavesTheWholeCartInViewOnEveryScreenShape) {
    for (ScreenShape shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        TestGame game(shape.width, shape.height);
        Controller::ItemController& garage = OpenGarage(game);
        garage.SwitchToBodyMaterialUI();
        game.RunFor(0.1);
        const auto w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        const engine::ScreenRect clear = garage.ShopClearRect(w, h);
        for (const engine::Vector3& at : CartCornersOnScreen(game, w, h))
            EXPECT_TRUE(at.z > 0 && clear.Contains(at.x, at.y)) << at.x << ", " << at.y;
        garage.SwitchToLevelerUI();
    }
}

}  // namespace
