#include "engine/window/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/window/ClipBaker.h"

#ifdef __EMSCRIPTEN__
#include "engine/window/BrowserPage.h"
#endif

namespace engine {

namespace {
// A source's position that strays further than this from where playing
// would have taken it was moved on purpose (SetTime) and is followed.
constexpr float kSeekTolerance = 0.05f;  // seconds

// Moves a source to a time in its clip. A source that has played to its end
// is rewound first: emscripten's OpenAL cannot seek one, and for OpenAL Soft
// that changes nothing, as a stopped source starts from its offset anyway.
void Seek(ALuint source, float seconds) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) alSourceRewind(source);
    alSourcef(source, AL_SEC_OFFSET, seconds);
}

// How far apart two positions in a clip are, round the loop if it loops.
float Distance(float a, float b, float length, bool loops) {
    float d = std::abs(a - b);
    return loops && length > 0 ? std::min(d, length - d) : d;
}
}  // namespace

struct AudioOutput::Device {
    struct Voice {
        ALuint source = 0;
        std::string clip;
        float length = 0;  // of the clip, as the game knows it
        uint64_t playCount = 0;
        float time = 0, volume = -1, pitch = -1;
        int loops = -1;
        bool isPlaying = false;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // ALC_SOFT_pause_device's calls, where the device has them.
    using DeviceCall = void (*)(ALCdevice*);
    DeviceCall pause = nullptr, resume = nullptr;
    std::unordered_map<std::string, ALuint> buffers;  // by clip name; 0 for an unknown clip
    std::unordered_set<std::string> requested;
    std::unordered_map<const AudioSource*, Voice> voices;
    std::unique_ptr<ClipBaker> baker;  // none until the host gives a provider

    ~Device() {
        for (auto& [s, v] : voices) alDeleteSources(1, &v.source);
        for (auto& [name, b] : buffers) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    // Starts making a clip as soon as a source holds it.
    void Prepare(const std::string& name) {
        if (baker && requested.insert(name).second) baker->Request(name);
    }

    void Upload(const std::string& name, const std::optional<ClipSamples>& clip) {
        ALuint b = 0;
        if (clip) {
            alGenBuffers(1, &b);
            alBufferData(b, AL_FORMAT_MONO16, clip->samples.data(),
                         static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                         clip->sampleRate);
        } else {
            Log::Warning("no sound for the clip \"" + name + "\"");
        }
        buffers[name] = b;
    }

    void UploadFinished() {
        if (!baker) return;
        for (const auto& [name, clip] : baker->TakeFinished()) Upload(name, clip);
    }

    // The clip's buffer, made now if it is not ready yet.
    ALuint Buffer(const std::string& name) {
        Prepare(name);
        if (!buffers.contains(name)) Upload(name, baker ? baker->TakeNow(name) : std::nullopt);
        return buffers[name];
    }
};

AudioOutput::AudioOutput(Engine& engine) : engine_(engine) {
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    if (d->device) d->context = alcCreateContext(d->device, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        Log::Warning("no sound device could be opened; the game plays silently");
        return;
    }
    if (alcIsExtensionPresent(d->device, "ALC_SOFT_pause_device")) {
        d->pause = reinterpret_cast<Device::DeviceCall>(
            alcGetProcAddress(d->device, "alcDevicePauseSOFT"));
        d->resume = reinterpret_cast<Device::DeviceCall>(
            alcGetProcAddress(d->device, "alcDeviceResumeSOFT"));
    }
#ifdef __EMSCRIPTEN__
    browser::ResumeSoundOnGestures();
#endif
    device_ = std::move(d);
}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::hasDevice() const { return device_ != nullptr; }

void AudioOutput::SetClipProvider(ClipProvider provider) {
    if (!device_) return;
    device_->baker = std::make_unique<ClipBaker>(std::move(provider));
    device_->requested.clear();
}

void AudioOutput::SetPaused(bool paused) {
    if (!device_) return;
    auto call = paused ? device_->pause : device_->resume;
    if (call) call(device_->device);
}

std::optional<float> AudioOutput::PlaybackPosition(const AudioSource& source) const {
    if (!device_) return std::nullopt;
    auto it = device_->voices.find(&source);
    if (it == device_->voices.end()) return std::nullopt;
    ALfloat seconds = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioOutput::FrameEnd() {
    if (!device_) return;
    device_->UploadFinished();
    engine_.ForEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (const auto* source = dynamic_cast<const AudioSource*>(c.get())) Mirror(*source);
        }
    });
}

void AudioOutput::Mirror(const AudioSource& s) {
    if (!s.clip) return;
    device_->Prepare(s.clip->name);
    auto it = device_->voices.find(&s);
    if (it == device_->voices.end()) {
        // A source gets a device voice the first time it plays.
        if (!s.isPlaying()) return;
        ALuint id = 0;
        alGetError();  // clears an error left by an earlier call
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) return;  // the device has no voices left
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        it = device_->voices.emplace(&s, Device::Voice{}).first;
        it->second.source = id;
    }
    Device::Voice& v = it->second;
    if (v.clip != s.clip->name) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(device_->Buffer(s.clip->name)));
        v.clip = s.clip->name;
        v.isPlaying = false;
    }
    v.length = s.clip->length;
    if (s.volume != v.volume) alSourcef(v.source, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
    if (s.pitch != v.pitch) alSourcef(v.source, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    if (int loops = s.loop ? 1 : 0; loops != v.loops) {
        alSourcei(v.source, AL_LOOPING, loops);
        v.loops = loops;
    }

    float expected = v.time + engine_.time().deltaTime * v.pitch;
    if (s.loop && v.length > 0) expected = std::fmod(expected, v.length);
    bool started = s.isPlaying() && (!v.isPlaying || s.playCount() != v.playCount);
    bool jumped = s.isPlaying() && !started &&
                  Distance(s.time(), expected, v.length, s.loop) > kSeekTolerance;
    if (started || jumped) {
        if (started) alSourceStop(v.source);
        Seek(v.source, s.time());
        if (started) alSourcePlay(v.source);
    } else if (!s.isPlaying() && v.isPlaying) {
        alSourceStop(v.source);
    }
    v.isPlaying = s.isPlaying();
    v.playCount = s.playCount();
    v.time = s.time();
    v.volume = s.volume;
    v.pitch = s.pitch;
}

void AudioOutput::OnObjectDestroyed(GameObject& object) {
    if (!device_) return;
    for (const auto& c : object.components()) {
        auto it = device_->voices.find(dynamic_cast<const AudioSource*>(c.get()));
        if (it == device_->voices.end()) continue;
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        device_->voices.erase(it);
    }
}

}  // namespace engine
