#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/CatalogueRecords.h"
#include "core/Singleton.h"
#include "core/VirtualPlayerService.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/net/Form.h"
#include "engine/net/HttpClient.h"

namespace Controller {

// The game's only client of the challenge server: asks whether it is up,
// downloads a challenge for a track and vehicle power group, uploads the
// player's finished races. Holds the challenge the next race runs against,
// whichever way it came. Every request is a timed sequence on the main
// thread; callers poll the flags. Lives for the whole run.
class Networking : public Singleton<Networking>, public VirtualPlayerService {
  public:
    static constexpr const char* kTypeName = "Networking";
    // The settings.ini key of the server's base address.
    static constexpr std::string_view kServerUrlSetting = "challenge_server_url";

    Networking() : Singleton(true) {}

    // The challenge the next race is run against; none after a failed load.
    PlayerChallengeRef CurrentChallenge;
    // A load has ended, with a challenge or with none; false while one runs.
    bool isLoaded = false;
    // The last definite answer of a status check.
    bool isServerUp = false;
    // A status check is in flight.
    bool isCheckingServer = false;
    // The server's base address, without trailing slash: settings.ini's
    // challenge_server_url, read by Initialize.
    std::string baseAddress;
    // Wall-clock request time-outs, s; the status check waits as long as it takes.
    double loadTimeoutSeconds = 120;
    double saveTimeoutSeconds = 30;

    // Registers the one instance and initialises it.
    void Awake() override;
    // Start-up (once, when the instance wakes): all flags false, no
    // challenge, the base address from the settings.
    void Initialize();
    void ResetNetworking();
    // Clears isLoaded only; the challenge stays.
    void ResetIsLoaded();
    // A challenge that did not come from the server (a boss's): loaded at
    // once. Like a download, one whose cart levels lie outside 0 to 8 is
    // refused with a warning, and the driver's name is cleaned (CleanName).
    void SetChallenge(PlayerChallengeRef playerChallenge);
    PlayerChallengeRef GetChallenge() const { return CurrentChallenge; }
    bool GetIsLoaded() const { return isLoaded; }
    bool GetIsCehckingServer() const { return isCheckingServer; }
    bool GetServerStatus() const { return isServerUp; }

    // The status check, for the caller to run: isCheckingServer while it
    // waits; "up" or "down" sets isServerUp, any other answer (a failed
    // request included) leaves it as it was.
    engine::Routine CheckServerStatus();
    // Clears the challenge and isLoaded and starts a download; isLoaded
    // turns true when it ends with a challenge or with none (a challenge
    // with a cart level outside 0 to 8 is refused, with a warning), and
    // stays false when the answer is malformed. The driver's name is kept
    // as CleanName makes it. Loads are never cancelled: of two in
    // flight, the last to finish wins.
    void CallLoadChallenge(std::string trackId, std::string vpGroup);
    // Announced when an upload ends, whatever its result, never on the frame
    // it was asked for (the race re-enables its exit buttons here).
    engine::Event<> onSaveChallengeEnded;
    // How the last upload that ended came out, set before its end is
    // announced: a refused one keeps the server's one-line reason as its
    // body; status 0 when no answer arrived.
    engine::HttpResponse lastSaveResponse;

    // Builds the upload form now, from the record as it is, and sends it;
    // onSaveChallengeEnded announces its end. There is no retry.
    void CallSaveChallenge(const PlayerChallenge& playerChallenge, int replayVehiclePower);

    // settings.ini's server address without trailing slashes.
    static std::string ServerBaseAddress(engine::Engine& engine);
    // The download request's address for a track and group.
    static std::string LoadChallengeUrl(std::string_view baseAddress, std::string_view trackId,
                                        std::string_view vpGroup);

    // The game manager's virtual players reach this client, and start their
    // own, through these.
    void LoadRealChallenge(std::string trackId, std::string vpGroup) override {
        CallLoadChallenge(std::move(trackId), std::move(vpGroup));
    }
    PlayerChallengeRef RealChallenge() const override { return CurrentChallenge; }
    engine::Routine FakeUser(GameManager& gameManager) override;

  private:
    engine::Routine LoadChallenge(std::string trackId, std::string vpGroup);
    // `form` is none when it could not be built; `failure` says why.
    engine::Routine SaveChallenge(std::optional<engine::Form> form, std::string failure);
    engine::HttpClient& Http();
};

}  // namespace Controller
