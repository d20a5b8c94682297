/*
 * Adds the "hub" command, which answers with a JSON snapshot of the planet hub as it stands on
 * screen. The controller is found by its object path, then small helpers read the widgets:
 * reputation circles, the boss button, the final boss panel and the open box. Much of the answer
 * comes from active flags, sprites, colours and texts rather than from game data, so it shows what
 * the player would see. Nothing in the hub is changed.
 */
#include "app/driver/Driver.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "planets/PlanetHubController.h"

namespace app {

namespace {
Controller::PlanetHubController& RequireHub(Driver& d) {
    engine::GameObject* object = d.engine().FindPath("PlanetHubSceneObjects/EventSystem");
    auto* hub = object ? object->GetComponent<Controller::PlanetHubController>() : nullptr;
    if (!hub) throw CommandError("the planet hub has not loaded");
    return *hub;
}

// Full is tested before Half, so a circle with both children active counts as "full". With neither
// active it is "empty".
const char* CircleState(const engine::GameObject& circle) {
    if (circle.RequireChild("Full").activeSelf()) return "full";
    if (circle.RequireChild("Half").activeSelf()) return "half";
    return "empty";
}

// The two colours are read from the undefeated icon and its Text child even when "icon" says
// "defeated".
nlohmann::json BossButton(const Controller::PlanetHubController& hub) {
    const auto& icon = engine::RequireComponent<engine::Image>(*hub.BossUndefeatedIcon);
    const auto& text =
        engine::RequireComponent<engine::Text>(hub.BossUndefeatedIcon->RequireChild("Text"));
    // Turns a colour into a word by exact comparison with the hub's two colours, so a shade in
    // between, such as one during a fade, gives "other".
    auto colour = [&hub](engine::Color c) {
        return c == hub.enabledColor ? "enabled" : c == hub.disabledColor ? "disabled" : "other";
    };
    return {{"usable", hub.BossButton->interactable},
            {"icon", hub.BossDefeatedIcon->activeSelf() ? "defeated" : "undefeated"},
            {"iconColor", colour(icon.color)},
            {"textColor", colour(text.color)}};
}

nlohmann::json FinalBoss(const Controller::PlanetHubController& hub) {
    nlohmann::json stars = nlohmann::json::array();
    // The children are named Star1 to Star3, so the array always has three entries, in that order.
    for (int i = 1; i <= 3; ++i) {
        const auto& star = engine::RequireComponent<engine::Image>(
            hub.FinalBossUI->RequireChild("Star" + std::to_string(i)));
        // A star's result is known only by its sprite: the same sprite as WinSprite means "won",
        // the same as LossSprite "lost", and anything else "none".
        stars.push_back(star.sprite == hub.WinSprite.sprite    ? "won"
                        : star.sprite == hub.LossSprite.sprite ? "lost"
                                                               : "none");
    }
    return {{"shown", hub.FinalBossUI->activeSelf()},
            {"stars", stars},
            {"raceCounter",
             engine::RequireComponent<engine::Text>(hub.FinalBossUI->RequireChild("RaceCounter"))
                 .text}};
}

// The hub's box on top, by its name without "Box"; null when none is open.
nlohmann::json OpenBox(const Controller::PlanetHubController& hub) {
    // The order is the precedence: if finalMessage and chooseName are both active, finalMessage is
    // reported. A new box has to be placed here according to what it covers.
    const std::pair<const engine::GameObject*, const char*> boxes[] = {
        {hub.finalMessage, "finalMessage"},
        {hub.ConfirmChallengeBossBox, "confirmChallengeBoss"},
        {hub.ConfirmNameBox, "confirmName"},
        {hub.ChooseNameBox, "chooseName"}};
    for (const auto& [box, name] : boxes)
        if (box->activeSelf()) return name;
    return nullptr;
}
}  // namespace

void AddHubCommands(Driver& d) {
    d.Add("hub", [&d](const CommandArgs&) {
        const Controller::PlanetHubController& hub = RequireHub(d);
        nlohmann::json circles = nlohmann::json::array();
        for (const engine::GameObject* circle : hub.Circles)
            circles.push_back(CircleState(*circle));
        // Stays null if no scenery is active. If several are, the last one in PlanetScenes gives
        // the name.
        nlohmann::json shown = nullptr;
        for (const engine::GameObject* scene : hub.PlanetScenes)
            if (scene->activeSelf()) shown = scene->name();
        return nlohmann::json{
            {"planet", hub.CurrentPlanetId},
            {"scenery", shown},
            {"planetName",
             engine::RequireComponent<engine::Text>(hub.Canvas->RequireChild("PlanetNameText"))
                 .text},
            {"reputation", hub.Reputation},
            {"circles", circles},
            {"bossButton", BossButton(hub)},
            {"finalBoss", FinalBoss(hub)},
            {"box", OpenBox(hub)},
            {"bossBoxText", engine::RequireComponent<engine::Text>(
                                hub.ConfirmChallengeBossBox->RequireChild("Background/Text"))
                                .text},
            {"background", hub.Background16x9->activeSelf() ? "16x9" : "other"}};
    });
}

}  // namespace app
