#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->length : 0;
    time_ = std::clamp(seconds, 0.0f, length);
}

void AudioSource::Play() {
    // Like a player's deck: playing again restarts; after a Stop or a
    // SetTime it starts where the position stands.
    if (isPlaying_ || (clip && time_ >= clip->length)) time_ = 0;
    isPlaying_ = true;
    ++playCount_;
}

void AudioSource::Stop() {
    isPlaying_ = false;
    time_ = 0;
}

void AudioSource::Pause() { isPlaying_ = false; }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!isPlaying_ || !clip) return;
    time_ += engine().time().deltaTime * pitch;
    if (time_ < clip->length) return;
    if (loop && clip->length > 0) {
        while (time_ >= clip->length) time_ -= clip->length;
    } else {
        isPlaying_ = false;
        time_ = clip->length;
    }
}

}  // namespace engine
