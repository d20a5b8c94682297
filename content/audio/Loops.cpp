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

// A squeal whose level wobbles and whose note drifts a little.
struct SquealShape {
    Wave wave;
    float hz;
    float wobbleHz, wobble;  // level: 1 - wobble .. 1
    float driftHz, drift;    // share of the note
    float gain;
};

void Squeal(Samples& out, const SquealShape& s) {
    Oscillator squeal(s.wave);
    Fill(out, [&](float t) {
        float level = 1 - s.wobble + s.wobble * std::sin(kTau * s.wobbleHz * t);
        return s.gain * squeal.Next(s.hz * (1 + s.drift * std::sin(kTau * s.driftHz * t))) * level;
    });
}

// An engine's note at `hz` firings a second, built from its harmonics:
// `harmonics` of them falling off by 1/k^`tilt`, each firing a soft pulse,
// a lope at half the rate and, for a working engine, a rasp of exhaust
// noise on each firing. The mixer's pitch follows the speed, so this is the
// note at pitch 1 (a loop of whole cycles).
void EngineNote(Samples& out, float hz, int harmonics, float tilt, float cutoff, float rasp,
                uint32_t seed) {
    Noise noise(seed);
    Filter tone, exhaust;
    tone.Set(cutoff, 0.2f);
    exhaust.Set(1800, 0.3f);
    Fill(out, [&](float t) {
        float x = 0;
        for (int k = 1; k <= harmonics; ++k) {
            // A fixed phase per harmonic keeps the wave from one sharp spike.
            x += std::sin(kTau * hz * static_cast<float>(k) * t + 0.7f * static_cast<float>(k)) /
                 std::pow(static_cast<float>(k), tilt);
        }
        float firing = std::fmod(hz * t, 1.0f);
        float pulse = std::exp(-6 * firing);
        float lope = 0.85f + 0.15f * std::sin(kTau * hz * 0.5f * t);
        float crackle = rasp * exhaust.Process(noise.Next()).band * pulse;
        return tone.Process(x * (0.6f + 0.4f * pulse) * lope + crackle).low;
    });
}

const std::vector<Recipe> kLoops = {
    {"Racing/EngineActiveLoop", 2, ClipKind::Loop, 0.6f,
     [](Samples& o) { Engine(o, 55, 1300, 0.12f, 0, 41); }},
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
         Squeal(o, {.wave = Wave::Sine,
                    .hz = 2200,
                    .wobbleHz = 3,
                    .wobble = 0.25f,
                    .driftHz = 7,
                    .drift = 0.01f,
                    .gain = 0.3f});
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
    {"Racing/EngineToneLoop", 2, ClipKind::Loop, 0.55f,
     [](Samples& o) { EngineNote(o, 70, 6, 1.3f, 800, 0, 60); }},
    {"Racing/EngineToneBrightLoop", 2, ClipKind::Loop, 0.5f,
     [](Samples& o) { EngineNote(o, 70, 22, 0.75f, 4200, 0.8f, 61); }},
    {"Racing/TireSkidLoop", 2, ClipKind::Loop, 0.45f,
     [](Samples& o) {
         // Rubber chatters as it slides: a lower, rougher squeal than the brakes'.
         Squeal(o, {.wave = Wave::Triangle,
                    .hz = 1450,
                    .wobbleHz = 17,
                    .wobble = 0.3f,
                    .driftHz = 5,
                    .drift = 0.02f,
                    .gain = 0.25f});
         Wind(o, 2600, 0.1f, 2, 0.6f, 0.2f, 62);
     }},
    // Each planet's ground under the tires.
    {"Racing/SurfaceIceLoop", 2, ClipKind::Loop, 0.4f,
     [](Samples& o) {
         Grains(o, 140, 5500, 0.7f, 63);  // crunching crust
         Wind(o, 4200, 0.2f, 1, 0.3f, 0.3f, 64);
     }},
    {"Racing/SurfaceSandLoop", 2, ClipKind::Loop, 0.4f,
     [](Samples& o) {
         Grains(o, 260, 2600, 0.35f, 65);  // a soft hiss of grains
         Rumble(o, 320, 5, 0.2f, 66);
     }},
    {"Racing/SurfaceMoonLoop", 2, ClipKind::Loop, 0.4f,
     [](Samples& o) {
         Rumble(o, 170, 6, 0.6f, 67);  // dull, dusty thumps
         Grains(o, 20, 700, 0.8f, 68);
     }},
    {"Racing/SurfacePoisonLoop", 2, ClipKind::Loop, 0.4f,
     [](Samples& o) {
         Wind(o, 380, 0.6f, 4, 0.85f, 0.6f, 69);  // squelch
         Grains(o, 35, 900, 0.5f, 70);
     }},
    {"Racing/SurfaceMarsLoop", 2, ClipKind::Loop, 0.45f,
     [](Samples& o) {
         Grains(o, 110, 1900, 1.0f, 71);  // gravel
         Rumble(o, 260, 10, 0.3f, 72);
     }},
    {"Racing/SurfaceRingLoop", 2, ClipKind::Loop, 0.4f,
     [](Samples& o) {
         Oscillator hum(Wave::Sine), overtone(Wave::Sine);
         Fill(o, [&](float t) {  // metal plates: a ringing hum with the plates' beat
             float beat = 0.75f + 0.25f * std::sin(kTau * 8 * t);
             return (0.2f * hum.Next(320) + 0.08f * overtone.Next(962)) * beat;
         });
         Rumble(o, 300, 8, 0.3f, 73);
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
