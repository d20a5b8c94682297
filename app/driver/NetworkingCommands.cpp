/*
 * Adds the commands that start network requests and wait for them. "server-status" and
 * "load-challenge" only set work going and answer with an empty object. A script then calls
 * "wait-http" to let the replies arrive and "networking" to read the outcome from the shared
 * Networking instance.
 */
#include <chrono>

#include "app/driver/Driver.h"
#include "challenge/Networking.h"
#include "engine/net/HttpClient.h"
#include "replay/PlayerChallenge.h"

namespace app {

namespace {
nlohmann::json Describe(const Controller::PlayerChallengeRef& challenge) {
    if (!challenge) return nullptr;
    // A challenge without a replay is still described, with 0 samples; only a missing challenge
    // gives null.
    size_t samples = 0;
    if (challenge->replay) samples = challenge->replay->GetJumpConditions().size();
    return {{"challengeId", challenge->challengeId},
            {"trackID", challenge->trackID},
            {"playerUsername", challenge->playerUsername},
            {"samples", samples}};
}
}  // namespace

void AddNetworkingCommands(Driver& d) {
    d.Add("server-status", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "server-status");
        auto& net = Controller::Networking::Instance(d.engine());
        // The check runs as a routine, so isServerUp may still hold its earlier value when this
        // command answers.
        net.StartRoutine(net.CheckServerStatus());
        return nlohmann::json::object();
    });
    d.Add("load-challenge", [&d](const CommandArgs& a) {
        a.ExpectCount(2, "load-challenge TRACK GROUP");
        Controller::Networking::Instance(d.engine()).CallLoadChallenge(a.words[0], a.words[1]);
        return nlohmann::json::object();
    });
    d.Add("networking", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "networking");
        auto& net = Controller::Networking::Instance(d.engine());
        return nlohmann::json{{"isLoaded", net.isLoaded},
                              {"isServerUp", net.isServerUp},
                              {"isCheckingServer", net.isCheckingServer},
                              {"challenge", Describe(net.CurrentChallenge)}};
    });
    d.Add("wait-http", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "wait-http SECONDS");
        double seconds = a.Number(0, "SECONDS");
        if (seconds < 0 || seconds > 600) throw CommandError("SECONDS must be between 0 and 600");
        auto& http = d.engine().GetSubsystem<engine::HttpClient>();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Polling once before the loop handles replies that are already in, even with SECONDS at
        // 0.
        http.Poll();
        while (http.InFlightCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Each wait is at most 50 ms and never longer than the time left: with 120 ms to go
            // and no activity, the waits are about 50, 50 and 20 ms.
            http.WaitForActivity(std::min(left, std::chrono::milliseconds(50)));
            http.Poll();
        }
        // Counted before the frame runs, so requests that the frame itself starts are not
        // included. Above 0 means the time ran out.
        size_t inFlight = http.InFlightCount();
        // One frame of game time lets the game's code act on the replies before the script goes
        // on.
        d.engine().RunFrame(1.0f / 60.0f);
        return nlohmann::json{{"inFlight", inFlight}, {"time", d.engine().time().time}};
    });
}

}  // namespace app
