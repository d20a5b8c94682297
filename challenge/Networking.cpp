/*
 * Talks to the challenge server through coroutines that wait on the HTTP client and leave their
 * results in fields that callers poll. A load clears the old result, sends the request and passes
 * what it reads through a common check before storing it; a challenge handed in directly takes
 * that check too. An upload builds its form first and ends with an event. Initialize must run
 * before a request, since it sets the base address that requests start from.
 */
#include "challenge/Networking.h"

#include <cstdint>
#include <exception>

#include "challenge/ChallengeResponses.h"
#include "challenge/FakeUser.h"
#include "challenge/SaveChallengeForm.h"
#include "core/GameManager.h"
#include "core/NameText.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace Controller {

namespace {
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
    // Writes into the shared record itself, so any other holder of it sees the cleaned name too.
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
    baseAddress = ServerBaseAddress(engine());
}

std::string Networking::ServerBaseAddress(engine::Engine& engine) {
    // Each request appends a path that begins with a slash, so trailing ones are cut here; a
    // setting made only of slashes ends up empty.
    std::string address = engine.settings().Get(kServerUrlSetting);
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string Networking::LoadChallengeUrl(std::string_view baseAddress, std::string_view trackId,
                                         std::string_view vpGroup) {
    // Track ids and groups are letters and digits, so encoding changes
    // nothing the server sees; it keeps odd input from reshaping the query.
    return std::string(baseAddress) + "/LoadChallenge.php?TrackID=" + engine::UrlEncode(trackId) +
           "&VehiclePowerGroup=" + engine::UrlEncode(vpGroup);
}

void Networking::ResetNetworking() {
    CurrentChallenge = nullptr;
    isLoaded = false;
}

void Networking::ResetIsLoaded() { isLoaded = false; }

void Networking::SetChallenge(PlayerChallengeRef playerChallenge) {
    // A refused challenge leaves null here while isLoaded still turns true, so callers must test
    // the challenge as well as the flag.
    CurrentChallenge = Admit(std::move(playerChallenge));
    isLoaded = true;
}

engine::Routine Networking::FakeUser(GameManager& gameManager) {
    return Controller::FakeUser(gameManager);
}

engine::HttpClient& Networking::Http() { return engine().GetSubsystem<engine::HttpClient>(); }

engine::Routine Networking::CheckServerStatus() {
    isCheckingServer = true;
    engine::HttpResponse response = co_await Http().Get(baseAddress + "/ServerStatus.php");
    // The body must match exactly: any extra character, even a line break, counts as no definite
    // answer and keeps the earlier isServerUp.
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
    // Cleared before the routine starts, so a caller polling right after this call cannot take the
    // previous challenge for the new one.
    isLoaded = false;
    CurrentChallenge = nullptr;
    StartRoutine(LoadChallenge(std::move(trackId), std::move(vpGroup)));
}

engine::Routine Networking::LoadChallenge(std::string trackId, std::string vpGroup) {
    engine::HttpResponse response =
        co_await Http().Get(LoadChallengeUrl(baseAddress, trackId, vpGroup), loadTimeoutSeconds);
    ChallengeDownload download = ReadChallengeDownload(response);
    switch (download.end) {
        case ChallengeDownload::End::Loaded:
            CurrentChallenge = Admit(std::move(download.challenge));
            isLoaded = true;
            break;
        // Resets the flag explicitly, since another load in flight may have set it to true
        // meanwhile.
        case ChallengeDownload::End::NullField:
            isLoaded = false;
            break;
        case ChallengeDownload::End::Malformed:
            break;
    }
}

void Networking::CallSaveChallenge(const PlayerChallenge& playerChallenge, int replayVehiclePower) {
    std::optional<engine::Form> form;
    std::string failure;
    // Built before the routine starts, so later changes to the record cannot reach the upload. A
    // build failure is caught here and handed on as text, so that it ends through the same event
    // as a failed request.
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
    // Copied, not moved, because the log call below still reads the response.
    lastSaveResponse = response;
    onSaveChallengeEnded.Invoke();
    LogUploadEnd(response);
}

}  // namespace Controller
