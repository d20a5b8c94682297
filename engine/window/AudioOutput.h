#pragma once

#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipProvider.h"

namespace engine {

// Plays the game's audio sources on the sound device through OpenAL Soft.
// At the end of each frame every audio source is mirrored: starts,
// restarts and stops, volume, pitch, loop and jumps in position. A clip's
// sound comes from the host's ClipProvider, asked as soon as a source holds
// the clip; without a provider every clip is silent. When no device
// opens (no sound card; CI sets ALSOFT_DRIVERS=null for a device that
// plays to nowhere) it logs a warning and stays silent, while the sources
// go on keeping their own time.
class AudioOutput : public Subsystem {
  public:
    explicit AudioOutput(Engine& engine);
    ~AudioOutput() override;

    // False when it fell back to silence.
    bool hasDevice() const;
    // Where the sounds of the clips come from. Give it before sources play:
    // a clip asked for earlier stays silent.
    void SetClipProvider(ClipProvider provider);
    // Holds all sound while the application is in the background.
    void SetPaused(bool paused);
    // Where the device is in the source's clip, seconds; nullopt when the
    // source has never played here or there is no device.
    std::optional<float> PlaybackPosition(const AudioSource& source) const;

    void FrameEnd() override;
    void OnObjectDestroyed(GameObject& object) override;

  private:
    struct Device;
    void Mirror(const AudioSource& source);

    Engine& engine_;
    std::unique_ptr<Device> device_;
};

}  // namespace engine
