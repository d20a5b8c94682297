/*
 * Binds each sound field to its audio source in the scene, then starts, stops and tunes those
 * sources on request. Awake fills the fields from one table and has to run first, because the play
 * and stop methods use the pointers without a null check. Loops start through a helper that leaves
 * a playing source alone, so repeated requests do not make them stutter. Volume and pitch are
 * written to the sources themselves and last until the next write.
 */
#include "audio/SFXController.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/Log.h"

namespace Controller {

// Pairs a pointer to member with a path, so that Awake can fill the fields in one loop. A new
// sound needs a field and a row here; without the row its pointer stays null. The table is built
// once, on the first call.
const std::vector<SFXController::SourceSlot>& SFXController::SourceSlots() {
    using S = SFXController;
    static const std::vector<SourceSlot> slots = {
        {&S::MainButton, "Interface/MainButton"},
        {&S::LightButton, "Interface/LightButton"},
        {&S::Cancel, "Interface/Cancel"},
        {&S::CloseUI, "Interface/CloseUI"},
        {&S::Invalid, "Interface/Invalid"},
        {&S::MuteMusic, "Interface/MuteMusic"},
        {&S::UnmuteMusic, "Interface/UnmuteMusic"},
        {&S::NotificationAlert, "Interface/NotificationAlert"},
        {&S::Typing, "Interface/Typing"},
        {&S::ChallengerLoaded, "Interface/ChallengerLoaded"},
        {&S::Purchase, "Garage/Purchase"},
        {&S::Sell, "Garage/Sell"},
        {&S::SelectBodyMaterial, "Garage/SelectBodyMaterial"},
        {&S::Travel, "Garage/Travel"},
        {&S::Garage, "Garage/Garage"},
        {&S::UpgradeBody, "Garage/UpgradeBody"},
        {&S::UpgradeEngine, "Garage/UpgradeEngine"},
        {&S::UpgradeTires, "Garage/UpgradeTires"},
        {&S::UpgradeAfterburner, "Garage/UpgradeAfterburner"},
        {&S::Blizzard, "Ambience/Blizzard"},
        {&S::SandStorm, "Ambience/SandStorm"},
        {&S::MenuMusic, "Music/MenuMusic"},
        {&S::RacingMusic, "Music/RacingMusic"},
        {&S::Countdown, "Racing/Countdown"},
        {&S::Win, "Racing/Win"},
        {&S::Loss, "Racing/Loss"},
        {&S::Explosion, "Racing/Explosion"},
        {&S::ChallengerExplosion, "Racing/ChallengerExplosion"},
        {&S::boostOn, "Racing/BoostOn"},
        {&S::boostStart, "Racing/BoostStart"},
        {&S::boostOff, "Racing/BoostOff"},
        {&S::crash1, "Racing/Crash1"},
        {&S::crash2, "Racing/Crash2"},
        {&S::jump, "Racing/Jump"},
        {&S::land, "Racing/Land"},
        {&S::boostPickup, "Racing/BoostPickup"},
        {&S::EngineActiveLoop, "Racing/EngineActiveLoop"},
        {&S::EngineIdleLoop, "Racing/EngineIdleLoop"},
        {&S::boostActiveLoop, "Racing/BoostActiveLoop"},
        {&S::boostIdleLoop, "Racing/BoostIdleLoop"},
        {&S::brakingLoop, "Racing/BrakingLoop"},
        {&S::damagedLoop, "Racing/DamagedLoop"},
        {&S::tireLoop, "Racing/TireLoop"},
        {&S::speedingFastLoop, "Racing/SpeedingFastLoop"},
        {&S::speedingLoop, "Racing/SpeedingLoop"},
        {&S::tireParticleLoop, "Racing/TireParticleLoop"},
        {&S::slidingLoop, "Racing/SlidingLoop"},
        {&S::EngineToneLoop, "Racing/EngineToneLoop"},
        {&S::EngineToneBrightLoop, "Racing/EngineToneBrightLoop"},
        {&S::tireSkidLoop, "Racing/TireSkidLoop"},
        {&S::surfaceIceLoop, "Racing/SurfaceIceLoop"},
        {&S::surfaceSandLoop, "Racing/SurfaceSandLoop"},
        {&S::surfaceMoonLoop, "Racing/SurfaceMoonLoop"},
        {&S::surfacePoisonLoop, "Racing/SurfacePoisonLoop"},
        {&S::surfaceMarsLoop, "Racing/SurfaceMarsLoop"},
        {&S::surfaceRingLoop, "Racing/SurfaceRingLoop"},
    };
    return slots;
}

void SFXController::Awake() {
    Singleton::Awake();
    // A duplicate leaves before the binding, so its own fields stay null.
    if (isDuplicate()) return;
    engine::GameObject& sources = gameObject().RequireChild("AudioSources");
    for (const SourceSlot& slot : SourceSlots()) {
        this->*slot.field = &RequireComponent<engine::AudioSource>(sources.RequireChild(slot.path));
    }
    // Must follow the loop, which sets RacingMusic. The level is saved here, before
    // LowerRacingMusic can change it.
    racingMusicVolume_ = RacingMusic->volume;
}

void SFXController::Restart(engine::AudioSource* s) {
    s->Stop();
    s->Play();
}

bool SFXController::LoopStart(engine::AudioSource* s) {
    if (s->isPlaying()) return false;
    s->Stop();  // rewinds to 0
    s->Play();
    return true;
}

void SFXController::PlayCountdownEffect() {
    // Stop rewinds to 0, so the offset is set after it and before Play; the other order would lose
    // the 0.2 s.
    Countdown->Stop();
    Countdown->SetTime(0.2f);
    Countdown->Play();
}

void SFXController::PlayCrashEffect(float modifier) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The draw lies in [0, 1), so the two sounds are about equally likely; exactly 0.5 picks
    // crash2.
    engine::AudioSource* crash = unit(Random()) > 0.5 ? crash1 : crash2;
    crash->volume = modifier;
    crash->Play();
}

void SFXController::StartEngineActiveLoop() {
    // While the active loop plays, the call ends here and leaves the idle loop untouched.
    if (EngineActiveLoop->isPlaying()) return;
    EngineIdleLoop->Stop();
    LoopStart(EngineActiveLoop);
}

// Forms a pair with StartBoostIdleLoop: each stops the other's loop before starting its own, so a
// switch does not leave both sounding.
void SFXController::StartBoostActiveLoop() {
    if (boostActiveLoop->isPlaying()) return;
    boostIdleLoop->Stop();
    LoopStart(boostActiveLoop);
}

void SFXController::StartBoostIdleLoop() {
    if (boostIdleLoop->isPlaying()) return;
    boostActiveLoop->Stop();
    LoopStart(boostIdleLoop);
}

void SFXController::StopDamagedLoop() {
    if (damagedLoop->isPlaying()) damagedLoop->Stop();
}

void SFXController::StartSpeedingLoop() {
    // LoopStart returns true only when it really started the source, so repeated calls during a
    // playing loop add nothing to the log.
    if (LoopStart(speedingLoop)) engine::Log::Info("hit");
}

void SFXController::StartMenuMusic() {
    Restart(MenuMusic);
    // The flag records the last request made through these two methods; it is not read back from
    // the source.
    isMenuMusicPlaying = true;
}

void SFXController::StopMenuMusic() {
    Stop(MenuMusic);
    isMenuMusicPlaying = false;
}

void SFXController::StartEngineToneLoops() {
    // The layers are checked separately: if one already plays, it runs on while the other starts
    // from 0.
    LoopStart(EngineToneLoop);
    LoopStart(EngineToneBrightLoop);
}

void SFXController::StopEngineToneLoops() {
    Stop(EngineToneLoop);
    Stop(EngineToneBrightLoop);
}

// Matches the whole id, case included: "ICE" finds its loop, while a track id such as "ICE3" gives
// nullptr.
engine::AudioSource* SFXController::SurfaceLoop(std::string_view planetId) const {
    const std::pair<std::string_view, engine::AudioSource*> surfaces[] = {
        {"ICE", surfaceIceLoop},       {"SAND", surfaceSandLoop}, {"MOON", surfaceMoonLoop},
        {"POISON", surfacePoisonLoop}, {"MARS", surfaceMarsLoop}, {"RING", surfaceRingLoop}};
    for (const auto& [id, source] : surfaces) {
        if (id == planetId) return source;
    }
    return nullptr;
}

void SFXController::StopSurfaceLoops() {
    // This list and the one in SurfaceLoop are written out by hand, so a new surface has to be
    // added to both as well as to SourceSlots.
    for (engine::AudioSource* s :
         {surfaceIceLoop, surfaceSandLoop, surfaceMoonLoop, surfacePoisonLoop, surfaceMarsLoop,
          surfaceRingLoop, tireSkidLoop}) {
        Stop(s);
    }
}

// A share of 0.5 gives 1.2 - 0.225 = 0.975. Both sources get the pitch because PlayCrashEffect
// picks between them only afterwards. The clamp covers the pitch alone; the volume takes the share
// as passed.
void SFXController::PlayImpactEffect(float impactShare) {
    // From 1.2 for a knock down to 0.75 for the hardest hit.
    crash1->pitch = crash2->pitch = 1.2f - 0.45f * std::clamp(impactShare, 0.0f, 1.0f);
    PlayCrashEffect(impactShare);
}

// Worked out from the saved level, not the current one, so calling it twice does not lower the
// music twice: 0.8 becomes 0.16 and stays there.
void SFXController::LowerRacingMusic() { RacingMusic->volume = 0.2f * racingMusicVolume_; }

void SFXController::RaiseRacingMusic() { RacingMusic->volume = racingMusicVolume_; }

// One generator serves the whole process, seeded from the clock on first use, so the order of
// crash sounds differs between runs.
std::mt19937& SFXController::Random() {
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace Controller
