#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Small sound-making kit for the clip synthesiser: oscillators, noise,
// filters and note voices written into float buffers at 44.1 kHz.
namespace content::audio::synth {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

size_t SampleCount(float seconds);
// Equal temperament, A4 (69) = 440 Hz.
float MidiToHz(float note);

// Deterministic white noise in [-1, 1]; the same seed makes the same sound.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();
    // Uniform in [0, 1).
    float Uniform() { return Next() * 0.5f + 0.5f; }

  private:
    uint32_t state_;
};

// State-variable filter (topology-preserving form, stable at any cutoff).
class Filter {
  public:
    struct Out {
        float low, band, high;
    };
    // `resonance` 0..1; near 1 it rings.
    void Set(float cutoffHz, float resonance = 0);
    Out Process(float x);

  private:
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 2;
    float ic1_ = 0, ic2_ = 0;
};

enum class Wave { Sine, Triangle, Saw, Square };
enum class Pass { Low, Band, High };

// A running waveform whose frequency may change every sample.
class Oscillator {
  public:
    explicit Oscillator(Wave wave) : wave_(wave) {}
    float Next(float hz);

  private:
    Wave wave_;
    float phase_ = 0;  // cycles, 0..1
};

// A pitched note.
struct Voice {
    Wave wave = Wave::Sine;
    float frequency = 440;   // Hz at the start
    float endFrequency = 0;  // Hz reached after `glide`; 0: no glide
    float glide = 0;         // seconds of the (exponential) glide
    float duration = 0.2f;   // seconds held before the release
    float attack = 0.005f;   // seconds
    float release = 0.05f;   // seconds
    float decay = 0;         // seconds per 1/e fall while held; 0: steady
    float gain = 0.5f;
    float cutoff = 0;        // Hz of a low-pass; 0: none
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // fraction of the frequency
};

// A burst of filtered noise.
struct NoiseHit {
    float duration = 0.2f, attack = 0.002f, release = 0.05f, decay = 0, gain = 0.5f;
    float cutoff = 1000;  // Hz at the start
    float endCutoff = 0;  // Hz at the end of the duration; 0: fixed
    float resonance = 0;
    Pass pass = Pass::Low;
    uint32_t seed = 1;
};

// Adds the sound at `start` seconds. With `wrap`, what runs past the end
// comes back in at the start, so a loop joins without a seam.
void Play(Samples& out, float start, const Voice& v, bool wrap = false);
void Play(Samples& out, float start, const NoiseHit& n, bool wrap = false);
// Notes one after another, each `gap` seconds after the last, as `v` plays them.
void PlaySequence(Samples& out, float start, float gap, std::initializer_list<float> notes,
                  Voice v);
// A struck metal or glass: inharmonic partials of `frequency`.
void Strike(Samples& out, float start, float frequency, float decay, float gain,
            const std::vector<float>& partials, bool wrap = false);

// Partials of a bell and of a struck steel panel, as multiples of the note.
inline const std::vector<float> kBellPartials{1, 2.76f, 5.4f, 8.93f};
inline const std::vector<float> kMetalPartials{1, 2.38f, 3.79f, 5.94f};

// Turns a buffer rendered `fade` samples longer than the loop into a loop
// whose end runs into its start without a click.
void MakeSeamless(Samples& s, size_t fade);
// Removes any constant offset, then scales so that the loudest sample is `peak`.
void Normalize(Samples& s, float peak);
// Feedback echo that wraps around, for loops.
void LoopEcho(Samples& s, float delaySeconds, float feedback, float mix);

std::vector<int16_t> ToPcm16(const Samples& s);

}  // namespace content::audio::synth
