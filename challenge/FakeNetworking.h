#pragma once

#include <string>

#include "core/CatalogueRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/net/Form.h"
#include "engine/net/HttpClient.h"

namespace Controller {

// One request of a virtual player, as it ended (the load tool counts these).
struct FakeRequestEnd {
    enum class Kind { Load, Save };
    Kind kind = Kind::Load;
    bool success = false;
    long status = 0;         // HTTP status; 0 when no answer came
    double startedAt = 0;    // game time the request was sent, s
    double wallSeconds = 0;  // from sending to completion on the main thread, s
    std::string trackId;     // the track asked for or uploaded to
};

// A virtual player's own server client: the game's client reduced to loads
// and uploads, with no time-outs and no status check. What it downloads is
// never used. One per virtual player, on an object of its own that stays
// after the player ends.
class FakeNetworking : public engine::Component {
  public:
    // The challenge the last load brought; none after a failed one.
    PlayerChallengeRef CurrentChallenge;
    // A load has ended, with a challenge or with none.
    bool isLoaded = false;
    // The server's base address, from settings.ini like the game's client.
    std::string baseAddress;

    // Announced as any virtual player's request ends, on the thread that
    // runs its engine; one event per thread (the load tool runs several).
    static thread_local engine::Event<const FakeRequestEnd&> onRequestEnded;

    // No challenge, nothing loaded, the base address from the settings.
    void Initialize();
    void ResetNetworking();
    void ResetIsLoaded();
    void SetChallenge(PlayerChallengeRef playerChallenge);
    PlayerChallengeRef GetChallenge() const { return CurrentChallenge; }
    bool GetIsLoaded() const { return isLoaded; }
    // Clears the challenge and isLoaded and starts a download; the driver's
    // name is never read from the answer: it is "username".
    void CallLoadChallenge(std::string trackId, std::string vpGroup);
    // Uploads the record as the game does but without the driver's name (20
    // fields), its group from this client's own bands. Only logs its end.
    void CallSaveChallenge(const PlayerChallenge& playerChallenge, int replayVehiclePower);

    // The group sent for a vehicle power: below 2800 "0", then the game's
    // bands up to 15999 for "8", exactly 16000 "9", above it "0".
    static int GetVehiclePowerGroup(int vehiclePower);

  private:
    engine::Routine LoadChallenge(std::string trackId, std::string vpGroup);
    engine::Routine SaveChallenge(engine::Form form, std::string trackId);
    void Report(FakeRequestEnd::Kind kind, const engine::HttpResponse& response, double startedAt,
                double wallSeconds, std::string trackId);
    engine::HttpClient& Http();
};

}  // namespace Controller
