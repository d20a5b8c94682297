#pragma once

#include <string>

// The scene's shader sources. Light is worked out at the corners and blended
// across each triangle, so that a pixel costs a colour and, for gritty
// surfaces, one texture read: under a software renderer almost all of a
// frame is pixels. Each source keeps to what OpenGL ES 3.0 also accepts (no
// implicit conversions, loops that break), so the same text serves a
// browser build once its first line is swapped.
namespace engine::scene_shaders {

// Sun, ambient and highlights; with `hasPointLights` up to four point
// lights add to them; with `hasGrain` it hands the fragments their place
// on the noise texture.
std::string Vertex(bool hasGrain, bool hasPointLights);
// With `hasGrain` the surface is shaded by the noise texture.
std::string Fragment(bool hasGrain);

}  // namespace engine::scene_shaders
