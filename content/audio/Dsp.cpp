/*
 * Renders notes, noise bursts and struck tones into float buffers, and shapes whole buffers into
 * finished clips. A sample of a note passes from the oscillator through an optional low-pass to
 * the gain and envelope; a noise burst takes the same path with noise and a filter whose cutoff
 * can move. Sounds are added to what the buffer already holds, so they layer, and their sum may
 * exceed 1 until Normalize scales it. Oscillators, filters and envelopes carry state between
 * samples, so a sound makes its own and steps them once per sample.
 */
#include "content/audio/Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::audio::synth {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// Softens the corners of saw and square waves so that high notes do not alias.
float PolyBlep(float phase, float step) {
    // step is the phase covered by one sample, so only the samples next to the jump are bent. At
    // phase 0 the result is -1, which moves a saw from -1 to 0, halfway up its jump. With a step
    // of 0 neither branch runs, so nothing is divided by 0.
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        float t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

float Oscillate(Wave wave, float phase, float step) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Triangle:
            return 4 * std::abs(phase - 0.5f) - 1;
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, step);
        case Wave::Square: {
            float v = phase < 0.5f ? 1.0f : -1.0f;
            v += PolyBlep(phase, step);
            // The fall at half a cycle needs the opposite correction; shifting the phase by 0.5
            // puts that jump at 0, where PolyBlep expects it.
            v -= PolyBlep(std::fmod(phase + 0.5f, 1.0f), step);
            return v;
        }
    }
    return 0;
}

// Level 0..1 of a note, one sample at a time: a linear attack, an
// exponential decay while held, a linear release after `duration`.
class Envelope {
  public:
    // Times of 0 are special cases to avoid dividing by 0: no attack means full level from the
    // second sample, no decay means a steady factor of 1.
    Envelope(float attack, float decay, float duration, float release)
        : attackStep_(attack > 0 ? 1.0f / (attack * kRate) : 1.0f),
          decayStep_(decay > 0 ? std::exp(-1.0f / (decay * kRate)) : 1.0f),
          held_(SampleCount(duration)),
          releaseStep_(release > 0 ? 1.0f / (release * kRate) : 1.0f) {}

    float Next() {
        // Attack, decay and release are multiplied, so the decay goes on during the release. The
        // level is read before the steps below, so the first sample is 0.
        float level = rise_ * fall_ * (i_ < held_ ? 1.0f : std::max(0.0f, release_));
        rise_ = std::min(1.0f, rise_ + attackStep_);
        fall_ *= decayStep_;
        if (i_++ >= held_) release_ -= releaseStep_;
        return level;
    }

  private:
    float attackStep_, decayStep_;
    size_t held_;
    float releaseStep_;
    float rise_ = 0, fall_ = 1, release_ = 1;
    size_t i_ = 0;
};

// Sounds may run past the end of the buffer: without wrap the rest is dropped, with it index 230
// of a 100-sample buffer lands on 30.
void Add(Samples& out, size_t index, float value, bool wrap) {
    if (index < out.size()) {
        out[index] += value;
    } else if (wrap && !out.empty()) {
        out[index % out.size()] += value;
    }
}
}  // namespace

float Oscillator::Next(float hz) {
    float step = hz / kRate;
    float x = Oscillate(wave_, phase_, step);
    phase_ += step;
    // Keeping only the fraction stops a long sound from losing float precision. A new frequency
    // changes only the step, so the wave itself does not jump.
    phase_ -= std::floor(phase_);
    return x;
}

size_t SampleCount(float seconds) {
    // A negative time is raised to 0 first, as it would otherwise become a huge size_t.
    return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kRate));
}

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 maps the state to 0..2 before centring it on 0. The state cannot become 0,
    // where it would stick, because the constructor replaces a 0 seed and the shifts keep a
    // non-zero state non-zero.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

void Filter::Set(float cutoffHz, float resonance) {
    // Only the coefficients change here, not the running state, so the cutoff can move in
    // mid-sound. The upper clamp, 19845 Hz, stays below half the sample rate, where tan has its
    // pole.
    float g = std::tan(kPi * std::clamp(cutoffHz, 10.0f, kRate * 0.45f) / kRate);
    // Damping runs from 2 down to 0.05; it stays above 0 so that ringing dies away.
    k_ = 2.0f - 1.95f * std::clamp(resonance, 0.0f, 1.0f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Filter::Out Filter::Process(float x) {
    // v1 is the band output and v2 the low one; the high output is what they leave of the input.
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

void Play(Samples& out, float start, const Voice& v, bool wrap) {
    size_t first = SampleCount(start), count = SampleCount(v.duration + v.release);
    Filter filter;
    // A filter that was never set outputs 0 for low, so the loop below must bypass it on this same
    // test.
    if (v.cutoff > 0) filter.Set(v.cutoff);
    Oscillator osc(v.wave);
    Envelope envelope(v.attack, v.decay, v.duration, v.release);
    // The glide multiplies the frequency by the same step every sample.
    size_t glideSamples = v.endFrequency > 0 ? SampleCount(v.glide) : 0;
    // From 200 to 800 Hz over 0.8 s, each of 35280 samples multiplies f by 4^(1/35280); afterwards
    // f holds its value.
    float glideStep = glideSamples ? std::pow(v.endFrequency / v.frequency,
                                              1.0f / static_cast<float>(glideSamples))
                                   : 1;
    float f = v.frequency;
    for (size_t i = 0; i < count; ++i) {
        if (i < glideSamples) f *= glideStep;
        float hz = f;
        if (v.vibratoDepth > 0) {
            // Applied to a copy of f, so the wobble does not build up in the glide.
            hz *= 1 + v.vibratoDepth *
                          std::sin(2 * kPi * v.vibratoRate * static_cast<float>(i) / kRate);
        }
        float x = osc.Next(hz);
        if (v.cutoff > 0) x = filter.Process(x).low;
        Add(out, first + i, x * v.gain * envelope.Next(), wrap);
    }
}

void Play(Samples& out, float start, const NoiseHit& n, bool wrap) {
    size_t first = SampleCount(start), count = SampleCount(n.duration + n.release);
    Noise noise(n.seed);
    Filter filter;
    Envelope envelope(n.attack, n.decay, n.duration, n.release);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Moving the cutoff every 32 samples is smooth enough and much cheaper.
        if (i % 32 == 0) {
            float cutoff = n.cutoff;
            // The sweep is exponential: 300 to 3000 Hz passes about 949 Hz halfway. min holds the
            // end cutoff through the release.
            if (n.endCutoff > 0)
                cutoff *= std::pow(n.endCutoff / n.cutoff, std::min(1.0f, t / n.duration));
            filter.Set(cutoff, n.resonance);
        }
        Filter::Out f = filter.Process(noise.Next());
        float x = n.pass == Pass::Low ? f.low : n.pass == Pass::Band ? f.band : f.high;
        Add(out, first + i, x * n.gain * envelope.Next(), wrap);
    }
}

void PlaySequence(Samples& out, float start, float gap, std::initializer_list<float> notes,
                  Voice v) {
    float t = start;
    for (float note : notes) {
        // v is a copy, so the caller's frequency is ignored and left alone. Notes longer than the
        // gap overlap.
        v.frequency = MidiToHz(note);
        Play(out, t, v);
        t += gap;
    }
}

void Strike(Samples& out, float start, float frequency, float decay, float gain,
            const std::vector<float>& partials, bool wrap) {
    for (size_t k = 0; k < partials.size(); ++k) {
        // Higher partials are quieter and die sooner, as in a real bell.
        float weight = 1.0f / static_cast<float>(k + 1);
        // The note is held for 4 decay times, when the first partial has fallen to e^-4, about 2%.
        Play(out, start,
             Voice{.frequency = frequency * partials[k],
                   .duration = decay * 4,
                   .attack = 0.001f,
                   .release = 0.02f,
                   .decay = decay * weight,
                   .gain = gain * weight},
             wrap);
    }
}

void MakeSeamless(Samples& s, size_t fade) {
    if (fade == 0 || s.size() <= fade) return;
    // s[n] is what would have followed the last kept sample. At i = 0 the weight is 0, so s[0]
    // becomes s[n] and the wave carries on across the join.
    size_t n = s.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        // Equal power keeps noise as loud through the join as around it.
        s[i] = s[i] * std::sqrt(w) + s[n + i] * std::sqrt(1 - w);
    }
    s.resize(n);
}

void Normalize(Samples& s, float peak) {
    if (s.empty()) return;
    double sum = 0;
    for (float x : s) sum += x;
    auto mean = static_cast<float>(sum / static_cast<double>(s.size()));
    float loudest = 0;
    for (float& x : s) {
        // The mean goes first, since removing it changes the loudest value.
        x -= mean;
        loudest = std::max(loudest, std::abs(x));
    }
    // A silent buffer would otherwise be divided by 0.
    if (loudest <= 0) return;
    for (float& x : s) x *= peak / loudest;
}

void LoopEcho(Samples& s, float delaySeconds, float feedback, float mix) {
    size_t delay = SampleCount(delaySeconds);
    if (delay == 0 || delay >= s.size()) return;
    // Two passes round the loop let the echoes of the end reach the start.
    Samples wet(s.size(), 0.0f);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < s.size(); ++i) {
            // With 10 samples and a delay of 3, index 1 reads index 8. In the first pass wet is
            // still 0 there; the second finds the echo the first one left.
            size_t from = i >= delay ? i - delay : i + s.size() - delay;
            wet[i] = (s[from] + wet[from]) * feedback;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
}

std::vector<int16_t> ToPcm16(const Samples& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The clamp keeps the value within int16_t; full scale is 32767 either way.
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

}  // namespace content::audio::synth
