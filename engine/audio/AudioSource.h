#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

// A sound as the game knows it: a name and a length. The window's audio
// output gets the samples by name from the host (ClipProvider.h); headless,
// only the length matters, so that sources keep time.
struct AudioClip {
    std::string name;
    float length = 1;  // seconds
};

// Plays one clip. Without an audio output it still keeps its play state and
// its position in the clip, so game code behaves the same with and without
// sound.
class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed factor
    bool loop = false;
    bool playOnAwake = false;

    bool isPlaying() const { return isPlaying_; }
    // Position in the clip, seconds.
    float time() const { return time_; }
    void SetTime(float seconds);

    // Restarts when it plays already; otherwise plays from the current
    // position (0 after a Stop, or where SetTime put it).
    void Play();
    void Stop();
    void Pause();

    // Counts plays since creation, so tests can see a restart.
    uint64_t playCount() const { return playCount_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override { Stop(); }

  private:
    bool isPlaying_ = false;
    float time_ = 0;
    uint64_t playCount_ = 0;
};

}  // namespace engine
