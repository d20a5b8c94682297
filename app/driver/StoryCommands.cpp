/*
 * Adds the driver commands that open story monologues, step through them and report on the planet
 * map. The tell command looks a monologue up in the game manager's planets and characters and
 * instantiates it. The others find open boxes by scanning the children of PlanetHubCanvas on each
 * call, so nothing about them is stored here. With several boxes open, monologue, next and skip
 * all act on the last one, which is the one on top.
 */
#include <algorithm>

#include "app/driver/Driver.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "planets/LevelSelectController.h"
#include "planets/MonologueBox.h"

namespace app {

namespace {
// The monologues open over the hub, oldest first; the last is on top.
std::vector<Controller::MonologueBox*> OpenMonologues(Driver& d) {
    // Without the canvas the list is empty, which callers treat as no monologue being open.
    std::vector<Controller::MonologueBox*> open;
    engine::GameObject* canvas = d.engine().FindPath("PlanetHubCanvas");
    if (!canvas) return open;
    for (const auto& child : canvas->children()) {
        // A destroyed box can still be listed among the children, and counting it would make a
        // closed monologue look open.
        if (child->isDestroyed()) continue;
        if (auto* box = child->GetComponent<Controller::MonologueBox>()) open.push_back(box);
    }
    return open;
}

Controller::MonologueBox& TopMonologue(Driver& d) {
    auto open = OpenMonologues(d);
    if (open.empty()) throw CommandError("no monologue is open");
    // The vector is local but holds pointers, so the returned reference is to the box in the scene
    // and outlives the vector.
    return *open.back();
}

// Goes through the button's own Click, so a command does what a player's press would; a refused
// click becomes an error instead of passing silently.
void Press(Controller::MonologueBox& box, const char* button) {
    auto& b = engine::RequireComponent<engine::Button>(box.gameObject().RequireChild(button));
    if (!b.Click())
        throw CommandError(std::string("the message box's ") + button + " is not shown");
}

// A character's part by its story name, or a planet's introduction.
Controller::MonologueRef FindMonologue(const Controller::GameManager& gm, const std::string& source,
                                       const std::string& part) {
    // Planets are searched first, so an introduction goes to the planet if a character has the
    // same name. For other parts a planet id matches nothing here.
    for (const auto& planet : gm.planets)
        if (planet->planetId == source && part == "introduction")
            return planet->IntroductionMonologue;
    for (const auto& c : gm.characters) {
        if (c->CharacterName != source) continue;
        if (part == "introduction") return c->Introduction;
        if (part == "challengeMessages") return c->ChallengeMessages;
        if (part == "challengeStart") return c->ChallengeStart;
        if (part == "playerWin") return c->PlayerWin;
        // The prefix is 10 characters long and the rest is an index from 0: "playerLoss" gives the
        // first loss monologue, "playerLoss2" the third. An index past the end falls through to
        // null, which tell reports as no such monologue.
        if (part.starts_with("playerLoss")) {
            const std::string n = part.substr(10);
            const size_t i = n.empty() ? 0 : std::stoul(n);
            if (i < c->PlayerLossMonologues.size()) return c->PlayerLossMonologues[i];
        }
    }
    return nullptr;
}
}  // namespace

void AddStoryCommands(Driver& d) {
    d.Add("tell", [&d](const CommandArgs& a) {
        a.ExpectCount(4, "tell PLANET|CHARACTER PART UNLOCKTYPE VALUE");
        Controller::GameManager& gm = RequireGameManager(d);
        auto& loader = Controller::SceneLoader::Instance(d.engine());
        if (!loader.isGameLoaded) throw CommandError("the game has not loaded yet");
        Controller::MonologueRef monologue = FindMonologue(gm, a.words[0], a.words[1]);
        if (!monologue) throw CommandError("no monologue " + a.words[1] + " of " + a.words[0]);
        // The hub is made active before the monologue is instantiated, since the other commands
        // look for its box under the hub's canvas. If the hub is already active it is not
        // activated again.
        if (loader.GetActiveSceneName() != "PlanetHub") loader.SetSceneActive("PlanetHub");
        Controller::InstantiateMonologue(gm, monologue, a.words[2], a.words[3]);
        return nlohmann::json{{"messages", monologue->Messages.size()}};
    });
    d.Add("monologue", [&d](const CommandArgs&) {
        const Controller::GameManager& gm = RequireGameManager(d);
        auto open = OpenMonologues(d);
        // These four keys are there even with no box open; the ones describing a box are added
        // further down.
        nlohmann::json answer{{"running", !open.empty()},
                              {"open", open.size()},
                              {"isWritingMessage", gm.isWritingMessage},
                              {"isSkipping", gm.isSkipping}};
        if (open.empty()) return answer;
        const Controller::MonologueBox& box = *open.back();
        // currentMessage counts from 1, so 3 reads index 2. The max keeps a value of 0 at index 0,
        // and at() throws if the index is past the last message.
        const auto& shown =
            box.monologue().Messages.at(static_cast<size_t>(std::max(box.currentMessage, 1) - 1));
        answer["characterName"] = box.CharacterNameText->text;
        answer["messageBody"] = shown.MessageBody;
        answer["shownText"] = box.MessageText->text;
        answer["currentMessage"] = box.currentMessage;
        answer["messageCount"] = box.messageCount;
        answer["unlockType"] = box.unlockType;
        answer["unlockValue"] = box.unlockWhat;
        answer["boxShown"] = box.gameObject().activeSelf();
        return answer;
    });
    d.Add("planets", [&d](const CommandArgs&) {
        const Controller::GameManager& gm = RequireGameManager(d);
        engine::GameObject* system = d.engine().FindPath("PlanetSelectEventSystem");
        // A missing object and a missing component both end up as a null map, and so as the same
        // error.
        auto* map = system ? system->GetComponent<Controller::LevelSelectController>() : nullptr;
        if (!map) throw CommandError("the planet map has not loaded");
        nlohmann::json planets = nlohmann::json::object();
        for (const auto& planet : gm.planets)
            planets[planet->planetId] =
                gm.player->GetPlanetLockedStatus(planet->planetId) ? "locked" : "unlocked";
        const engine::Camera& camera = *map->ActiveCamera;
        const engine::Vector3 at = camera.gameObject().transform().position();
        // With no planet selected the answer holds null, not an empty string.
        return nlohmann::json{
            {"selected", map->selectedPlanetId.empty() ? nlohmann::json(nullptr)
                                                       : nlohmann::json(map->selectedPlanetId)},
            {"planets", planets},
            {"cardShown", map->PlanetInfoObject->activeSelf()},
            {"zooming", map->IsZooming()},
            {"camera", camera.gameObject().name()},
            {"cameraPosition", {at.x, at.y, at.z}},
            {"fieldOfView", camera.fieldOfView},
            {"travelButton", map->TravelButtonText->text}};
    });
    // The answer is empty; the monologue command shows what the press led to.
    d.Add("next", [&d](const CommandArgs&) {
        Press(TopMonologue(d), "Background/NextMessageButton");
        return nlohmann::json::object();
    });
    d.Add("skip", [&d](const CommandArgs&) {
        Press(TopMonologue(d), "Background/SkipButton");
        return nlohmann::json::object();
    });
}

}  // namespace app
