// One-shot sounds of the race: countdown, results, crashes, the afterburner.
#include <array>

#include "content/audio/Recipes.h"

namespace content::audio::synth {

namespace {
// Layers a noise blast, a falling low tone and a scatter of short crackles. Brightness scales the
// filter and pitch at the start but not where they fall to: at 0.7 the blast opens at 2240 instead
// of 3200 and the tone at 59.5 instead of 85, and both still sink to 140 and 28.
void Explosion(Samples& out, float brightness, uint32_t seed) {
    // Held part and release add up to 1.5 s, which fits the 1.6 s clips that use it.
    Play(out, 0,
         NoiseHit{.duration = 1.2f,
                  .attack = 0.004f,
                  .release = 0.3f,
                  .decay = 0.45f,
                  .gain = 1.2f,
                  .cutoff = 3200 * brightness,
                  .endCutoff = 140,
                  .seed = seed});
    Play(out, 0,
         Voice{.frequency = 85 * brightness,
               .endFrequency = 28,
               .glide = 0.5f,
               .duration = 0.6f,
               .attack = 0.002f,
               .release = 0.2f,
               .decay = 0.3f,
               .gain = 0.9f});
    // The crackle times come from their own generator, seeded from the sound's seed: 31 gives 220.
    // The two explosions therefore scatter differently.
    Noise scatter(seed * 7 + 3);
    for (int i = 0; i < 26; ++i) {
        // Multiplying two draws crowds the crackles towards the start. For draws between 0 and 1
        // the times run from 0.05 to 0.95 s and average about 0.275 s, where a single draw would
        // average 0.5 s.
        float t = 0.05f + 0.9f * scatter.Uniform() * scatter.Uniform();
        // Later crackles are quieter: the gain falls from 0.475 at 0.05 s to 0.025 at 0.95 s. The
        // seed moves on with i so that they are not copies of one another.
        Play(out, t,
             NoiseHit{.duration = 0.006f,
                      .release = 0.02f,
                      .gain = 0.5f * (1 - t),
                      .cutoff = 2200 * brightness,
                      .resonance = 0.5f,
                      .pass = Pass::Band,
                      .seed = seed + static_cast<uint32_t>(i)});
    }
}

// Three layers at once: a noise burst, a metallic strike and a low thump. Pitch reaches the strike
// alone, so 0.8 lowers it from 340 to 272 and leaves the other two as they are.
void Crash(Samples& out, float pitch, uint32_t seed) {
    Play(out, 0,
         NoiseHit{.duration = 0.2f,
                  .attack = 0.001f,
                  .release = 0.1f,
                  .decay = 0.09f,
                  .gain = 0.9f,
                  .cutoff = 1900,
                  .endCutoff = 700,
                  .resonance = 0.3f,
                  .pass = Pass::Band,
                  .seed = seed});
    Strike(out, 0, 340 * pitch, 0.12f, 0.45f, kMetalPartials);
    Play(out, 0,
         Voice{.frequency = 75,
               .endFrequency = 45,
               .glide = 0.1f,
               .duration = 0.1f,
               .attack = 0.001f,
               .release = 0.1f,
               .decay = 0.07f,
               .gain = 0.8f});
}

// In each entry the length has to cover the latest layer's start, duration and release. The render
// functions are lambdas without captures, because a capturing one would not convert to the plain
// function pointer in Recipe; settings such as seeds are therefore written inside them.
const std::vector<Recipe> kRace = {
    // Race.
    {"Racing/Countdown", 4.2f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         // The clip starts 0.2 s in; beeps fall on "3", "2" and "1", then "GO".
         Voice beep{.wave = Wave::Triangle,
                    .frequency = 880,
                    .duration = 0.14f,
                    .attack = 0.003f,
                    .release = 0.05f,
                    .gain = 0.6f};
         // The gaps widen, 0.5 s, then 1 s, then 1.5 s before the last beep, so the times are
         // listed rather than computed from a step.
         for (float t : {0.2f, 0.7f, 1.7f}) Play(o, t, beep);
         // The same voice is changed for the final beep, so this must follow the loop. It sounds
         // an octave higher and ends at 3.2 + 0.5 + 0.3 = 4.0 s, inside the 4.2 s clip.
         beep.frequency = 1760;
         beep.duration = 0.5f;
         beep.release = 0.3f;
         Play(o, 3.2f, beep);
     }},
    {"Racing/Win", 2.5f, ClipKind::OneShot, 0.7f,
     [](Samples& o) {
         Voice lead{.wave = Wave::Square,
                    .duration = 0.13f,
                    .attack = 0.005f,
                    .release = 0.05f,
                    .gain = 0.4f,
                    .cutoff = 3000};
         // Three notes 0.15 s apart take up 0.45 s, which is where the long top note and the chord
         // come in; change the spacing and those two start times together.
         PlaySequence(o, 0, 0.15f, {72, 76, 79}, lead);
         // The short settings have been used by now, so the voice can be turned into the held
         // note, with vibrato that the run-up did not have.
         lead.frequency = MidiToHz(84);
         lead.duration = 1.1f;
         lead.release = 0.5f;
         lead.vibratoRate = 5.5f;
         lead.vibratoDepth = 0.006f;
         Play(o, 0.45f, lead);
         // A major chord under the held note. It rings until 0.45 + 1.2 + 0.7 = 2.35 s, outlasting
         // the lead, which ends at 2.05 s.
         for (float note : {60.0f, 64.0f, 67.0f}) {
             Play(o, 0.45f,
                  Voice{.wave = Wave::Saw,
                        .frequency = MidiToHz(note),
                        .duration = 1.2f,
                        .attack = 0.05f,
                        .release = 0.7f,
                        .gain = 0.15f,
                        .cutoff = 1400});
         }
         Strike(o, 1.5f, MidiToHz(96), 0.25f, 0.2f, kBellPartials);
     }},
    {"Racing/Loss", 2.5f, ClipKind::OneShot, 0.65f,
     [](Samples& o) {
         Voice horn{.wave = Wave::Saw,
                    .duration = 0.36f,
                    .attack = 0.03f,
                    .release = 0.06f,
                    .gain = 0.5f,
                    .cutoff = 1200};
         // Steps down by semitones, and the held 64 below continues the line at 3 * 0.45 = 1.35 s.
         // A note sounds for 0.36 + 0.06 = 0.42 s, which leaves a short silence before the next.
         PlaySequence(o, 0, 0.45f, {67, 66, 65}, horn);
         horn.frequency = MidiToHz(64);
         horn.duration = 0.9f;
         horn.release = 0.3f;
         horn.vibratoRate = 5;
         horn.vibratoDepth = 0.02f;
         Play(o, 1.35f, horn);
     }},
    {"Racing/Explosion", 1.6f, ClipKind::OneShot, 0.95f,
     [](Samples& o) { Explosion(o, 1.0f, 31); }},
    {"Racing/ChallengerExplosion", 1.6f, ClipKind::OneShot, 0.85f,
     [](Samples& o) { Explosion(o, 0.7f, 32); }},
    {"Racing/BoostOn", 0.5f, ClipKind::OneShot, 0.6f,
     [](Samples& o) {
         // A brief click, followed by a swell that begins as the click's held part ends.
         Play(o, 0,
              NoiseHit{.duration = 0.02f,
                       .release = 0.03f,
                       .gain = 0.8f,
                       .cutoff = 1200,
                       .pass = Pass::Band,
                       .seed = 33});
         // The filter opens from 400 to 2500 while the slow attack raises the volume, so it grows
         // brighter and louder together; it is over at 0.47 s.
         Play(o, 0.02f,
              NoiseHit{.duration = 0.3f,
                       .attack = 0.15f,
                       .release = 0.15f,
                       .gain = 0.7f,
                       .cutoff = 400,
                       .endCutoff = 2500,
                       .seed = 34});
     }},
    {"Racing/BoostStart", 0.8f, ClipKind::OneShot, 0.75f,
     [](Samples& o) {
         Play(o, 0,
              NoiseHit{.duration = 0.4f,
                       .attack = 0.04f,
                       .release = 0.35f,
                       .decay = 0.5f,
                       .gain = 0.9f,
                       .cutoff = 1600,
                       .seed = 35});
         // A low tone under the noise with the same held time and release, so both layers fade
         // together and end at 0.75 s.
         Play(o, 0,
              Voice{.wave = Wave::Saw,
                    .frequency = 70,
                    .duration = 0.4f,
                    .attack = 0.03f,
                    .release = 0.35f,
                    .gain = 0.5f,
                    .cutoff = 300});
     }},
    {"Racing/BoostOff", 0.6f, ClipKind::OneShot, 0.5f,
     [](Samples& o) {
         // The filter closes from 2500 to 400, the opposite of the swell in BoostOn. With its
         // release it fills the 0.6 s clip exactly, so a longer sound needs a longer clip.
         Play(o, 0,
              NoiseHit{.duration = 0.45f,
                       .attack = 0.01f,
                       .release = 0.15f,
                       .decay = 0.25f,
                       .gain = 0.8f,
                       .cutoff = 2500,
                       .endCutoff = 400,
                       .resonance = 0.3f,
                       .pass = Pass::Band,
                       .seed = 36});
     }},
    {"Racing/Crash1", 0.6f, ClipKind::OneShot, 0.85f, [](Samples& o) { Crash(o, 1.0f, 37); }},
    {"Racing/Crash2", 0.7f, ClipKind::OneShot, 0.85f, [](Samples& o) { Crash(o, 0.8f, 38); }},
    {"Racing/Jump", 0.35f, ClipKind::OneShot, 0.5f,
     [](Samples& o) {
         // The glide is as long as the held part, so the pitch is still climbing until the release
         // begins.
         Play(o, 0,
              Voice{.wave = Wave::Triangle,
                    .frequency = 180,
                    .endFrequency = 520,
                    .glide = 0.22f,
                    .duration = 0.22f,
                    .attack = 0.005f,
                    .release = 0.1f,
                    .gain = 0.6f,
                    .vibratoRate = 18,
                    .vibratoDepth = 0.03f});
     }},
    {"Racing/Land", 0.35f, ClipKind::OneShot, 0.75f,
     [](Samples& o) {
         // The pitch falls where the jump's rises; the short, dull noise below adds the contact.
         Play(o, 0,
              Voice{.frequency = 90,
                    .endFrequency = 40,
                    .glide = 0.12f,
                    .duration = 0.15f,
                    .attack = 0.002f,
                    .release = 0.12f,
                    .decay = 0.1f,
                    .gain = 0.9f});
         Play(o, 0,
              NoiseHit{.duration = 0.06f,
                       .release = 0.08f,
                       .decay = 0.05f,
                       .gain = 0.6f,
                       .cutoff = 450,
                       .seed = 39});
     }},
    {"Racing/BoostPickup", 0.6f, ClipKind::OneShot, 0.55f,
     [](Samples& o) {
         for (int i = 0; i < 4; ++i) {
             // The offsets spell a major chord with its octave, 79, 83, 86, 91, struck 0.05 s
             // apart. The loop count must match the number of offsets.
             Strike(o, 0.05f * static_cast<float>(i), MidiToHz(79.0f + std::array{0, 4, 7, 12}[i]),
                    0.12f, 0.35f, kBellPartials);
         }
     }},
};
}  // namespace

const std::vector<Recipe>& RaceRecipes() { return kRace; }

}  // namespace content::audio::synth
