/*
 * Adds the commands "filter", "ads" and "menu" for the main menu and the services around it.
 * "filter" runs text through the name filter, "ads" plays the part of the advertising platform,
 * and "menu" reports the buttons, boxes and texts on screen. Adverts are answered by invoking the
 * service's own events, so the game's listeners run as they would for a real answer. Each command
 * looks up its object first and throws CommandError when it isn't there.
 */
#include "app/driver/Driver.h"
#include "challenge/FakeUser.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/GameObject.h"
#include "menus/AdvertisingService.h"
#include "menus/ChatFilter.h"
#include "menus/MenuController.h"

namespace app {

namespace {
Controller::MenuController& RequireMenu(Driver& d) {
    engine::GameObject* object = d.engine().FindPath("MainMenuSceneObjects/EventSystem");
    auto* menu = object ? object->GetComponent<Controller::MenuController>() : nullptr;
    if (!menu) throw CommandError("the main menu has not loaded");
    return *menu;
}

// A button as the player meets it: whether it shows and whether it answers.
nlohmann::json ButtonState(const engine::Button& button) {
    // A button under an inactive parent isn't shown, and then it isn't usable either, even if its
    // interactable flag is set.
    const bool shown = button.gameObject().activeInHierarchy();
    return {{"shown", shown}, {"usable", shown && button.interactable}};
}

Controller::ScriptedAdvertising& RequireScriptedAdverts(Driver& d) {
    // The cast gives null both when there is no service and when the service is of another kind,
    // so one check covers the two. Only the scripted kind can be driven from here.
    auto* service = dynamic_cast<Controller::ScriptedAdvertising*>(
        Controller::AdvertisingService::Find(d.engine()));
    if (!service) throw CommandError("no advertising service that the driver answers for");
    return *service;
}

// Delivers one answer of the advertising service, as the platform would.
void DeliverAdvertEvent(Controller::AdvertisingService& service, const CommandArgs& a) {
    const std::string usage = "ads ready|finished|skipped|failed|error [PLACEMENT]";
    if (a.words.size() > 2) throw CommandError("usage: " + usage);
    // Relies on the caller to pass at least one word; "ads" alone never gets here.
    const std::string& event = a.words[0];
    // The placement may be left out: "ads skipped" invokes onFinished with "rewardedVideo" and
    // ShowResult::Skipped.
    const std::string placement = a.words.size() > 1 ? a.words[1] : "rewardedVideo";
    using Controller::ShowResult;
    if (event == "ready") {
        service.onReady.Invoke(placement);
    } else if (event == "finished") {
        // Finished, skipped and failed share the onFinished event and differ only in the result,
        // so a listener has to check it before granting anything.
        service.onFinished.Invoke(placement, ShowResult::Finished);
    } else if (event == "skipped") {
        service.onFinished.Invoke(placement, ShowResult::Skipped);
    } else if (event == "failed") {
        service.onFinished.Invoke(placement, ShowResult::Failed);
    } else if (event == "error") {
        // onError takes a message, not a placement, so the placement appears only within the text.
        service.onError.Invoke("the driver reported an error for " + placement);
    } else {
        throw CommandError("usage: " + usage);
    }
}

const char* StepName(Controller::MenuController::ResetStep step) {
    using Step = Controller::MenuController::ResetStep;
    // There is no default case, so a compiler can warn when a new step isn't named here. The
    // return after the switch serves values outside the enumeration.
    switch (step) {
        case Step::Closed:
            return "closed";
        case Step::FirstConfirmation:
            return "first";
        case Step::SecondConfirmation:
            return "second";
        case Step::Done:
            return "done";
    }
    return "closed";
}
}  // namespace

void AddMenuCommands(Driver& d) {
    d.Add("filter", [&d](const CommandArgs& a) {
        // The filter is a component of the game manager's object, so this works in whichever scene
        // is showing, as long as that object exists.
        engine::GameObject* object = d.engine().Find(Controller::SceneObjects::kGameManager);
        auto* filter = object ? object->GetComponent<ChatFilter>() : nullptr;
        if (!filter) throw CommandError("the name filter has not started");
        // The text goes in whole, not as split words, because a name may contain spaces.
        ChatFilter::FilterResult result = filter->FilterString(a.rest);
        return nlohmann::json{{"output", result.output}, {"dirty", result.dirty}};
    });
    d.Add("ads", [&d](const CommandArgs& a) {
        Controller::ScriptedAdvertising& service = RequireScriptedAdverts(d);
        // The event is delivered first and the state read afterwards, so shownPlacements includes
        // an advert that a listener shows in response. Without arguments the command only reports.
        if (!a.words.empty()) DeliverAdvertEvent(service, a);
        return nlohmann::json{{"initialized", service.isInitialized()},
                              {"testMode", service.isTestMode()},
                              {"shown", service.shownPlacements}};
    });
    // Reads the menu without changing it. Under virtualPlayers, "running" is the game manager's
    // isBuffering flag, while "started" counts the objects with the virtual player tag.
    d.Add("menu", [&d](const CommandArgs&) {
        const Controller::MenuController& menu = RequireMenu(d);
        return nlohmann::json{
            {"start", ButtonState(*menu.StartGameButton)},
            {"play", ButtonState(*menu.PlayGameButton)},
            {"settings", ButtonState(*menu.SettingsButton)},
            {"freeRibbon", ButtonState(RequireComponent<engine::Button>(
                               menu.MenuCanvas->RequireChild("FreeRibbonButton")))},
            {"settingsOpen", menu.SettingsUI->activeSelf()},
            {"nameInput", menu.NameInputText->text},
            {"unchangedUsername", menu.unchangedUsername},
            {"nameBoxOpen", menu.ConfirmNameBox->activeSelf()},
            {"nameBoxText", menu.ConfirmText->text},
            {"resetStep", StepName(menu.resetStep)},
            {"resetText", menu.ResetText->text},
            {"restartBoxShown", menu.RestartGameBox->activeSelf()},
            {"musicMuted",
             menu.SettingsUI->RequireChild("Background/Music/UnmuteButton").activeSelf()},
            {"background", menu.Background16x9->activeSelf() ? "16x9" : "other"},
            {"virtualPlayers",
             {{"running", menu.GAMEMANAGER->isBuffering},
              {"started",
               d.engine().FindGameObjectsWithTag(Controller::kVirtualPlayerTag).size()}}}};
    });
}

}  // namespace app
