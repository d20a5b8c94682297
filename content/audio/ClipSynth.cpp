/*
 * Finds a clip by name in four recipe lists and either reports its length or renders it to 16-bit
 * samples. Rendering keeps a fixed order: the recipe adds its sound to a silent buffer, the loop
 * join or the end fade shapes it, then the level is set and the result converted. The length query
 * and the renderer share one sample count, so the two agree on how long a clip lasts.
 */
#include "content/audio/ClipSynth.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "content/audio/Recipes.h"

namespace content::audio {

namespace {
using synth::ClipKind;
using synth::Recipe;

// Loops are rendered this much longer and cross-faded into their start.
constexpr float kLoopFade = 0.1f;
// One-shots fade out over their last moment so that a cut tail cannot click.
constexpr float kTailFade = 0.005f;

// Returns a pointer into the recipe lists, which the caller does not own. If a name occurs twice,
// the first in this search order wins.
const Recipe* FindRecipe(std::string_view name) {
    for (const auto* list : {&synth::InterfaceRecipes(), &synth::RaceRecipes(),
                             &synth::LoopRecipes(), &synth::MusicRecipes()}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const Recipe& r) { return r.name == name; });
        if (it != list->end()) return &*it;
    }
    return nullptr;
}

size_t LoopSamples(const Recipe& r) { return synth::SampleCount(r.length); }
}  // namespace

std::vector<std::string_view> SynthesizedClipNames() {
    std::vector<std::string_view> names;
    for (const auto* list : {&synth::InterfaceRecipes(), &synth::RaceRecipes(),
                             &synth::LoopRecipes(), &synth::MusicRecipes()}) {
        for (const Recipe& r : *list) names.push_back(r.name);
    }
    return names;
}

std::optional<float> SynthesizedClipLength(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    if (!r) return std::nullopt;
    return static_cast<float>(LoopSamples(*r)) / static_cast<float>(synth::kSampleRate);
}

std::optional<engine::ClipSamples> SynthesizeClip(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    if (!r) return std::nullopt;
    size_t n = LoopSamples(*r);
    // A 2 s loop is rendered as 88200 + 4410 samples; MakeSeamless folds the extra 4410 into the
    // start and leaves n.
    size_t fade = r->kind == ClipKind::Loop ? synth::SampleCount(kLoopFade) : 0;
    synth::Samples s(n + fade, 0.0f);
    r->render(s);
    synth::MakeSeamless(s, fade);
    if (r->kind == ClipKind::OneShot) {
        // min keeps n - 1 - i from running below 0 when a clip is shorter than the fade.
        size_t tail = std::min(n, synth::SampleCount(kTailFade));
        for (size_t i = 0; i < tail; ++i)
            s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    }
    // Comes after the join and the fade, since both can change which sample is loudest.
    synth::Normalize(s, r->peak);
    return engine::ClipSamples{static_cast<float>(n) / static_cast<float>(synth::kSampleRate),
                               synth::kSampleRate, synth::ToPcm16(s)};
}

std::shared_ptr<const engine::AudioClip> MakeSynthesizedClip(std::string_view name) {
    std::optional<float> length = SynthesizedClipLength(name);
    if (!length)
        throw std::invalid_argument("no synthesised clip named \"" + std::string(name) + "\"");
    return std::make_shared<const engine::AudioClip>(engine::AudioClip{std::string(name), *length});
}

}  // namespace content::audio
