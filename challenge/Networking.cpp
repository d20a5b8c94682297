#include "challenge/Networking.h"

#include <cstdint>
#include <exception>

#include "challenge/ChallengeData.h"
#include "challenge/SaveChallengeForm.h"
#include "core/GameManager.h"
#include "core/NameText.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "replay/ReplayFormatError.h"

namespace Controller {

namespace {
std::string FailureText(const engine::HttpResponse& response) {
    return "\nError: " + response.error + " \nText: " + response.body;
}

ChallengeData NoChallenge() {
    ChallengeData none;
    none.challengeId = kFailedLoadingChallenge;
    return none;
}

// A challenge the race can run: none, with a warning, when its cart cannot
// be built; its driver's name as the game shows it.
PlayerChallengeRef Admit(PlayerChallengeRef challenge) {
    if (!challenge) return nullptr;
    const Replay* replay = challenge->replay ? &*challenge->replay : nullptr;
    if (!replay || !replay->configuration || !replay->configuration->HasLevelsInRange()) {
        engine::Log::Warning("Challenge #" + CleanName(challenge->challengeId) +
                             " has a cart level outside 0 to 8; no challenge loaded.");
        return nullptr;
    }
    challenge->playerUsername = CleanName(challenge->playerUsername);
    return challenge;
}
}  // namespace

void Networking::Awake() {
    Singleton::Awake();
    if (!isDuplicate()) Initialize();
}

void Networking::Initialize() {
    isCheckingServer = false;
    isLoaded = false;
    isServerUp = false;
    CurrentChallenge = nullptr;
    baseAddress = engine().settings().Get(kServerUrlSetting);
    while (!baseAddress.empty() && baseAddress.back() == '/') baseAddress.pop_back();
}

void Networking::ResetNetworking() {
    CurrentChallenge = nullptr;
    isLoaded = false;
}

void Networking::ResetIsLoaded() { isLoaded = false; }

void Networking::SetChallenge(PlayerChallengeRef playerChallenge) {
    CurrentChallenge = Admit(std::move(playerChallenge));
    isLoaded = true;
}

engine::HttpClient& Networking::Http() { return engine().GetSubsystem<engine::HttpClient>(); }

engine::Routine Networking::CheckServerStatus() {
    isCheckingServer = true;
    engine::HttpResponse response = co_await Http().Get(baseAddress + "/ServerStatus.php");
    if (response.body == "up") {
        engine::Log::Info("Server is up and running.");
        isServerUp = true;
    } else if (response.body == "down") {
        engine::Log::Warning("The server is down. " + FailureText(response));
        isServerUp = false;
    }
    isCheckingServer = false;
}

void Networking::CallLoadChallenge(std::string trackId, std::string vpGroup) {
    isLoaded = false;
    CurrentChallenge = nullptr;
    StartRoutine(LoadChallenge(std::move(trackId), std::move(vpGroup)));
}

engine::Routine Networking::LoadChallenge(std::string trackId, std::string vpGroup) {
    // Track ids and groups are letters and digits, so encoding changes
    // nothing the server sees; it keeps odd input from reshaping the query.
    std::string url = baseAddress + "/LoadChallenge.php?TrackID=" + engine::UrlEncode(trackId) +
                      "&VehiclePowerGroup=" + engine::UrlEncode(vpGroup);
    engine::HttpResponse response = co_await Http().Get(std::move(url), loadTimeoutSeconds);
    if (std::optional<ChallengeData> holder = ProcessChallengeData(response)) {
        LoadChallengeData(*holder);
    }
}

std::optional<ChallengeData> Networking::ProcessChallengeData(
    const engine::HttpResponse& response) {
    if (!response.success) {
        engine::Log::Warning("Challenge receiving failed. " + FailureText(response));
        return NoChallenge();
    }
    std::vector<std::string_view> fields = SplitChallengeFields(response.body);
    engine::Log::Info("Challenge #" + std::string(fields[0]) + " loaded successfully.");
    // A server may answer the marker alone for "none": that is no challenge,
    // not a malformed answer.
    if (fields[0] == kFailedLoadingChallenge) return NoChallenge();
    std::optional<ChallengeData> holder = ParseChallengeFields(fields);
    if (!holder) {
        engine::Log::Warning("Challenge response has " + std::to_string(fields.size()) +
                             " fields instead of " + std::to_string(kChallengeFieldCount) +
                             "; no challenge loaded.");
    }
    return holder;
}

void Networking::LoadChallengeData(const ChallengeData& holder) {
    if (holder.challengeId == kFailedLoadingChallenge) {
        CurrentChallenge = nullptr;
        isLoaded = true;
        engine::Log::Info("There were no valid player challenges to return");
        return;
    }
    PlayerChallengeRef challenge;
    try {
        challenge = BuildPlayerChallenge(holder);
    } catch (const ReplayFormatError& e) {
        engine::Log::Warning(std::string("Challenge response is malformed: ") + e.what() +
                             "; no challenge loaded.");
        return;
    }
    if (!challenge) {
        isLoaded = false;
        engine::Log::Error("One or more fields read from the database was null on return");
        return;
    }
    CurrentChallenge = Admit(std::move(challenge));
    isLoaded = true;
}

void Networking::CallSaveChallenge(const PlayerChallenge& playerChallenge, int replayVehiclePower) {
    std::optional<engine::Form> form;
    std::string failure;
    try {
        form = BuildSaveChallengeForm(playerChallenge,
                                      GameManager::GetVehiclePowerGroup(replayVehiclePower));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    StartRoutine(SaveChallenge(std::move(form), std::move(failure)));
}

engine::Routine Networking::SaveChallenge(std::optional<engine::Form> form, std::string failure) {
    const uint64_t calledOnFrame = engine().time().frameCount;
    engine::HttpResponse response;
    if (form) {
        response =
            co_await Http().Post(baseAddress + "/SaveChallenge.php", *form, saveTimeoutSeconds);
    } else {
        response.error = std::move(failure);
    }
    // The race disables its exit buttons right after asking for the upload:
    // an upload that ends at once must still end on a later frame, or the
    // buttons would stay off.
    if (engine().time().frameCount == calledOnFrame) co_await engine::NextFrame{};
    lastSaveResponse = response;
    onSaveChallengeEnded.Invoke();
    if (response.success) {
        engine::Log::Info("Challenge recorded successfully.");
    } else {
        engine::Log::Warning("Challenge recording failed. " + FailureText(response));
    }
}

}  // namespace Controller
