// The two music loops: a calm one for the menus and a driving one for the
// race. Every note is written with wrap-around, so each loops seamlessly.
#include <array>
#include <map>
#include <tuple>

#include "content/audio/Recipes.h"

namespace content::audio::synth {

namespace {
// A triad built up from its root. The flag moves just the middle note: {57, true} gives 57, 60,
// 64, while {60, false} gives 60, 64, 67.
struct Chord {
    float root;  // midi
    bool isMinor;
    std::array<float, 3> Notes() const { return {root, root + (isMinor ? 3.0f : 4.0f), root + 7}; }
};

// Writes a song's notes into a loop. Songs repeat their notes, so each
// distinct note or drum hit is rendered once and mixed in wherever it falls;
// the drums are one sample each, as on a drum machine.
class Tune {
  public:
    // Keeps a reference, so the buffer must outlive the Tune and must already have its full
    // length: Mix takes positions modulo its size, which cannot be zero. At 96 beats a minute a
    // beat is 0.625 s, at 128 it is 0.46875 s.
    Tune(Samples& out, float bpm) : out_(out), beat_(60.0f / bpm) {}

    float beat() const { return beat_; }

    // The cache knows an instrument by its address, not its settings. Pass long-lived constants
    // such as kPad: a temporary could reuse the address of an earlier voice and be given that
    // voice's samples.
    void Note(float atBeat, float beats, float midi, const Voice& instrument) {
        Mix(Rendered({&instrument, beats, midi},
                     [&] {
                         Voice v = instrument;
                         v.frequency = MidiToHz(midi);
                         // Beats become seconds here, so a 4-beat pad at 96 beats a minute is held
                         // for 2.5 s; its release comes on top of that.
                         v.duration = beats * beat_;
                         return v;
                     }()),
            atBeat);
    }
    void Kick(float atBeat, float gain) {
        // Static so that its address stays the same from call to call, since that address is the
        // cache key. The gain stays at 1 here and is applied when mixing, which lets one rendering
        // serve hits of different loudness.
        static const Voice kick{.frequency = 150,
                                .endFrequency = 45,
                                .glide = 0.08f,
                                .duration = 0.12f,
                                .attack = 0.001f,
                                .release = 0.1f,
                                .decay = 0.12f,
                                .gain = 1};
        // A drum has no pitch or length in beats, so both are zero in the key and the address
        // alone tells the drums apart.
        Mix(Rendered({&kick, 0, 0}, kick), atBeat, gain);
    }
    void Snare(float atBeat, float gain) {
        static const NoiseHit noise{.duration = 0.08f,
                                    .attack = 0.001f,
                                    .release = 0.08f,
                                    .decay = 0.07f,
                                    .gain = 1,
                                    .cutoff = 1900,
                                    .resonance = 0.2f,
                                    .pass = Pass::Band,
                                    .seed = 7};
        static const Voice body{.frequency = 190,
                                .duration = 0.04f,
                                .attack = 0.001f,
                                .release = 0.04f,
                                .decay = 0.03f,
                                .gain = 0.5f};
        // The noise and the tone under it have separate keys, and both layers are scaled by the
        // same gain, so their balance holds at any loudness.
        Mix(Rendered({&noise, 0, 0}, noise), atBeat, gain);
        Mix(Rendered({&body, 0, 0}, body), atBeat, gain);
    }
    void Hat(float atBeat, float gain) {
        static const NoiseHit hat{.duration = 0.015f,
                                  .attack = 0.0005f,
                                  .release = 0.03f,
                                  .gain = 1,
                                  .cutoff = 7500,
                                  .pass = Pass::High,
                                  .seed = 9};
        Mix(Rendered({&hat, 0, 0}, hat), atBeat, gain);
    }

  private:
    using Key = std::tuple<const void*, float, float>;

    // Returns a reference into the map, which stays valid when later sounds are added because
    // std::map does not move its elements.
    template <class Sound>
    const Samples& Rendered(Key key, const Sound& sound) {
        // Indexing creates an empty entry for a new key, and empty is what marks a sound as not
        // rendered yet.
        Samples& s = rendered_[key];
        if (s.empty()) {
            // The buffer must hold the release as well as the held part: the kick needs 0.12 + 0.1
            // = 0.22 s.
            s.assign(SampleCount(sound.duration + sound.release), 0.0f);
            Play(s, 0, sound);
        }
        return s;
    }
    // Wraps round the end, so that a loop joins without a seam.
    void Mix(const Samples& sound, float atBeat, float gain = 1) {
        // The start is wrapped as well as the tail. In the 30 s menu loop the last pad starts at
        // beat 44, or 27.5 s, and lasts 2.5 + 0.7 s, so its final 0.7 s lands on the opening of
        // the loop.
        size_t at = SampleCount(atBeat * beat_) % out_.size();
        for (size_t i = 0; i < sound.size(); ++i) {
            out_[at] += sound[i] * gain;
            if (++at == out_.size()) at = 0;
        }
    }

    Samples& out_;
    float beat_;  // seconds
    // Lives as long as one Tune. The keys hold lengths in beats, which is enough because the tempo
    // is fixed for that time.
    std::map<Key, Samples> rendered_;
};

// The instruments from here on leave out frequency and duration, because Note fills them in on its
// own copy.
const Voice kPad{
    .wave = Wave::Saw, .attack = 0.35f, .release = 0.7f, .gain = 0.07f, .cutoff = 1100};
const Voice kPluck{
    .wave = Wave::Triangle, .attack = 0.003f, .release = 0.1f, .decay = 0.22f, .gain = 0.2f};
const Voice kBass{.wave = Wave::Saw,
                  .attack = 0.005f,
                  .release = 0.06f,
                  .decay = 0.45f,
                  .gain = 0.3f,
                  .cutoff = 480};
const Voice kSoftLead{.wave = Wave::Triangle,
                      .attack = 0.03f,
                      .release = 0.2f,
                      .gain = 0.22f,
                      .vibratoRate = 5,
                      .vibratoDepth = 0.004f};
const Voice kRaceLead{.wave = Wave::Square,
                      .attack = 0.004f,
                      .release = 0.05f,
                      .decay = 0.3f,
                      .gain = 0.12f,
                      .cutoff = 2600};
// Doubles the riff an octave up in the last round.
const Voice kRaceLeadHigh{.wave = Wave::Square,
                          .attack = 0.004f,
                          .release = 0.05f,
                          .decay = 0.3f,
                          .gain = 0.05f,
                          .cutoff = 2000};

// One melody note; its beat counts from the start of the 16-beat round, not of the song.
struct Step {
    float beat, beats, midi;
};

// 96 beats a minute, twelve bars of I-V-vi-IV in C; the tune comes in on
// the second round and ends differently on the third.
void MenuMusic(Samples& out) {
    Tune tune(out, 96);
    const std::array<Chord, 4> chords{{{60, false}, {55, false}, {57, true}, {53, false}}};
    const std::array<Step, 17> phrase{{{0, 1, 76},
                                       {1, 1, 79},
                                       {2, 0.5f, 81},
                                       {2.5f, 0.5f, 79},
                                       {3, 1, 76},
                                       {4, 1.5f, 74},
                                       {5.5f, 0.5f, 76},
                                       {6, 1, 74},
                                       {7, 1, 71},
                                       {8, 1, 72},
                                       {9, 1, 76},
                                       {10, 1.5f, 81},
                                       {11.5f, 0.5f, 79},
                                       {12, 1, 81},
                                       {13, 1, 79},
                                       {14, 1, 77},
                                       {15, 1, 76}}};
    // Takes the place of the phrase's last four notes and holds its final note for two beats, so
    // it too ends exactly on beat 16.
    const std::array<Step, 3> ending{{{12, 1, 81}, {13, 1, 84}, {14, 2, 79}}};
    // Indices into the chord's notes, where 3 stands for the root an octave up. Over the first
    // chord, with the octave added below, this plays 72, 76, 79, 84, 79, 76, 79, 84.
    const std::array<int, 8> arp{0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 12; ++bar) {
        const Chord& chord = chords[bar % 4];
        auto notes = chord.Notes();
        float b0 = static_cast<float>(bar) * 4;
        for (float n : notes) tune.Note(b0, 4, n, kPad);
        tune.Note(b0, 1.5f, chord.root - 24, kBass);
        tune.Note(b0 + 1.5f, 0.5f, chord.root - 24, kBass);
        // 17 below the root is two octaves down plus a fifth: for root 60 the bass goes from 36 to
        // 43.
        tune.Note(b0 + 2, 2, chord.root - 17, kBass);
        for (int i = 0; i < 8; ++i) {
            // The test for 3 has to come before the lookup, as notes has just three elements.
            float n = arp[i] == 3 ? chord.root + 12 : notes[arp[i]];
            tune.Note(b0 + 0.5f * static_cast<float>(i), 0.5f, n + 12, kPluck);
        }
        tune.Kick(b0, 0.35f);
        tune.Kick(b0 + 2, 0.3f);
        for (int i = 0; i < 4; ++i) tune.Hat(b0 + static_cast<float>(i) + 0.5f, 0.06f);
    }
    // Starts at 1 because the first four bars have no melody; the rounds begin at beats 16 and 32.
    for (int round = 1; round < 3; ++round) {
        float r0 = static_cast<float>(round) * 16;
        for (const Step& s : phrase) {
            bool replaced = round == 2 && s.beat >= 12;
            if (!replaced) tune.Note(r0 + s.beat, s.beats, s.midi, kSoftLead);
        }
        if (round == 2) {
            for (const Step& s : ending) tune.Note(r0 + s.beat, s.beats, s.midi, kSoftLead);
        }
    }
    // Comes after the last note so that it works on the finished mix. Three quarters of a beat is
    // about 0.47 s here.
    LoopEcho(out, tune.beat() * 0.75f, 0.35f, 0.3f);
}

// 128 beats a minute, sixteen bars of i-VI-III-VII in A minor: four bars of
// drums, bass and pads, then the riff.
void RacingMusic(Samples& out) {
    Tune tune(out, 128);
    const std::array<Chord, 4> chords{{{57, true}, {53, false}, {60, false}, {55, false}}};
    // One row a bar, chosen with the same bar % 4 as the chord, so the rows must stay in the order
    // of the chords.
    const std::array<std::array<float, 8>, 4> riff{{{69, 72, 76, 81, 79, 76, 74, 76},
                                                    {69, 72, 77, 76, 72, 69, 72, 74},
                                                    {76, 79, 84, 79, 76, 74, 72, 74},
                                                    {74, 79, 83, 86, 83, 81, 79, 76}}};
    const std::array<float, 8> bassOctaves{0, 0, 12, 0, 0, 12, 0, 12};
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& chord = chords[bar % 4];
        float b0 = static_cast<float>(bar) * 4;
        for (float n : chord.Notes()) tune.Note(b0, 4, n, kPad);
        for (int i = 0; i < 8; ++i) {
            float at = b0 + 0.5f * static_cast<float>(i);
            // A note holds for 0.45 of its 0.5-beat step. The gap of about 0.023 s is shorter than
            // the release, so neighbours are separated but still overlap slightly.
            tune.Note(at, 0.45f, chord.root - 24 + bassOctaves[i], kBass);
            tune.Hat(at + 0.5f * 0.5f, 0.08f);
            // The hats above fall midway between the steps; from bar 8 these quieter ones fill in
            // the steps themselves, making one every quarter beat.
            if (bar >= 8) tune.Hat(at, 0.035f);
            if (bar >= 4) tune.Note(at, 0.45f, riff[bar % 4][i], kRaceLead);
            if (bar >= 12) tune.Note(at, 0.45f, riff[bar % 4][i] + 12, kRaceLeadHigh);
        }
        for (int beat = 0; beat < 4; ++beat) tune.Kick(b0 + static_cast<float>(beat), 0.6f);
        tune.Snare(b0 + 1, 0.35f);
        tune.Snare(b0 + 3, 0.35f);
    }
    LoopEcho(out, tune.beat() * 0.75f, 0.25f, 0.2f);
}

// The lengths repeat the bar counts and tempos written in the two functions, and both come to 30
// s. Change them together, or the wrap-around will fall off the bar line.
const std::vector<Recipe> kMusic = {
    {"Music/MenuMusic", 12 * 4 * 60.0f / 96.0f, ClipKind::Music, 0.7f, MenuMusic},
    {"Music/RacingMusic", 16 * 4 * 60.0f / 128.0f, ClipKind::Music, 0.7f, RacingMusic},
};
}  // namespace

// The table is built during start-up, so do not call this from another file's static initialiser,
// which may run earlier.
const std::vector<Recipe>& MusicRecipes() { return kMusic; }

}  // namespace content::audio::synth
