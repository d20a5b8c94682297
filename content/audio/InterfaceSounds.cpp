// One-shot sounds of the menus, the garage and the planet map.
#include <initializer_list>
#include <iterator>

#include "content/audio/Recipes.h"

namespace content::audio::synth {

namespace {
// A sine that sags to 90% of its pitch within one decay time, under a short burst of noise. At a
// decay of 0.03 s the body lasts 0.09 + 0.01 = 0.1 s, which fits the 0.15 s clip of the main
// button.
void Click(Samples& out, float hz, float decay, uint32_t seed) {
    Play(out, 0,
         Voice{.frequency = hz,
               .endFrequency = hz * 0.9f,
               .glide = decay,
               .duration = decay * 3,
               .attack = 0.001f,
               .release = 0.01f,
               .decay = decay,
               .gain = 0.6f});
    // High-passed noise lasting 8 ms with its release gives the click its hard edge.
    Play(out, 0,
         NoiseHit{.duration = 0.004f,
                  .attack = 0.0005f,
                  .release = 0.004f,
                  .gain = 0.35f,
                  .cutoff = 5000,
                  .pass = Pass::High,
                  .seed = seed});
}

// A template for PlaySequence, which fills in the frequency. A note lasts 0.32 s with its release,
// so at the gaps of 0.09 to 0.11 s used below the notes ring into each other.
const Voice kChime{.wave = Wave::Triangle,
                   .duration = 0.12f,
                   .attack = 0.003f,
                   .release = 0.2f,
                   .decay = 0.15f,
                   .gain = 0.5f};
// Needs at least one note, because the bell is pitched from the last one.
void Arpeggio(Samples& out, std::initializer_list<float> notes, Wave wave) {
    PlaySequence(out, 0, 0.09f, notes,
                 Voice{.wave = wave,
                       .duration = 0.1f,
                       .attack = 0.004f,
                       .release = 0.3f,
                       .decay = 0.25f,
                       .gain = 0.4f,
                       .cutoff = 3500});
    // 0.27 s is three gaps of 0.09 s, the start of the fourth note, so the bell falls on the last
    // note only when four are given. Adding 12 puts it an octave higher: a run ending on 84
    // strikes 96.
    Strike(out, 0.27f, MidiToHz(*std::prev(notes.end()) + 12), 0.2f, 0.25f, kBellPartials);
}

// A row holds the name, the length in seconds, the kind, the peak level and the render function.
// The peak sets the final loudness, so gains matter only as the balance within one sound. These
// renders do not wrap: what runs past the length is dropped, and the end fade smooths the cut.
const std::vector<Recipe> kInterface = {
    // Interface.
    {"Interface/MainButton", 0.15f, ClipKind::OneShot, 0.5f,
     [](Samples& o) { Click(o, 880, 0.03f, 11); }},
    {"Interface/LightButton", 0.1f, ClipKind::OneShot, 0.4f,
     [](Samples& o) { Click(o, 1320, 0.018f, 12); }},
    {"Interface/Cancel", 0.35f, ClipKind::OneShot, 0.5f,
     [](Samples& o) {
         // Falls from about 659 Hz to 523 Hz. The second note would last until 0.43 s and is cut
         // at 0.35 s.
         PlaySequence(o, 0, 0.11f, {76, 72}, kChime);
     }},
    {"Interface/CloseUI", 0.3f, ClipKind::OneShot, 0.45f,
     [](Samples& o) {
         // The band sweeps down from 3200 to 500 Hz within the 0.22 s hold, then stays there for
         // the release.
         Play(o, 0,
              NoiseHit{.duration = 0.22f,
                       .attack = 0.02f,
                       .release = 0.06f,
                       .gain = 0.8f,
                       .cutoff = 3200,
                       .endCutoff = 500,
                       .resonance = 0.4f,
                       .pass = Pass::Band,
                       .seed = 13});
     }},
    {"Interface/Invalid", 0.35f, ClipKind::OneShot, 0.5f,
     [](Samples& o) {
         // One voice played twice: the first buzz ends at 0.12 s and the second starts at 0.16 s,
         // so a short silence keeps them apart.
         Voice buzz{.wave = Wave::Square,
                    .frequency = 150,
                    .duration = 0.1f,
                    .attack = 0.003f,
                    .release = 0.02f,
                    .gain = 0.5f,
                    .cutoff = 1100};
         Play(o, 0, buzz);
         Play(o, 0.16f, buzz);
     }},
    {"Interface/MuteMusic", 0.45f, ClipKind::OneShot, 0.45f,
     [](Samples& o) {
         PlaySequence(o, 0, 0.1f, {79, 76, 72}, kChime);
     }},
    {"Interface/UnmuteMusic", 0.45f, ClipKind::OneShot, 0.45f,
     [](Samples& o) {
         // The notes of MuteMusic in reverse, rising instead of falling; change the two together
         // to keep them a pair.
         PlaySequence(o, 0, 0.1f, {72, 76, 79}, kChime);
     }},
    {"Interface/NotificationAlert", 0.8f, ClipKind::OneShot, 0.55f,
     [](Samples& o) {
         Strike(o, 0, MidiToHz(84), 0.18f, 0.5f, kBellPartials);
         // Seven semitones above the first strike, which is still ringing at 0.15 s.
         Strike(o, 0.15f, MidiToHz(91), 0.22f, 0.5f, kBellPartials);
     }},
    {"Interface/Typing", 0.05f, ClipKind::OneShot, 0.3f,
     [](Samples& o) { Click(o, 1500, 0.008f, 14); }},
    {"Interface/ChallengerLoaded", 0.9f, ClipKind::OneShot, 0.55f,
     [](Samples& o) {
         Arpeggio(o, {72, 76, 79, 84}, Wave::Triangle);
     }},

    // Garage and map.
    {"Garage/Purchase", 0.7f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         Play(o, 0,
              NoiseHit{.duration = 0.01f,
                       .release = 0.03f,
                       .gain = 0.6f,
                       .cutoff = 6000,
                       .pass = Pass::High,
                       .seed = 21});
         // The frequency is set before each Play. Play renders at once, so later changes to this
         // voice do not touch notes already in the buffer.
         Voice coin{.wave = Wave::Square,
                    .duration = 0.07f,
                    .attack = 0.002f,
                    .release = 0.02f,
                    .gain = 0.35f,
                    .cutoff = 4500};
         coin.frequency = MidiToHz(83);
         Play(o, 0.01f, coin);
         coin.frequency = MidiToHz(88);
         // The second note is longer and fades while held. It starts at 0.09 s, just before the
         // first ends at 0.1 s, and is over by 0.56 s, inside the 0.7 s clip.
         coin.duration = 0.45f;
         coin.decay = 0.18f;
         Play(o, 0.09f, coin);
         // Same start and pitch as the second coin note, so the two are heard as one ringing
         // sound.
         Strike(o, 0.09f, MidiToHz(88), 0.2f, 0.25f, kBellPartials);
     }},
    {"Garage/Sell", 0.6f, ClipKind::OneShot, 0.55f,
     [](Samples& o) {
         // Starts on the note where Purchase ends and goes down.
         PlaySequence(o, 0, 0.09f, {88, 83, 79}, kChime);
     }},
    {"Garage/SelectBodyMaterial", 0.4f, ClipKind::OneShot, 0.4f,
     [](Samples& o) {
         Play(o, 0,
              NoiseHit{.duration = 0.28f,
                       .attack = 0.02f,
                       .release = 0.08f,
                       .gain = 0.7f,
                       .cutoff = 4200,
                       .resonance = 0.2f,
                       .pass = Pass::Band,
                       .seed = 22});
     }},
    {"Garage/Travel", 1.4f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         // The level climbs for 0.5 s while the band rises from 300 to 3000 Hz over 0.7 s; with
         // the release it ends at 1.3 s, inside the 1.4 s clip.
         Play(o, 0,
              NoiseHit{.duration = 0.7f,
                       .attack = 0.5f,
                       .release = 0.6f,
                       .gain = 0.8f,
                       .cutoff = 300,
                       .endCutoff = 3000,
                       .resonance = 0.6f,
                       .pass = Pass::Band,
                       .seed = 23});
         // The glide outlasts the 0.6 s hold, so the pitch still rises into the release and
         // reaches 800 Hz at 0.9 s of the clip.
         Play(o, 0.1f,
              Voice{.frequency = 200,
                    .endFrequency = 800,
                    .glide = 0.8f,
                    .duration = 0.6f,
                    .attack = 0.3f,
                    .release = 0.5f,
                    .gain = 0.2f});
     }},
    {"Garage/Garage", 0.9f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         Strike(o, 0, 220, 0.2f, 0.5f, kMetalPartials);
         Play(o, 0,
              NoiseHit{
                  .duration = 0.05f, .release = 0.08f, .gain = 0.7f, .cutoff = 600, .seed = 24});
         // A lower, quieter second strike follows while the first still rings.
         Strike(o, 0.28f, 180, 0.15f, 0.3f, kMetalPartials);
     }},
    {"Garage/UpgradeBody", 0.8f, ClipKind::OneShot, 0.55f,
     [](Samples& o) {
         // The four upgrade sounds share this rising shape: body and engine start at 60, tires two
         // semitones higher and afterburner four.
         Arpeggio(o, {60, 64, 67, 72}, Wave::Saw);
     }},
    {"Garage/UpgradeEngine", 0.9f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         // The glide takes as long as the hold, so the top pitch of 190 Hz is reached just as the
         // release begins.
         Play(o, 0,
              Voice{.wave = Wave::Saw,
                    .frequency = 60,
                    .endFrequency = 190,
                    .glide = 0.5f,
                    .duration = 0.5f,
                    .attack = 0.02f,
                    .release = 0.3f,
                    .gain = 0.4f,
                    .cutoff = 700});
         Arpeggio(o, {60, 64, 67, 72}, Wave::Square);
     }},
    {"Garage/UpgradeTires", 0.8f, ClipKind::OneShot, 0.55f,
     [](Samples& o) {
         Arpeggio(o, {62, 66, 69, 74}, Wave::Triangle);
     }},
    {"Garage/UpgradeAfterburner", 0.9f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         // A low-pass opening from 400 to 2600 Hz brightens the noise under the arpeggio; its
         // level peaks at 0.2 s, and the burst is over at 0.7 s.
         Play(o, 0,
              NoiseHit{.duration = 0.4f,
                       .attack = 0.2f,
                       .release = 0.3f,
                       .gain = 0.5f,
                       .cutoff = 400,
                       .endCutoff = 2600,
                       .seed = 25});
         Arpeggio(o, {64, 68, 71, 76}, Wave::Saw);
     }},
};
}  // namespace

// Returns the static list itself, not a copy, so the pointers FindRecipe takes into it stay valid
// after the call.
const std::vector<Recipe>& InterfaceRecipes() { return kInterface; }

}  // namespace content::audio::synth
