/*
 * Adds the driver commands "goto" and "garage". "goto" switches to a play scene through the scene
 * loader, and "garage" either sets the showcase flag or answers with a JSON picture of the garage.
 * That picture joins state from the ItemController, the game manager's power figures, the text
 * shown in the top bar and the part objects on the cart. A command that can't go ahead throws
 * CommandError.
 */
#include <algorithm>

#include "app/driver/Driver.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "garage/ItemController.h"

namespace app {

namespace {
// One error covers both a missing event system object and one without the controller. The
// reference belongs to the scene, so each command looks it up anew rather than keeping it.
Controller::ItemController& RequireGarage(Driver& d) {
    engine::GameObject* object = d.engine().FindPath("GarageEventSystem");
    auto* garage = object ? object->GetComponent<Controller::ItemController>() : nullptr;
    if (!garage) throw CommandError("the garage has not loaded");
    return *garage;
}

// The names of the part objects on the display cart, by kind.
nlohmann::json DisplayCart(const Controller::ItemController& garage) {
    nlohmann::json parts = nlohmann::json::object();
    auto collect = [&](const engine::GameObject& holder) {
        for (const auto& child : holder.children()) {
            // Destroyed children can still be in the list, and untagged ones are not parts, so
            // neither is reported.
            if (child->isDestroyed() || child->CompareTag("Untagged")) continue;
            // A new tag starts as null and push_back turns it into an array, so two children
            // tagged T give {"T": ["a", "b"]}.
            parts[child->tag()].push_back(child->name());
        }
    };
    collect(*garage.cart_root);
    // Tires hang under their own holder, one level down, which the pass over the root's direct
    // children doesn't reach.
    collect(garage.cart_root->RequireChild("TireMeshTransform"));
    return parts;
}
}  // namespace

void AddGarageCommands(Driver& d) {
    d.Add("goto", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "goto SCENE");
        auto& loader = Controller::SceneLoader::Instance(d.engine());
        if (!loader.isGameLoaded) throw CommandError("the game has not loaded yet");
        const auto& scenes = Controller::SceneLoader::kPlayScenes;
        // The name must match a play scene exactly, and is checked before the loader is asked to
        // change anything.
        if (std::find(std::begin(scenes), std::end(scenes), a.words[0]) == std::end(scenes))
            throw CommandError("no play scene \"" + a.words[0] + "\"");
        loader.SetSceneActive(a.words[0]);
        return nlohmann::json{{"scene", loader.GetActiveSceneName()},
                              {"quickStoreOpen", loader.quickStoreIsOpen}};
    });
    d.Add("garage", [&d](const CommandArgs& a) {
        Controller::ItemController& garage = RequireGarage(d);
        // With arguments the command only sets the flag and returns, so this form works without
        // the game manager.
        if (!a.words.empty()) {
            a.ExpectCount(2, "garage [showcase on|off]");
            if (a.words[0] != "showcase" || (a.words[1] != "on" && a.words[1] != "off"))
                throw CommandError("usage: garage [showcase on|off]");
            garage.isRandomSkinning = a.words[1] == "on";
            return nlohmann::json{{"showcase", garage.isRandomSkinning}};
        }
        const Controller::GameManager& gm = RequireGameManager(d);
        // Both the number and its group come from this one reading, while vehiclePowerText is what
        // the screen shows, so a script can compare them.
        const int power = gm.GetPlayerVehiclePower();
        const std::string box = garage.OpenBox();
        return nlohmann::json{
            {"currentConfiguration", ConfigurationJson(garage.currentConfiguration)},
            {"unmodifiedConfiguration", ConfigurationJson(garage.unmodifiedConfiguration)},
            {"cartTotalCost", garage.CartTotalCost},
            {"panel", garage.OpenPanel()},
            {"box", box.empty() ? nlohmann::json(nullptr) : nlohmann::json(box)},
            {"vehiclePower", power},
            {"vehiclePowerGroup", Controller::GameManager::GetVehiclePowerGroup(power)},
            {"vehiclePowerText", d.engine()
                                     .RequirePath("GarageCanvas/Background/TopBar/VehiclePower/"
                                                  "VehiclePowerText")
                                     .GetComponent<engine::Text>()
                                     ->text},
            {"planet", garage.CurrentPlanetId},
            {"showcase", garage.isRandomSkinning},
            {"displayCart", DisplayCart(garage)}};
    });
}

}  // namespace app
