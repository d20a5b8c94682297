#pragma once

#include <random>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/audio/AudioSource.h"

namespace Controller {

// The game's one sound service, on "SFXController": one audio source per
// sound, found under its child "AudioSources" by group and name (for example
// "AudioSources/Racing/BoostActiveLoop"). Every scene plays sounds through it.
class SFXController : public Singleton<SFXController> {
  public:
    static constexpr const char* kTypeName = "SFXController";
    explicit SFXController(bool dontDestroyOnLoad = true) : Singleton(dontDestroyOnLoad) {}

    // Interface.
    engine::AudioSource *MainButton = nullptr, *LightButton = nullptr, *Cancel = nullptr,
                        *CloseUI = nullptr, *Invalid = nullptr, *MuteMusic = nullptr,
                        *UnmuteMusic = nullptr, *NotificationAlert = nullptr, *Typing = nullptr,
                        *ChallengerLoaded = nullptr;
    // Garage and map.
    engine::AudioSource *Purchase = nullptr, *Sell = nullptr, *SelectBodyMaterial = nullptr,
                        *Travel = nullptr, *Garage = nullptr, *UpgradeBody = nullptr,
                        *UpgradeEngine = nullptr, *UpgradeTires = nullptr,
                        *UpgradeAfterburner = nullptr;
    // Ambience and music.
    engine::AudioSource *Blizzard = nullptr, *SandStorm = nullptr;
    engine::AudioSource *MenuMusic = nullptr, *RacingMusic = nullptr;
    // Race one-shots.
    engine::AudioSource *Countdown = nullptr, *Win = nullptr, *Loss = nullptr, *Explosion = nullptr,
                        *ChallengerExplosion = nullptr, *boostOn = nullptr, *boostStart = nullptr,
                        *boostOff = nullptr, *crash1 = nullptr, *crash2 = nullptr, *jump = nullptr,
                        *land = nullptr, *boostPickup = nullptr;
    // Race loops.
    engine::AudioSource *EngineActiveLoop = nullptr, *EngineIdleLoop = nullptr,
                        *boostActiveLoop = nullptr, *boostIdleLoop = nullptr,
                        *brakingLoop = nullptr, *damagedLoop = nullptr, *tireLoop = nullptr,
                        *speedingFastLoop = nullptr, *speedingLoop = nullptr,
                        *tireParticleLoop = nullptr, *slidingLoop = nullptr;
    // The engine's tone, a dark and a bright layer whose pitch follows the
    // speed; the squeal of tires losing grip; the roll of each planet's
    // surface (ice, sand, dust, slime, gravel, the ring's plates).
    engine::AudioSource *EngineToneLoop = nullptr, *EngineToneBrightLoop = nullptr,
                        *tireSkidLoop = nullptr;
    engine::AudioSource *surfaceIceLoop = nullptr, *surfaceSandLoop = nullptr,
                        *surfaceMoonLoop = nullptr, *surfacePoisonLoop = nullptr,
                        *surfaceMarsLoop = nullptr, *surfaceRingLoop = nullptr;

    bool isMenuMusicPlaying = false;

    // Finds every source under "AudioSources"; a missing one is a fault of
    // the scene data.
    void Awake() override;

    void PlayMainButtonPressEffect() { Play(MainButton); }
    void PlayLightButtonPressEffect() { Play(LightButton); }
    void PlayCancelEffect() { Play(Cancel); }
    void PlayCloseUIEffect() { Play(CloseUI); }
    void PlayInvalidEffect() { Play(Invalid); }
    void PlayMuteMusicEffect() { Play(MuteMusic); }
    void PlayUnmuteMusicEffect() { Play(UnmuteMusic); }
    void PlayNotificationAlertEffect() { Play(NotificationAlert); }
    void PlayTypingEffect() { Play(Typing); }
    void PlayChallengerLoadedEffect() { Play(ChallengerLoaded); }
    void PlayPurchaseEffect() { Play(Purchase); }
    void PlaySellEffect() { Play(Sell); }
    void PlaySelectBodyMaterialEffect() { Play(SelectBodyMaterial); }
    void PlayTravelEffect() { Play(Travel); }
    void PlayGarageEffect() { Play(Garage); }
    void PlayUpgradeBodyEffect() { Play(UpgradeBody); }
    void PlayUpgradeEngineEffect() { Play(UpgradeEngine); }
    void PlayUpgradeTiresEffect() { Play(UpgradeTires); }
    void PlayUpgradeAfterburnerEffect() { Play(UpgradeAfterburner); }
    // The countdown clip starts 0.2 s in, so its beeps land on the digits.
    void PlayCountdownEffect();
    void PlayWinEffect() { Play(Win); }
    void PlayLossEffect() { Play(Loss); }
    void PlayExplosionEffect() { Play(Explosion); }
    void PlayChallengerExplosionEffect() { Play(ChallengerExplosion); }
    void PlayBoostOnEffect() { Play(boostOn); }
    void PlayBoostStartEffect() { Play(boostStart); }
    void PlayBoostOffEffect() { Play(boostOff); }
    void PlayBoostPickupEffect() { Play(boostPickup); }
    void PlayJumpEffect() { Play(jump); }
    void PlayLandEffect() { Restart(land); }
    // One of the two crash sounds at volume `modifier`; the volume stays.
    void PlayCrashEffect(float modifier);

    void StartEngineActiveLoop();
    void StopEngineActiveLoop() { Stop(EngineActiveLoop); }
    void StartBoostActiveLoop();
    void StartBoostIdleLoop();
    void StopBoostActiveLoop() { Stop(boostActiveLoop); }
    void StopBoostIdleLoop() { Stop(boostIdleLoop); }
    void StopBrakingLoop() { Stop(brakingLoop); }
    void StartDamagedLoop() { LoopStart(damagedLoop); }
    void StopDamagedLoop();
    void StartTireLoop() { LoopStart(tireLoop); }
    void StopTireLoop() { Stop(tireLoop); }
    void StartSpeedingFastLoop() { LoopStart(speedingFastLoop); }
    void StopSpeedingFastLoop() { Stop(speedingFastLoop); }
    void StartSpeedingLoop();
    void StopSpeedingLoop() { Stop(speedingLoop); }
    void StartTireParticleLoop() { LoopStart(tireParticleLoop); }
    void StopTireParticleLoop() { Stop(tireParticleLoop); }
    void StartSlidingLoop() { LoopStart(slidingLoop); }
    void StopSlidingLoop() { Stop(slidingLoop); }
    void StartBlizzardLoopEffect() { Restart(Blizzard); }
    void StopBlizzardLoopEffect() { Stop(Blizzard); }
    void StartSandStormLoopEffect() { Restart(SandStorm); }
    void StopSandStormLoopEffect() { Stop(SandStorm); }
    void StartMenuMusic();
    void StopMenuMusic();

    // The engine's tone starts with the race's engine loop and stops with it.
    void StartEngineToneLoops();
    void StopEngineToneLoops();
    // The rolling sound of a planet's ground, by planet id; nullptr for an
    // id outside the six.
    engine::AudioSource* SurfaceLoop(std::string_view planetId) const;
    // Every planet's surface loop and the tire squeal.
    void StopSurfaceLoops();
    // A crash at `impactShare` (0..1) of full strength: as loud as its share
    // (`PlayCrashEffect`), and lower in pitch the harder the hit.
    void PlayImpactEffect(float impactShare);
    // The result screen is quiet: the racing music drops to a fifth of its
    // level until the next race is set up, which raises it back.
    void LowerRacingMusic();
    void RaiseRacingMusic();
    void StartRacingMusic() { Restart(RacingMusic); }
    void StopRacingMusic() { Stop(RacingMusic); }

    // Where each field's source sits under "AudioSources", group/name.
    struct SourceSlot {
        engine::AudioSource* SFXController::*field;
        const char* path;
    };
    static const std::vector<SourceSlot>& SourceSlots();

  private:
    // Start from the beginning, restarting a source that plays.
    static void Play(engine::AudioSource* s) { s->Play(); }
    // Rewind and play, even when it plays.
    static void Restart(engine::AudioSource* s);
    // Nothing when it plays; else rewind to 0 and play. True when it started.
    static bool LoopStart(engine::AudioSource* s);
    static void Stop(engine::AudioSource* s) { s->Stop(); }

    static std::mt19937& Random();

    float racingMusicVolume_ = 1;  // its level as the scene set it
};

}  // namespace Controller
