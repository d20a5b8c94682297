#pragma once

#include <string_view>
#include <vector>

#include "content/audio/Dsp.h"

namespace content::audio::synth {

enum class ClipKind {
    OneShot,
    Loop,   // rendered a little long and cross-faded into its own start
    Music,  // rendered with notes wrapping round, so it loops by itself
};

// How one named clip is made.
struct Recipe {
    std::string_view name;
    float length;  // seconds
    ClipKind kind;
    float peak;  // loudest sample, 0..1: balances the clips against each other
    void (*render)(Samples& out);
};

const std::vector<Recipe>& InterfaceRecipes();
const std::vector<Recipe>& RaceRecipes();
const std::vector<Recipe>& LoopRecipes();
const std::vector<Recipe>& MusicRecipes();

}  // namespace content::audio::synth
