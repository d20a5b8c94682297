/*
 * Builds the sound objects of a scene: one audio source for each slot the controller lists,
 * grouped by the first part of the slot's path, with clip, looping and volume all derived from
 * that path. The controller component is added last, when the sources stand.
 */
#include <memory>
#include <string>
#include <string_view>

#include "audio/SFXController.h"
#include "content/audio/ClipSynth.h"
#include "content/scenes/GameScenes.h"
#include "engine/Scene.h"

namespace content {

namespace {
bool IsLoop(std::string_view path) {
    return path.ends_with("Loop") || path.starts_with("Music/") || path.starts_with("Ambience/");
}

float BaseVolume(std::string_view path) {
    // Tested before IsLoop, which also holds for music and would give 0.6.
    if (path.starts_with("Music/")) return 0.5f;
    if (IsLoop(path)) return 0.6f;
    return 0.8f;
}
}  // namespace

void BuildSoundSources(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateRoot("SFXController");
    engine::GameObject& sources = root.AddChild("AudioSources");
    for (const auto& slot : Controller::SFXController::SourceSlots()) {
        std::string_view path = slot.path;
        std::string group(path.substr(0, path.find('/')));
        // Without a slash, npos + 1 wraps to 0, so group and name are both the whole path.
        std::string name(path.substr(path.find('/') + 1));
        engine::GameObject* groupObject = sources.FindChild(group);
        if (!groupObject) groupObject = &sources.AddChild(group);
        auto& source = groupObject->AddChild(name).AddComponent<engine::AudioSource>();
        source.clip = audio::MakeSynthesizedClip(path);
        source.loop = IsLoop(path);
        source.volume = BaseVolume(path);
    }
    root.AddComponent<Controller::SFXController>();
}

}  // namespace content
