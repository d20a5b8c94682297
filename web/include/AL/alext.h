// emscripten's OpenAL has no alext.h but does offer ALC_SOFT_pause_device;
// these are the pointer types of its two calls, as OpenAL Soft names them.
#pragma once

#include <AL/alc.h>

typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
