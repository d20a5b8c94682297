#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipProvider.h"

// The game's sounds are made in code when they are first needed, so no
// recorded audio ships with it. Clips are named like the sound service's
// sources, "Group/Name": "Interface/MainButton", "Racing/EngineActiveLoop",
// "Ambience/Blizzard", "Music/MenuMusic". Loops and music join end to start
// without a click; the engine loop sounds right at pitch 1 and follows the
// cart's speed through the source's pitch.
namespace content::audio {

// Every name the synthesiser knows.
std::vector<std::string_view> SynthesizedClipNames();
// The clip's length in seconds, without making it; nullopt for an unknown name.
std::optional<float> SynthesizedClipLength(std::string_view name);
// Makes the samples (a few milliseconds for an effect, about a tenth of a
// second for a music loop); nullopt for an unknown name. The same name
// always gives the same samples. Safe on any thread: the window's audio
// output takes it as its engine::ClipProvider.
std::optional<engine::ClipSamples> SynthesizeClip(std::string_view name);
// The clip as game code holds it, with its true length, so that sources keep
// the same time with and without sound. An unknown name is a fault of the
// scene data and throws std::invalid_argument.
std::shared_ptr<const engine::AudioClip> MakeSynthesizedClip(std::string_view name);

}  // namespace content::audio
