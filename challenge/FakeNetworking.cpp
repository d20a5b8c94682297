/*
 * Runs a virtual player's loads and uploads as routines that wait for the HTTP client without
 * blocking the caller. When a request ends, its outcome is first announced through the event, then
 * a load's answer is read into the current challenge and the loaded flag, while an upload's end is
 * only logged. Initialize must run before any request, because it sets the base address.
 */
#include "challenge/FakeNetworking.h"

#include <chrono>
#include <exception>

#include "challenge/ChallengeResponses.h"
#include "challenge/Networking.h"
#include "challenge/SaveChallengeForm.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace Controller {

namespace {
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
}  // namespace

thread_local engine::Event<const FakeRequestEnd&> FakeNetworking::onRequestEnded;

void FakeNetworking::Initialize() {
    CurrentChallenge = nullptr;
    isLoaded = false;
    baseAddress = Networking::ServerBaseAddress(engine());
}

void FakeNetworking::ResetNetworking() {
    CurrentChallenge = nullptr;
    isLoaded = false;
}

void FakeNetworking::ResetIsLoaded() { isLoaded = false; }

void FakeNetworking::SetChallenge(PlayerChallengeRef playerChallenge) {
    CurrentChallenge = std::move(playerChallenge);
    isLoaded = true;
}

engine::HttpClient& FakeNetworking::Http() { return engine().GetSubsystem<engine::HttpClient>(); }

int FakeNetworking::GetVehiclePowerGroup(int vehiclePower) {
    if (vehiclePower < 2800) return 0;
    // The edges are settled before the loop, which therefore only sees 2800 to 15999 and ends at
    // group 8 at most.
    if (vehiclePower == 16000) return 9;
    if (vehiclePower > 16000) return 0;
    static constexpr int kBandEnds[] = {3750, 4900, 6250, 7800, 9550, 11500, 13650, 15999};
    // Inclusive upper ends of groups 1 to 8: a power of 5000 passes 3750 and 4900, stops at 6250
    // and gives group 3.
    int group = 1;
    for (int end : kBandEnds) {
        if (vehiclePower <= end) break;
        ++group;
    }
    return group;
}

void FakeNetworking::CallLoadChallenge(std::string trackId, std::string vpGroup) {
    // Cleared before the routine starts, so a caller polling the flag cannot take the previous
    // load's result for the new one.
    isLoaded = false;
    CurrentChallenge = nullptr;
    StartRoutine(LoadChallenge(std::move(trackId), std::move(vpGroup)));
}

// The texts are taken by value because the routine outlives the call that started it; references
// could dangle across the wait.
engine::Routine FakeNetworking::LoadChallenge(std::string trackId, std::string vpGroup) {
    // Two clocks are read: game time says when the request was sent, the steady clock how long it
    // really took.
    const double startedAt = engine().time().time;
    const Clock::time_point sent = Clock::now();
    engine::HttpResponse response =
        co_await Http().Get(Networking::LoadChallengeUrl(baseAddress, trackId, vpGroup));
    // Subscribers run before the challenge and the flag are updated. Success here is the request's
    // own, so an answer that later proves malformed is still reported as successful.
    Report(FakeRequestEnd::Kind::Load, response, startedAt, SecondsSince(sent), trackId);
    ChallengeDownload download = ReadChallengeDownload(response, false);
    // A malformed answer matches neither branch and leaves the state as it was, which after
    // CallLoadChallenge is no challenge and not loaded.
    if (download.end == ChallengeDownload::End::Loaded) {
        CurrentChallenge = std::move(download.challenge);
        isLoaded = true;
    } else if (download.end == ChallengeDownload::End::NullField) {
        isLoaded = false;
    }
}

void FakeNetworking::CallSaveChallenge(const PlayerChallenge& playerChallenge,
                                       int replayVehiclePower) {
    // The form is built before the routine starts, so an exception from building it is caught here
    // and reported like a finished upload, with a duration of 0 and the exception's text as the
    // error.
    try {
        StartRoutine(
            SaveChallenge(BuildSaveChallengeForm(playerChallenge,
                                                 GetVehiclePowerGroup(replayVehiclePower), false),
                          playerChallenge.trackID));
    } catch (const std::exception& e) {
        engine::HttpResponse refused;
        refused.error = e.what();
        Report(FakeRequestEnd::Kind::Save, refused, engine().time().time, 0,
               playerChallenge.trackID);
        LogUploadEnd(refused);
    }
}

engine::Routine FakeNetworking::SaveChallenge(engine::Form form, std::string trackId) {
    const double startedAt = engine().time().time;
    const Clock::time_point sent = Clock::now();
    engine::HttpResponse response = co_await Http().Post(baseAddress + "/SaveChallenge.php", form);
    Report(FakeRequestEnd::Kind::Save, response, startedAt, SecondsSince(sent), std::move(trackId));
    LogUploadEnd(response);
}

void FakeNetworking::Report(FakeRequestEnd::Kind kind, const engine::HttpResponse& response,
                            double startedAt, double wallSeconds, std::string trackId) {
    onRequestEnded.Invoke(FakeRequestEnd{.kind = kind,
                                         .success = response.success,
                                         .status = response.status,
                                         .startedAt = startedAt,
                                         .wallSeconds = wallSeconds,
                                         .trackId = std::move(trackId)});
}

}  // namespace Controller
