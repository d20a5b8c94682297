// What the planet map and the hub's chat scenes put on the screen, checked
// on the real scenes: the layout of the map's canvas, and what the chat
// camera sees behind a monologue.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiLayout.h"
#include "planets/MonologueBox.h"
#include "tests/support/game/GameFixture.h"

namespace {

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class PlanetScenesLook : public GameFixture {};

TEST_F(PlanetScenesLook, ThePlanetCardLeavesTheMapsTitleAndButtonsClearOnEveryScreenShape) {
    loader().SetSceneActive("PlanetSelect");
    engine::GameObject& canvas = engine.RequirePath("PlanetSelectCanvas");
    canvas.RequireChild("Background/PlanetInfo").SetActive(true);
    const engine::GameObject& card = canvas.RequireChild("Background/PlanetInfo/Background");
    const engine::GameObject& title = canvas.RequireChild("Title");
    const engine::GameObject& buttons = canvas.RequireChild("Background/PlanetButtons");
    for (auto [width, height] : {std::pair{1920, 1080}, {1280, 720}, {2520, 1080}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::UiLayout layout;
        layout.Build(engine, width, height);
        const engine::ScreenRect cardRect = layout.Find(card)->rect;
        EXPECT_FALSE(Overlap(cardRect, layout.Find(title)->rect));
        for (const auto& button : buttons.children())
            EXPECT_FALSE(Overlap(cardRect, layout.Find(*button)->rect)) << button->name();
    }
}

// Characters speak in front of their planet's place: ground below the
// horizon and sky above it, not a bare wall.
TEST_F(PlanetScenesLook, EveryChatSceneShowsItsGroundUnderItsSkyBehindTheMessageBox) {
    loader().SetSceneActive("PlanetHub");
    auto monologue = std::make_shared<Controller::Monologue>();
    monologue->Messages.emplace_back("Mimo", "MIMO", "Look around.");
    for (const auto& planet : catalogue().planets) {
        SCOPED_TRACE(planet->planetId);
        player().currentPlanetId = planet->planetId;
        Controller::InstantiateMonologue(gameManager(), monologue, "NA", "NA");
        const auto& camera = engine::RequireComponent<engine::Camera>(
            engine.RequirePath("PlanetHubSceneObjects/ChatScenes/ChatCamera"));
        ASSERT_TRUE(camera.gameObject().activeInHierarchy());
        engine::GameObject& chat = engine.RequirePath("PlanetHubSceneObjects/ChatScenes/" +
                                                      planet->planetId + "ChatScene");
        ASSERT_TRUE(chat.activeInHierarchy());
        // The top of the ground, straight ahead, sits in the lower half of
        // the view; the sky (or, airless, deep space) fills the upper half.
        const engine::GameObject& ground = chat.RequireChild("Core");
        float radius = 0;
        for (const engine::Vector3& p :
             ground.GetComponent<engine::MeshRenderer>()->mesh->positions)
            radius = std::max(radius, p.y);
        const engine::Vector3 top = ground.transform().position() + engine::Vector3{0, radius, 0};
        const engine::Vector3 onScreen = camera.WorldToViewportPoint(top, 16.f / 9);
        EXPECT_GT(onScreen.z, 0) << "in front of the camera";
        EXPECT_GT(onScreen.y, 0.2f);
        EXPECT_LT(onScreen.y, 0.5f);
        const engine::GameObject* sky = chat.FindChild("Sky");
        if (!sky) sky = chat.FindChild("Space");
        ASSERT_NE(sky, nullptr);
        const engine::Vector3 skyAt =
            camera.WorldToViewportPoint(sky->transform().position(), 16.f / 9);
        EXPECT_GT(skyAt.y, 0.5f);
        EXPECT_GT(skyAt.z, onScreen.z) << "the sky stands behind the ground";
        engine.Find("MessageBox(Clone)")->GetComponent<Controller::MonologueBox>()->Skip();
        Step();
    }
}

}  // namespace
