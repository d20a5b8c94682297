// What the planet map and the hub's chat scenes put on the screen, checked
// on the real scenes: the layout of the map's canvas, and what the chat
// camera sees behind a monologue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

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

// The hub's outpost has windows, not a lit belt: separate lit panes, each
// in a frame that is not lit, with the dome's hull between the windows.
TEST_F(PlanetScenesLook, TheOutpostsWindowsAreSeparateLitPanesInFrames) {
    loader().SetSceneActive("PlanetHub");
    std::map<std::string, const engine::MeshRenderer*> parts;
    engine.ForEachActiveObject([&](engine::GameObject& o) {
        if (o.name().starts_with("OutpostWindow") && !parts.count(o.name()))
            parts[o.name()] = o.GetComponent<engine::MeshRenderer>();
    });
    ASSERT_TRUE(parts["OutpostWindows"] && parts["OutpostWindowFrames"]);
    EXPECT_GT(parts["OutpostWindows"]->material->emission, 0.5f) << "the panes are lit";
    EXPECT_EQ(parts["OutpostWindowFrames"]->material->emission, 0) << "the frames are not";
    // The share of the way round the dome that each mesh's quads cover, and
    // how many quads, each two triangles (a belt covers it all, in one).
    auto aroundDome = [](const engine::Mesh& mesh) {
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        float covered = 0;
        for (size_t quad = 0; quad + 6 <= mesh.indices.size(); quad += 6) {
            float low = kTurn, high = -kTurn;
            const float first = std::atan2(mesh.positions[mesh.indices[quad]].z,
                                           mesh.positions[mesh.indices[quad]].x);
            for (size_t i = quad; i < quad + 6; ++i) {
                const engine::Vector3& p = mesh.positions[mesh.indices[i]];
                // Measured from the quad's first corner, so none wraps round.
                float angle = std::atan2(p.z, p.x) - first;
                angle = std::remainder(angle, kTurn);
                low = std::min(low, angle);
                high = std::max(high, angle);
            }
            covered += (high - low) / kTurn;
        }
        return std::pair{covered, mesh.indices.size() / 6};
    };
    const auto [paneShare, panes] = aroundDome(*parts["OutpostWindows"]->mesh);
    const auto [frameShare, frames] = aroundDome(*parts["OutpostWindowFrames"]->mesh);
    EXPECT_GE(frames, 10u);
    EXPECT_EQ(panes, 2 * frames) << "two panes to a frame";
    EXPECT_LT(frameShare, 0.7f) << "hull shows between the windows";
    EXPECT_LT(paneShare, frameShare) << "each frame shows round its panes";
}

}  // namespace
