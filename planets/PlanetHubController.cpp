#include "planets/PlanetHubController.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "audio/SFXController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TextParsing.h"
#include "engine/ui/Widgets.h"

namespace Controller {

namespace {
engine::Button& ButtonAt(engine::GameObject& box, const char* path) {
    return engine::RequireComponent<engine::Button>(box.RequireChild(path));
}
}  // namespace

std::string PlanetHubController::RandomRacerName() {
    std::uniform_int_distribution<int> number(150000, 899998);
    return "RACER#" + std::to_string(number(GameManager::Random()));
}

void PlanetHubController::Awake() {
    gameManager_ =
        &engine::RequireComponent<GameManager>(engine().RequirePath(SceneObjects::kGameManager));
    engine::GameObject& boxes = engine().RequirePath("PlanetHubCanvas/NotificationBoxes");
    ChooseNameBox = &boxes.RequireChild("ChooseNameBox");
    ConfirmNameBox = &boxes.RequireChild("ConfirmNameBox");
    NameInputText = &engine::RequireComponent<engine::TextInput>(
        ChooseNameBox->RequireChild("Background/InputField"));
    ConfirmText =
        &engine::RequireComponent<engine::Text>(ConfirmNameBox->RequireChild("Background/Text"));
    auto& sounds = SFXController::Instance(engine());
    engine::RequireComponent<engine::Button>(
        engine().RequirePath("PlanetHubCanvas/LocationButtons/Background/PlanetSelectButton"))
        .onClick.AddListener([this, &sounds] {
            SceneLoader::Instance(engine()).SetSceneActive("PlanetSelect");
            sounds.PlayTravelEffect();
        });
    ButtonAt(*ChooseNameBox, "Background/ConfirmNameButton").onClick.AddListener([this] {
        ConfirmName();
    });
    ButtonAt(*ChooseNameBox, "Background/ClearNameButton").onClick.AddListener([this, &sounds] {
        NameInputText->SetText("");
        sounds.PlayLightButtonPressEffect();
    });
    ButtonAt(*ConfirmNameBox, "Background/CancelNameButton").onClick.AddListener([this, &sounds] {
        NameInputText->SetText("");
        ConfirmNameBox->SetActive(false);
        ChooseNameBox->SetActive(true);
        sounds.PlayCancelEffect();
    });
}

void PlanetHubController::ConfirmName() {
    std::string name(engine::Trim(NameInputText->text));
    if (name.empty()) name = RandomRacerName();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    gameManager_->player->username = name;
    ConfirmText->text = "ARE YOU SURE YOU WANT YOUR NAME TO BE \n" + name + "?";
    ConfirmNameBox->SetActive(true);
    ChooseNameBox->SetActive(false);
    SFXController::Instance(engine()).PlayMainButtonPressEffect();
}

}  // namespace Controller
