#pragma once

#include <cstdlib>

// No X server and no sound card needed: SDL renders offscreen through EGL
// and OpenAL mixes to nowhere, unless the run asks for something else
// (the X run, the runs without a device and with the wave writer).
inline void UseHeadlessDevicesUnlessTold() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}
