/*
 * Samples the player's cart into parallel lists once per physics step, and moves the challenger's
 * cart through the decoded arrays of an earlier drive at the same rate. StartRecording opens the
 * lists, RecordSample fills them and EndRecording turns them into a replay through SaveReplay.
 * StartReplay decodes and checks a challenge, then PlaybackStep shows one sample per step until it
 * hands over to EndReplay or ExplodeChallenger. currentFrame ties playback together: velocity,
 * smoke, dust and the empty-tank test all read it. ClearPlaybackAndRecording must run between
 * races so that no old sample or handle is used again.
 */
#include "replay/playback/ReplayController.h"

#include <algorithm>
#include <chrono>

#include "cart/CartController.h"
#include "core/GameManager.h"
#include "core/SceneObjectNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"
#include "replay/ReplayArrays.h"
#include "replay/ReplayFormatError.h"
#include "replay/playback/ChallengerTire.h"

namespace Controller {

namespace {
// A full race: 3 s countdown, 180 s time limit, 3 s past the finish line.
// Reserving it up front keeps the physics step free of reallocations.
constexpr size_t kFullRaceSamples =
    static_cast<size_t>((3 + 180 + 3) / engine::Time::fixedDeltaTime) + 1;
// Samples at the start of a replay whose velocity reads as zero.
constexpr int kStandingSamples = 5;

// Clearing a vector keeps its storage, so a later race normally reuses the memory reserved for the
// first.
template <class T>
void StartList(std::vector<T>& list) {
    list.clear();
    list.reserve(kFullRaceSamples);
}

// One array of a replay into `array`; ReplayFormatError unless it has its
// kind and sample shape.
template <class Array>
void DecodeArray(const Replay& replay, std::string Replay::*text, Array& array) {
    // The member pointer selects both the expected format and the text to decode, so the two
    // cannot be mismatched. The shape is checked before std::get, and `array` is assigned only
    // after both the decoding and the check succeed.
    const ReplayArrayField& field = ReplayArrayOf(text);
    ReplayArray decoded = DecodeReplayArray(field, replay.*text);
    if (!HasSampleShape(field, decoded))
        throw ReplayFormatError(std::string(field.element) + " is not " + ShapeText(field));
    array = std::get<Array>(std::move(decoded));
}

engine::Vector3 Row(const FloatArray2D& a, int i) { return {a.At(i, 0), a.At(i, 1), a.At(i, 2)}; }
}  // namespace

ReplayController::ReplayController() : gearLength(3) {}

// Created and seeded from the clock on the first call, then shared by all callers.
std::mt19937& ReplayController::rand() {
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

// Once the game manager is found, switching the scene on again changes nothing here, neither the
// flags nor maxSpeed. If it was not found, the next enable tries again.
void ReplayController::OnEnable() {
    // The references are taken the first time the racing scene is switched on.
    if (GAMEMANAGER) return;
    if (engine::GameObject* manager = engine().Find(Controller::SceneObjects::kGameManager)) {
        GAMEMANAGER = manager->GetComponent<GameManager>();
    }
    if (engine::GameObject* events =
            engine().FindPath(Controller::SceneObjects::kRacingEventSystem)) {
        timerController = events->GetComponent<RaceTimer>();
        raceController = events->GetComponent<RaceStatus>();
    }
    isRecording = false;
    isPlaying = false;
    maxSpeed = 200;
}

// Smoke and dust come after PlaybackStep because they read the currentFrame it advances. On the
// step that ends the playback they still run once; from the next step on, the other branch keeps
// the dust off.
void ReplayController::FixedUpdate() {
    if (isRecording) RecordSample();
    if (isPlaying) {
        PlaybackStep();
        UpdateChallengerDurabilitySmoke();
        UpdateTireParticles();
    } else {
        DisableBackTireParticles();
        DisableFrontTireParticles();
    }
}

// --- Recording ---------------------------------------------------------

void ReplayController::StartRecording() {
    // Dropped before the boss check, so that GetReplay cannot return an earlier race's drive after
    // a boss race.
    recordingReplay.reset();
    if (!GAMEMANAGER || GAMEMANAGER->IsChallengingBoss) return;
    auto tire = [&](const char* tag) { return engine::Handle<>(engine().FindWithTag(tag)); };
    recordingFrontLeftWheel = tire("RacingTireFrontLeft");
    recordingFrontRightWheel = tire("RacingTireFrontRight");
    recordingBackLeftWheel = tire("RacingTireBackLeft");
    recordingBackRightWheel = tire("RacingTireBackRight");
    StartList(recordingRootPositions);
    StartList(recordingRootRotations);
    StartList(recordingWheelPositions);
    StartList(recordingWheelXRotations);
    StartList(recordingDurabilityConditions);
    StartList(recordingBoostConditions);
    StartList(recordingStreamConditions);
    StartList(recordingJumpConditions);
    recordingConfiguration = GAMEMANAGER->player->configuration;
    // Set last, when the wheels are looked up and the lists are empty, since FixedUpdate samples
    // as soon as it is true.
    isRecording = true;
}

// Relies on GAMEMANAGER being set, which StartRecording checks before it turns recording on.
void ReplayController::RecordSample() {
    engine::GameObject* root = GAMEMANAGER->GetRacingCartRoot();
    CartController* cart = GAMEMANAGER->GetCartController();
    const std::array<engine::GameObject*, 4> wheels = {
        recordingFrontLeftWheel.get(), recordingFrontRightWheel.get(), recordingBackLeftWheel.get(),
        recordingBackRightWheel.get()};
    // A sample is all eight values or none, so the lists never disagree.
    if (!root || !cart || std::count(wheels.begin(), wheels.end(), nullptr) > 0) return;

    // Position is taken in world space and rotation in local space; ShowSample writes them back
    // the same way, so change both places together.
    recordingRootPositions.push_back(root->transform().position());
    recordingRootRotations.push_back(root->transform().localEulerAngles());
    Replay::WheelPositionSample positions;
    Replay::WheelXRotationSample xRotations;
    // Wheel order is front left, front right, back left, back right, the same order ShowSample
    // uses to read them.
    for (size_t w = 0; w < 4; ++w) {
        positions[w] = wheels[w]->transform().position();
        // Only the x angle is kept; playback sets the other two to 0.
        xRotations[w] = wheels[w]->transform().eulerAngles().x;
    }
    recordingWheelPositions.push_back(positions);
    recordingWheelXRotations.push_back(xRotations);
    recordingDurabilityConditions.push_back(cart->currentDurability);
    // Only an exactly empty tank counts as empty: a burn can leave it just below 0.
    recordingBoostConditions.push_back(cart->fuelLevel == 0 ? 2 : cart->isBoosting ? 1 : 0);
    recordingStreamConditions.push_back(cart->streamCondition);
    recordingJumpConditions.push_back(cart->isJumpingForRecording);
    // Cleared once read, so one jump marks one sample and playback starts its particles once. If a
    // sample is skipped, the flag waits for the next one.
    cart->isJumpingForRecording = false;
}

// isRecording stays true during the wait, which is what lets FixedUpdate go on adding samples. It
// is cleared before SaveReplay reads the lists.
engine::Routine ReplayController::EndRecording() {
    if (!isRecording) co_return;
    CartController* cart = GAMEMANAGER->GetCartController();
    // The recording runs on past the finish line while the cart slows down.
    if (!cart || !cart->isDestroyed) co_await engine::WaitSeconds{3};
    isRecording = false;
    SaveReplay();
}

void ReplayController::SaveReplay() {
    CartController* cart = GAMEMANAGER ? GAMEMANAGER->GetCartController() : nullptr;
    // Without a race timer the elapsed time is 0, and without a cart the drive counts as not
    // destroyed.
    recordingReplay.emplace(
        recordingRootPositions, recordingRootRotations, recordingWheelPositions,
        recordingWheelXRotations, recordingDurabilityConditions, recordingBoostConditions,
        recordingStreamConditions, timerController ? timerController->GetElapsedTime() : 0,
        recordingJumpConditions, cart && cart->isDestroyed, recordingConfiguration);
}

// --- Playback ----------------------------------------------------------

void ReplayController::StartReplay(const PlayerChallengeRef& challenge) {
    // These early returns come before any change, so a race without an active challenger cart or a
    // replay leaves the playback state as it was.
    engine::GameObject* root = GAMEMANAGER ? GAMEMANAGER->GetRacingChallengerCartRoot() : nullptr;
    if (!root || !root->activeInHierarchy()) return;
    if (!challenge || !challenge->replay) return;

    challengerReplay = challenge->replay;
    challenger_cart_root = engine::Handle<>(root);
    FindChallengerTires();
    frontTireParticlesActive = false;
    backTireParticlesActive = false;
    // Switched off before decoding, so an array that fails leaves playback stopped even though the
    // ones before it are already filled.
    isPlaying = false;
    try {
        DecodeArray(*challengerReplay, &Replay::rootPositions, challengerRootPositions);
        DecodeArray(*challengerReplay, &Replay::rootRotations, challengerRootRotations);
        DecodeArray(*challengerReplay, &Replay::wheelPositions, challengerWheelPositions);
        DecodeArray(*challengerReplay, &Replay::wheelXRotations, challengerWheelXRotations);
        DecodeArray(*challengerReplay, &Replay::durabilityConditions,
                    challengerDurabilityConditions);
        DecodeArray(*challengerReplay, &Replay::boostConditions, challengerBoostConditions);
        DecodeArray(*challengerReplay, &Replay::streamConditions, challengerStreamConditions);
        DecodeArray(*challengerReplay, &Replay::jumpConditions, challengerJumpConditions);
    } catch (const ReplayFormatError& error) {
        // A challenge that cannot be shown races as an empty lane.
        engine::Log::Error(std::string("Challenger replay cannot be played: ") + error.what());
        challengerReplay.reset();
        return;
    }

    currentFrame = 0;
    isSmoking = false;
    isPlaying = true;
    ChallengerMaxDurability =
        challengerDurabilityConditions.empty() ? 0 : challengerDurabilityConditions.front();
    ChallengerIsDestroyed = false;
    // Without a configuration, or with an engine level outside the table, maxSpeed keeps its
    // present value.
    if (const ConfigurationRef& configuration = challengerReplay->configuration) {
        const auto& engines = GAMEMANAGER->EngineLevels;
        if (configuration->EngineLevel >= 0 &&
            configuration->EngineLevel < static_cast<int>(engines.size())) {
            maxSpeed = engines[static_cast<size_t>(configuration->EngineLevel)]->MaxSpeed;
        }
    }
    SetReplayParticleColor();
    // The flag is taken from the first sample so that DisableChallengerBoost does not return early
    // when the drive starts with a boost. It ends up false in either case, and the first boosting
    // sample then lights the flames through the normal path.
    ChallengerIsBoostingCondition =
        !challengerBoostConditions.empty() && challengerBoostConditions.front() == 1;
    DisableChallengerBoost();
    DisableChallengerDurabilitySmoke();
}

// Both flags go down along with the data they guard, so FixedUpdate neither samples into the
// emptied lists nor plays from them.
void ReplayController::ClearPlaybackAndRecording() {
    isRecording = false;
    recordingReplay.reset();
    recordingRootPositions.clear();
    recordingRootRotations.clear();
    recordingWheelPositions.clear();
    recordingWheelXRotations.clear();
    recordingDurabilityConditions.clear();
    recordingBoostConditions.clear();
    recordingStreamConditions.clear();
    recordingJumpConditions.clear();

    isPlaying = false;
    currentFrame = 0;
    challengerReplay.reset();
    challengerRootPositions = {};
    challengerRootRotations = {};
    challengerWheelPositions = {};
    challengerWheelXRotations = {};
    challengerDurabilityConditions.clear();
    challengerBoostConditions.clear();
    challengerStreamConditions.clear();
    challengerJumpConditions.clear();
    challenger_cart_root = {};
    for (auto* tire : {&challengerFrontLeftWheel, &challengerFrontRightWheel,
                       &challengerBackLeftWheel, &challengerBackRightWheel}) {
        *tire = {};
    }
    for (auto* contact : {&TCFrontLeft, &TCFrontRight, &TCBackLeft, &TCBackRight}) *contact = {};
    isSmoking = false;
}

// Every array has the same count in a well-formed replay; a damaged one
// plays only as far as all eight reach.
int ReplayController::SampleCount() const {
    // The smallest count wins: seven arrays of 500 samples and one of 480 give 480, so ShowSample
    // can index each of them with the same frame.
    size_t n = challengerJumpConditions.size();
    for (size_t count : {static_cast<size_t>(challengerRootPositions.lengths[0]),
                         static_cast<size_t>(challengerRootRotations.lengths[0]),
                         static_cast<size_t>(challengerWheelPositions.lengths[0]),
                         static_cast<size_t>(challengerWheelXRotations.lengths[0]),
                         challengerDurabilityConditions.size(), challengerBoostConditions.size(),
                         challengerStreamConditions.size()}) {
        n = std::min(n, count);
    }
    return static_cast<int>(n);
}

void ReplayController::PlaybackStep() {
    // The last two samples are never shown.
    const int lastShown = SampleCount() - 2;
    // With 100 samples lastShown is 98, so samples 0 to 97 are shown. The step that shows 97 moves
    // currentFrame to 98 and also ends the playback below. With two samples or fewer nothing is
    // shown and the first step ends it.
    if (currentFrame < lastShown) {
        // The root and one wheel stand for the whole set; if either handle is empty, the cart and
        // its tires are looked up again.
        if (!challenger_cart_root || !challengerFrontLeftWheel) ResetChallengerCartRoot();
        ShowSample(currentFrame);
        // Advanced only after ShowSample, because DisableChallengerBoost reads currentFrame and
        // must find the sample being shown.
        currentFrame += 1;
    }
    if (currentFrame >= lastShown) {
        // Cleared first, so the ending is started only once.
        isPlaying = false;
        if (challengerReplay && challengerReplay->getsDestroyed) {
            StartRoutine(ExplodeChallenger());
        } else {
            EndReplay();
        }
    }
}

void ReplayController::ShowSample(int f) {
    if (engine::GameObject* root = challenger_cart_root.get()) {
        // The root is placed before the wheels: their positions are in world space, and moving the
        // root afterwards would carry along any wheel parented to it.
        root->transform().SetPosition(Row(challengerRootPositions, f));
        root->transform().SetLocalEulerAngles(Row(challengerRootRotations, f));
        // The body only reports contacts: what the track pushed into it last
        // step must not carry it off its sample.
        if (auto* body = root->GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
    const std::array<engine::GameObject*, 4> wheels = {
        challengerFrontLeftWheel.get(), challengerFrontRightWheel.get(),
        challengerBackLeftWheel.get(), challengerBackRightWheel.get()};
    for (int w = 0; w < 4; ++w) {
        if (!wheels[static_cast<size_t>(w)]) continue;
        engine::Transform& t = wheels[static_cast<size_t>(w)]->transform();
        t.SetPosition({challengerWheelPositions.At(f, w, 0), challengerWheelPositions.At(f, w, 1),
                       challengerWheelPositions.At(f, w, 2)});
        t.SetEulerAngles({challengerWheelXRotations.At(f, w), 0, 0});
    }
    // Both 0 (not boosting) and 2 (empty tank) put the flames out; DisableChallengerBoost itself
    // tells the two apart and hides the flames for 2.
    if (challengerBoostConditions[static_cast<size_t>(f)] == 1) {
        EnableChallengerBoost();
    } else {
        DisableChallengerBoost();
    }
    if (challengerJumpConditions[static_cast<size_t>(f)]) ChallengerJump();
}

void ReplayController::ResetChallengerCartRoot() {
    challenger_cart_root = engine::Handle<>(GAMEMANAGER->GetRacingChallengerCartRoot());
    FindChallengerTires();
}

// If a tag finds no object, both the tire and its contact become empty; ShowSample then skips that
// wheel and UpdateTireParticles does nothing.
void ReplayController::FindChallengerTires() {
    auto find = [&](const char* tag, engine::Handle<>& tire,
                    engine::Handle<ChallengerTire>& contact) {
        engine::GameObject* object = engine().FindWithTag(tag);
        tire = engine::Handle<>(object);
        contact = engine::Handle<ChallengerTire>(object ? object->GetComponent<ChallengerTire>()
                                                        : nullptr);
    };
    find("RacingChallengerTireFrontLeft", challengerFrontLeftWheel, TCFrontLeft);
    find("RacingChallengerTireFrontRight", challengerFrontRightWheel, TCFrontRight);
    find("RacingChallengerTireBackLeft", challengerBackLeftWheel, TCBackLeft);
    find("RacingChallengerTireBackRight", challengerBackRightWheel, TCBackRight);
}

void ReplayController::EndReplay() {
    if (engine::GameObject* root = challenger_cart_root.get()) {
        // A kinematic body is not moved by gravity or contacts, so the cart stays on the last
        // sample it was given.
        if (auto* body = root->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    }
    DisableChallengerBoost();
    DisableFrontTireParticles();
    DisableBackTireParticles();
}

float ReplayController::GetDestroyedZPosition() const {
    // Counts to the end of the recording, so it includes the two samples that playback leaves out.
    // Returns 0 when there are no samples or the positions are shorter than the boost list.
    const int last = static_cast<int>(challengerBoostConditions.size()) - 1;
    if (last < 0 || last >= challengerRootPositions.lengths[0]) return 0;
    return challengerRootPositions.At(last, 2);
}

engine::Vector3 ReplayController::GetCurrentChallengerVelocity() const {
    const int f = currentFrame;
    // The lower limit also keeps f - 1 inside the array.
    if (f < kStandingSamples || f >= challengerRootPositions.lengths[0]) return {};
    // Distance between neighbouring samples over one physics step: 0.5 m in a step of 0.02 s would
    // be 25 m/s. After PlaybackStep, f - 1 is the sample just shown and f the one that follows.
    return (Row(challengerRootPositions, f) - Row(challengerRootPositions, f - 1)) /
           engine::Time::fixedDeltaTime;
}

float ReplayController::GetCurrentSpeed() const {
    // With gearLength 3, a velocity of 25 m/s reads as 75, the unit in which maxSpeed is given.
    return GetCurrentChallengerVelocity().Magnitude() * static_cast<float>(gearLength);
}

}  // namespace Controller
