#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A clip's sound: mono, 16-bit.
struct ClipSamples {
    float length = 0;        // seconds, exactly samples.size() / sampleRate
    int sampleRate = 44100;  // Hz
    std::vector<int16_t> samples{};
};

// Where the audio output gets the sound of a clip: the samples of the clip
// of that name, or nullopt for a name it does not know. The host hands it
// over, since the sounds belong to the game. Called on the audio output's
// own thread as well as the main one: it must not touch the scene.
using ClipProvider = std::function<std::optional<ClipSamples>(std::string_view clipName)>;

}  // namespace engine
