// Sounds that loop while something lasts: the cart's engine, tires and
// afterburner, the wind of speed, and the planets' ambience.
#include <cmath>
#include <numbers>

#include "content/audio/Recipes.h"

namespace content::audio::synth {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

template <class F>
void Fill(Samples& out, F sample) {
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += sample(static_cast<float>(i) / static_cast<float>(kSampleRate));
    }
}

// A combustion engine at `hz` firings a second; the mixer's pitch follows
// the cart's speed, so this is the sound at pitch 1.
void Engine(Samples& out, float hz, float cutoff, float roughness, float throbHz, uint32_t seed) {
    Oscillator body(Wave::Saw), firing(Wave::Square);
    Noise noise(seed);
    Filter tone, grit;
    tone.Set(cutoff, 0.25f);
    grit.Set(260);
    Fill(out, [&](float t) {
        float pulse = 0.5f + 0.5f * std::sin(kTau * hz * 0.5f * t);
        float throb = 1 - 0.25f * (0.5f + 0.5f * std::sin(kTau * throbHz * t));
        float x = 0.55f * body.Next(hz) + 0.25f * firing.Next(hz * 2) +
                  roughness * grit.Process(noise.Next()).low * 4 * pulse;
        return tone.Process(x).low * throb;
    });
}

// Air rushing past: band-passed noise whose centre and level drift.
void Wind(Samples& out, float centre, float spread, float rate, float resonance, float gust,
          uint32_t seed) {
    Noise noise(seed);
    Filter band;
    size_t i = 0;
    Fill(out, [&](float t) {
        if (i++ % 32 == 0) {
            float drift =
                0.6f * std::sin(kTau * rate * t) + 0.4f * std::sin(kTau * rate * 1.5f * t + 1);
            band.Set(centre * (1 + spread * drift), resonance);
        }
        float level = 1 - gust * (0.5f + 0.5f * std::sin(kTau * rate * 0.5f * t + 2));
        return band.Process(noise.Next()).band * level;
    });
}

// Rolling on a surface: low rumble with the beat of the tread.
void Rumble(Samples& out, float cutoff, float treadHz, float depth, uint32_t seed) {
    Noise noise(seed);
    Filter low;
    low.Set(cutoff, 0.3f);
    Fill(out, [&](float t) {
        float tread = 1 - depth * (0.5f + 0.5f * std::sin(kTau * treadHz * t));
        return low.Process(noise.Next()).low * tread;
    });
}

// Many tiny hits at random moments: gravel, sand, sputtering.
void Grains(Samples& out, float perSecond, float cutoff, float gain, uint32_t seed) {
    Noise pick(seed);
    float seconds = static_cast<float>(out.size()) / kSampleRate;
    int count = static_cast<int>(perSecond * seconds);
    for (int i = 0; i < count; ++i) {
        Play(out, pick.Uniform() * seconds,
             NoiseHit{.duration = 0.003f,
                      .release = 0.012f,
                      .gain = gain * (0.4f + 0.6f * pick.Uniform()),
                      .cutoff = cutoff * (0.7f + 0.6f * pick.Uniform()),
                      .resonance = 0.4f,
                      .pass = Pass::Band,
                      .seed = seed + static_cast<uint32_t>(i)});
    }
}

const std::vector<Recipe> kLoops = {
    {"Racing/EngineActiveLoop", 2, ClipKind::Loop, 0.6f,
     [](Samples& o) { Engine(o, 55, 1300, 0.35f, 0, 41); }},
    {"Racing/EngineIdleLoop", 2, ClipKind::Loop, 0.5f,
     [](Samples& o) { Engine(o, 38, 520, 0.2f, 2, 42); }},
    {"Racing/BoostActiveLoop", 2, ClipKind::Loop, 0.65f,
     [](Samples& o) {
         Wind(o, 700, 0.3f, 3, 0.1f, 0.3f, 43);
         Engine(o, 45, 260, 0.6f, 6, 44);
     }},
    {"Racing/BoostIdleLoop", 2, ClipKind::Loop, 0.35f,
     [](Samples& o) { Wind(o, 3000, 0.15f, 2, 0.2f, 0.3f, 45); }},
    {"Racing/BrakingLoop", 2, ClipKind::Loop, 0.45f,
     [](Samples& o) {
         Oscillator squeal(Wave::Sine);
         Fill(o, [&](float t) {
             float wobble = 0.75f + 0.25f * std::sin(kTau * 3 * t);
             return 0.3f * squeal.Next(2200 * (1 + 0.01f * std::sin(kTau * 7 * t))) * wobble;
         });
         Wind(o, 2200, 0.05f, 1.5f, 0.85f, 0.3f, 46);
     }},
    {"Racing/DamagedLoop", 2, ClipKind::Loop, 0.5f,
     [](Samples& o) {
         Grains(o, 14, 700, 1.0f, 47);
         Wind(o, 5000, 0.2f, 1, 0.1f, 0.5f, 48);
     }},
    {"Racing/TireLoop", 2, ClipKind::Loop, 0.5f, [](Samples& o) { Rumble(o, 240, 12, 0.3f, 49); }},
    {"Racing/SpeedingLoop", 2, ClipKind::Loop, 0.45f,
     [](Samples& o) { Wind(o, 900, 0.35f, 0.5f, 0.3f, 0.4f, 50); }},
    {"Racing/SpeedingFastLoop", 2, ClipKind::Loop, 0.5f,
     [](Samples& o) {
         Wind(o, 1800, 0.4f, 1.5f, 0.5f, 0.3f, 51);
         Wind(o, 700, 0.3f, 1, 0.1f, 0.2f, 52);
     }},
    {"Racing/TireParticleLoop", 2, ClipKind::Loop, 0.45f,
     [](Samples& o) {
         Grains(o, 90, 3000, 0.6f, 53);
         Rumble(o, 400, 9, 0.2f, 54);
     }},
    {"Racing/SlidingLoop", 2, ClipKind::Loop, 0.5f,
     [](Samples& o) {
         Noise noise(55);
         Filter band;
         band.Set(1200, 0.6f);
         Fill(o, [&](float t) {
             float rasp = 0.6f + 0.4f * std::sin(kTau * 23.5f * t) * std::sin(kTau * 1.5f * t);
             return band.Process(noise.Next()).band * rasp;
         });
     }},
    {"Ambience/Blizzard", 8, ClipKind::Loop, 0.45f,
     [](Samples& o) {
         Wind(o, 1300, 0.5f, 0.25f, 0.4f, 0.6f, 56);
         Wind(o, 2600, 0.3f, 0.375f, 0.85f, 0.7f, 57);
     }},
    {"Ambience/SandStorm", 8, ClipKind::Loop, 0.45f,
     [](Samples& o) {
         Wind(o, 500, 0.5f, 0.25f, 0.2f, 0.5f, 58);
         Grains(o, 60, 4500, 0.25f, 59);
     }},
};
}  // namespace

const std::vector<Recipe>& LoopRecipes() { return kLoops; }

}  // namespace content::audio::synth
