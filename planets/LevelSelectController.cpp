/*
 * Runs the map of planets: pressing a planet's button zooms the camera in and fills that planet's
 * card, whose own button then travels there. Awake gathers the objects and has ChooseCamera pick
 * the active camera and record where it starts; ResetScene and the zooms work from that record, so
 * they need it done first. The zoom in progress is held in one handle, zoom_. Lock status and
 * current planet come from the game manager's player, and Travel writes the new planet back there
 * and saves it before the hub opens.
 */
#include "planets/LevelSelectController.h"

#include <algorithm>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "planets/HubRules.h"

namespace Controller {

namespace {
struct PlanetButton {
    const char* button;
    const char* planetId;
    const char* zoomCamera;
    // Where the card and the zoom-out button go: the side away from the planet.
    float cardX, cardY, zoomOutX, zoomOutY;
};
// The click handlers keep references to these entries long after WirePlanetButtons has returned,
// which works because the table has static storage. The x values come in mirrored pairs: a card at
// 490 goes with a zoom-out button at -712, a card at -447 with one at 712.
constexpr PlanetButton kPlanetButtons[] = {
    {"IcePlanetButton", "ICE", "IcePlanetZoomCamera", 490, 70, -712, -322},
    {"SandPlanetButton", "SAND", "SandPlanetZoomCamera", 490, 70, -712, -322},
    {"MoonPlanetButton", "MOON", "MoonPlanetZoomCamera", 490, 70, -712, -322},
    {"PoisonPlanetButton", "POISON", "PoisonPlanetZoomCamera", -447, 70, 712, -322},
    {"MarsPlanetButton", "MARS", "MarsPlanetZoomCamera", 490, 70, -712, -322},
    {"RingPlanetButton", "RING", "RingPlanetZoomCamera", -447, 70, 712, -322},
};

engine::Text& TextAt(engine::GameObject& parent, const char* path) {
    return engine::RequireComponent<engine::Text>(parent.RequireChild(path));
}

void PlaceAt(engine::GameObject& widget, float x, float y) {
    auto& layout = engine::RequireComponent<engine::Widget>(widget).layout;
    layout.x = x;
    layout.y = y;
}
}  // namespace

// The order matters: the lookups come first because the wiring uses them, and ResetScene comes
// last because it moves the camera that ChooseCamera selects.
void LevelSelectController::Awake() {
    gameManager_ =
        &engine::RequireComponent<GameManager>(engine().RequirePath(SceneObjects::kGameManager));
    engine::GameObject& canvas = engine().RequirePath("PlanetSelectCanvas");
    PlanetInfoObject = &canvas.RequireChild("Background/PlanetInfo");
    // PlanetInfoObject is what gets shown and hidden; card_ is the child inside it that is moved
    // from side to side and filled with text.
    card_ = &PlanetInfoObject->RequireChild("Background");
    TravelButton = &engine::RequireComponent<engine::Button>(card_->RequireChild("TravelButton"));
    TravelButtonText = &TextAt(*card_, "TravelButton/Text");
    PlanetButtonsTransform = &canvas.RequireChild("Background/PlanetButtons");
    ZoomOutButton = &canvas.RequireChild("ZoomOutButton");
    returnToPlanetHubButton = &canvas.RequireChild("ReturnToMainMenuButton");
    MainMenuButtonBackground = &canvas.RequireChild("MainMenuButtonBackground");
    for (const char* box :
         {"NotificationBoxes/NotEnoughCoinsBox", "NotificationBoxes/PlanetLockedNotificationBox"})
        canvas.RequireChild(box).SetActive(false);

    ChooseCamera(engine().screenWidth(), engine().screenHeight());
    auto& sounds = SFXController::Instance(engine());
    engine::RequireComponent<engine::Button>(*returnToPlanetHubButton)
        .onClick.AddListener([this, &sounds] {
            sounds.PlayMainButtonPressEffect();
            sounds.PlayTravelEffect();
            SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
        });
    engine::RequireComponent<engine::Button>(*ZoomOutButton).onClick.AddListener([this] {
        zoom_ = StartRoutine(ZoomOut());
    });
    WirePlanetButtons();
    ResetScene();
}

void LevelSelectController::ChooseCamera(int screenWidth, int screenHeight) {
    engine::GameObject& objects = engine().RequirePath("PlanetSelectSceneObjects");
    // The height is tested first, so a height of zero selects MainCamera instead of dividing by
    // zero.
    const bool wide = screenHeight > 0 && screenWidth / screenHeight == 1;
    objects.RequireChild("Cameras/MainCamera").SetActive(!wide);
    objects.RequireChild("Background").SetActive(!wide);
    objects.RequireChild("Cameras/16:9Camera").SetActive(wide);
    objects.RequireChild("16x9Background").SetActive(wide);
    ActiveCamera = &engine::RequireComponent<engine::Camera>(
        objects.RequireChild(wide ? "Cameras/16:9Camera" : "Cameras/MainCamera"));
    // Recorded before any zoom has moved the camera; ZoomOut and ResetScene both return to these
    // values.
    startPosition_ = ActiveCamera->gameObject().transform().position();
    startFieldOfView_ = ActiveCamera->fieldOfView;
}

void LevelSelectController::WirePlanetButtons() {
    // A player with no current planet is given the first one in the list. With an empty list the
    // value stays unset.
    if (!gameManager_->player->currentPlanetId && !gameManager_->planets.empty())
        gameManager_->player->currentPlanetId = gameManager_->planets.front()->planetId;
    engine::GameObject& cameras = engine().RequirePath("PlanetSelectSceneObjects/Cameras");
    for (const PlanetButton& p : kPlanetButtons) {
        const engine::GameObject& zoomCamera = cameras.RequireChild(p.zoomCamera);
        engine::RequireComponent<engine::Button>(PlanetButtonsTransform->RequireChild(p.button))
            .onClick.AddListener([this, &p, &zoomCamera] {
                // The routine hides the planet buttons and shows the card only after the camera
                // has moved, so the card is filled and placed below while it is still hidden.
                zoom_ = StartRoutine(ZoomIntoPlanet(zoomCamera));
                UpdatePlanetInfoUI(p.planetId);
                PlaceAt(*card_, p.cardX, p.cardY);
                PlaceAt(*ZoomOutButton, p.zoomOutX, p.zoomOutY);
            });
    }
}

// Puts the opening state back at once, without a camera move. The zoom is stopped first, since one
// left running would go on moving the camera and then show or hide objects against this state.
void LevelSelectController::ResetScene() {
    zoom_.Stop();
    ActiveCamera->gameObject().transform().SetPosition(startPosition_);
    ActiveCamera->fieldOfView = startFieldOfView_;
    PlanetButtonsTransform->SetActive(true);
    returnToPlanetHubButton->SetActive(true);
    MainMenuButtonBackground->SetActive(true);
    PlanetInfoObject->SetActive(false);
    ZoomOutButton->SetActive(false);
}

// Reads each planet's status afresh from the player, so it has to be called again after a planet
// is unlocked. The icon is found by path, for example "IcePlanetButton/LockedIcon".
void LevelSelectController::UpdateLockIcons() {
    for (const PlanetButton& p : kPlanetButtons) {
        PlanetButtonsTransform->RequireChild(std::string(p.button) + "/LockedIcon")
            .SetActive(gameManager_->player->GetPlanetLockedStatus(p.planetId));
    }
}

void LevelSelectController::UpdatePlanetInfoUI(const std::string& planetId) {
    auto found = std::find_if(gameManager_->planets.begin(), gameManager_->planets.end(),
                              [&](const auto& planet) { return planet->planetId == planetId; });
    // An unknown id leaves the previous card, its button and selectedPlanetId as they were.
    if (found == gameManager_->planets.end()) return;
    const Planet& planet = **found;
    selectedPlanetId = planetId;
    const Player& player = *gameManager_->player;
    auto& sounds = SFXController::Instance(engine());
    // The same button serves each planet in turn. Without this, a press would also run the actions
    // of the planets viewed earlier.
    TravelButton->onClick.RemoveAllListeners();
    if (player.GetPlanetLockedStatus(planetId)) {
        TravelButtonText->text = "LOCKED";
        TravelButton->onClick.AddListener([&sounds] { sounds.PlayInvalidEffect(); });
    } else {
        // With no current planet set the comparison is false and the text is "TRAVEL". Both texts
        // lead to the same Travel call.
        TravelButtonText->text = player.currentPlanetId == planetId ? "RETURN" : "TRAVEL";
        // The id is captured by value because the parameter may refer to a temporary string, as it
        // does when a planet button passes its table entry.
        TravelButton->onClick.AddListener([this, planetId] { Travel(planetId); });
    }
    SetPlanetReputation(gameManager_->GetPlanetReputation(planetId));
    TextAt(*card_, "PlanetName").text = planet.planetName;
    TextAt(*card_, "Properties/GravityText").text = planet.planetGravity;
    TextAt(*card_, "Properties/TerrainText").text = planet.planetTerrain;
    TextAt(*card_, "Properties/AverageVPText").text = std::to_string(planet.avgVehiclePower);
}

// The current planet is set before the player file is updated, so the save holds the destination,
// and before the hub becomes the active scene.
void LevelSelectController::Travel(const std::string& planetId) {
    gameManager_->player->currentPlanetId = planetId;
    auto& sounds = SFXController::Instance(engine());
    sounds.PlayMainButtonPressEffect();
    sounds.PlayTravelEffect();
    gameManager_->UpdatePlayerFile();
    SceneLoader::Instance(engine()).SetSceneActive("PlanetHub");
}

void LevelSelectController::SetPlanetReputation(int planetReputation) {
    engine::GameObject& circles = card_->RequireChild("Reputation/Circles");
    const auto fills = ReputationCircleFills(static_cast<float>(planetReputation));
    for (int circle = 1; circle <= kReputationCircles; ++circle) {
        engine::GameObject& c = circles.RequireChild("Circle" + std::to_string(circle));
        // The circle objects are numbered from 1 and the fills from 0, so "Circle1" takes
        // fills[0]. A fill that is neither Half nor Full hides both pictures.
        const CircleFill fill = fills[static_cast<size_t>(circle - 1)];
        c.RequireChild("Half").SetActive(fill == CircleFill::Half);
        c.RequireChild("Full").SetActive(fill == CircleFill::Full);
    }
}

// The planet buttons and the way back are hidden before the first wait, so they cannot be pressed
// while the camera moves. The card and the zoom-out button appear only when MoveCamera has
// finished.
engine::Routine LevelSelectController::ZoomIntoPlanet(
    const engine::GameObject& destinationPlanetZoomCamera) {
    auto& sounds = SFXController::Instance(engine());
    sounds.PlayLightButtonPressEffect();
    sounds.PlayTravelEffect();
    PlanetButtonsTransform->SetActive(false);
    returnToPlanetHubButton->SetActive(false);
    MainMenuButtonBackground->SetActive(false);
    co_await MoveCamera(
        destinationPlanetZoomCamera.transform().position(),
        engine::RequireComponent<engine::Camera>(destinationPlanetZoomCamera).fieldOfView);
    PlanetInfoObject->SetActive(true);
    ZoomOutButton->SetActive(true);
}

// Mirrors ZoomIntoPlanet: the card and its zoom-out button go first, and the map's buttons return
// only after the camera has moved back.
engine::Routine LevelSelectController::ZoomOut() {
    PlanetInfoObject->SetActive(false);
    ZoomOutButton->SetActive(false);
    MainMenuButtonBackground->SetActive(false);
    co_await MoveCamera(startPosition_, startFieldOfView_);
    PlanetButtonsTransform->SetActive(true);
    returnToPlanetHubButton->SetActive(true);
    MainMenuButtonBackground->SetActive(true);
}

// Each frame covers a share of the distance still left, so the camera starts fast and slows down.
// The loop runs while elapsed is at most 3 * 0.65 = 1.95 seconds. At 60 frames a second each step
// is 3 / 60 = 0.05 of the rest, which leaves about 0.2% of the way after some 118 frames.
engine::Routine LevelSelectController::MoveCamera(engine::Vector3 position, float fieldOfView) {
    engine::Transform& camera = ActiveCamera->gameObject().transform();
    double elapsed = 0;
    while (elapsed / kZoomSeconds <= kZoomPart) {
        co_await engine::NextFrame{};
        const double frame = engine().time().deltaTime;
        // kZoomSeconds acts as a rate here, so raising it makes the steps larger as well as the
        // loop longer. The clamp keeps a slow frame from overshooting: at half a second, 1.5
        // becomes 1 and the camera lands on the target.
        const float step = static_cast<float>(std::clamp(kZoomSeconds * frame, 0.0, 1.0));
        camera.SetPosition(camera.position() + (position - camera.position()) * step);
        ActiveCamera->fieldOfView += (fieldOfView - ActiveCamera->fieldOfView) * step;
        elapsed += frame;
    }
}

}  // namespace Controller
