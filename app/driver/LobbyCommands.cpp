/*
 * Adds the commands that inspect and set up the race lobby: "lobby", "boss-race", "lobby-seed" and
 * "online". "lobby" reports the controller's fields and both display carts. "boss-race" puts a
 * planet's boss challenge into the game manager's state and then opens the lobby scene.
 * "lobby-seed" and "online" fix the random numbers and the network state, so that a script can
 * repeat a run.
 */
#include "app/driver/Driver.h"
#include "core/GameManager.h"
#include "core/SaveSystem.h"
#include "core/SceneLoader.h"
#include "engine/TextParsing.h"
#include "lobby/RaceLobbyController.h"

namespace app {

namespace {
Controller::RaceLobbyController& RequireLobby(Driver& d) {
    engine::GameObject* object = d.engine().FindPath("RaceLobbyEventSystem");
    auto* lobby = object ? object->GetComponent<Controller::RaceLobbyController>() : nullptr;
    if (!lobby) throw CommandError("the race lobby has not loaded");
    return *lobby;
}

// The part objects of a display cart by tag, and its front left tire's
// rotation (x, y, z, w), null without one.
nlohmann::json DisplayCart(engine::Engine& engine, const engine::GameObject& root,
                           const std::string& prefix) {
    nlohmann::json parts = nlohmann::json::object();
    // The prefix is cut from the key: with "RaceLobby", a child tagged "RaceLobbyTireFrontLeft" is
    // listed under "TireFrontLeft". Both carts therefore answer with the same keys. "RaceLobby"
    // also begins the challenger's prefix, so it is the separate roots that keep the carts apart.
    auto collect = [&](const engine::GameObject& holder) {
        for (const auto& child : holder.children()) {
            if (child->isDestroyed() || !child->tag().starts_with(prefix)) continue;
            parts[child->tag().substr(prefix.size())].push_back(child->name());
        }
    };
    collect(root);
    collect(root.RequireChild("TireMeshTransform"));
    nlohmann::json tire = nullptr;
    // This search goes through the engine by full tag, not through the children of root.
    if (engine::GameObject* t = engine.FindWithTag(prefix + "TireFrontLeft")) {
        const engine::Quaternion r = t->transform().rotation();
        tire = {r.x, r.y, r.z, r.w};
    }
    return {{"parts", parts}, {"active", root.activeInHierarchy()}, {"tireRotation", tire}};
}

nlohmann::json TextOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}
}  // namespace

void AddLobbyCommands(Driver& d) {
    // Needs the game manager as well as the lobby, for isChallengingBoss, and fails if either is
    // absent.
    d.Add("lobby", [&d](const CommandArgs&) {
        Controller::RaceLobbyController& lobby = RequireLobby(d);
        return nlohmann::json{
            {"trackId", lobby.trackId},
            {"trackNumber", lobby.trackNumber},
            {"wagerAmount", lobby.wagerAmount},
            {"unmodifiedWagerAmount", lobby.unmodifiedWagerAmount},
            {"challengerUsername", lobby.CurrentChallengerUsername},
            {"failedLoadCounter", lobby.failedLoadCounter},
            {"challengesLoadedSuccessfully", lobby.challengesLoadedSuccessfully},
            {"isChallengingBoss", RequireGameManager(d).IsChallengingBoss},
            {"skipRunning", lobby.CurrentSkipSequence.IsRunning()},
            {"promptRunning", lobby.IsPromptingRace()},
            {"box", TextOrNull(lobby.OpenBox())},
            {"waiting", TextOrNull(lobby.WaitingText())},
            {"planet", lobby.CurrentPlanetId},
            {"playerCart", DisplayCart(d.engine(), *lobby.cart_root, "RaceLobby")},
            {"challengerCart",
             DisplayCart(d.engine(), *lobby.challenger_cart_root, "RaceLobbyChallenger")}};
    });
    d.Add("boss-race", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "boss-race PLANET");
        Controller::GameManager& gm = RequireGameManager(d);
        std::shared_ptr<Controller::Planet> planet;
        // The planet is resolved before any state is touched, so an unknown id leaves the player
        // and the boss flag as they were.
        for (const auto& p : gm.planets) {
            if (p->planetId == a.words[0]) planet = p;
        }
        if (!planet) throw CommandError("no planet \"" + a.words[0] + "\"");
        // The player's planet, the boss flag and the challenge are all set before the scene
        // changes, so the lobby finds them in place when it starts.
        gm.player->currentPlanetId = planet->planetId;
        gm.SetIsChallengingBoss(true);
        // A boss challenge file in the data folder stands in for the shipped race.
        if (auto stored = Controller::SaveSystem::LoadBossChallengeData(planet->planetId))
            planet->AddBossChallenge(stored);
        // The boss is the character whose CharacterName equals the planet's bossId. Without a boss
        // challenge on the planet, the character keeps the challenge it had.
        for (const auto& character : gm.characters) {
            if (character->CharacterName == planet->bossId && planet->GetBossChallenge())
                character->Challenge = planet->GetBossChallenge();
        }
        auto& loader = Controller::SceneLoader::Instance(d.engine());
        loader.SetSceneActive("RaceLobby");
        // Answers with the loader's own active scene name, not the name asked for.
        return nlohmann::json{{"scene", loader.GetActiveSceneName()}};
    });
    d.Add("lobby-seed", [](const CommandArgs& a) {
        a.ExpectCount(1, "lobby-seed N");
        // Text that doesn't parse as an unsigned number gives no value and is refused, while 0 is
        // a valid seed.
        const std::optional<unsigned> seed = engine::ParseNumber<unsigned>(a.words[0]);
        if (!seed) throw CommandError("the seed must be a whole number from 0 to 4294967295");
        // The generator is static, so it can be seeded before the lobby has loaded, ahead of its
        // first draw.
        Controller::RaceLobbyController::rand.Seed(*seed);
        return nlohmann::json{{"seed", *seed}};
    });
    d.Add("online", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "online on|off");
        if (a.words[0] != "on" && a.words[0] != "off") throw CommandError("usage: online on|off");
        // Only the engine's reachability is set here. The answer is what the game manager then
        // makes of it, so it shows whether the game sees the change.
        d.engine().SetNetworkReachability(a.words[0] == "on"
                                              ? engine::NetworkReachability::ViaLocalAreaNetwork
                                              : engine::NetworkReachability::NotReachable);
        return nlohmann::json{{"online", RequireGameManager(d).isConnectedToInternet()}};
    });
}

}  // namespace app
