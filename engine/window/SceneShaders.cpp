/*
 * Holds the GLSL text of the scene's shaders and puts each variant together from a version line,
 * optional defines and a shared body. The defines switch blocks on and off inside the bodies, so a
 * variant without grain or point lights does not contain that work at all. The vertex stage
 * computes the finished lit colour, and the fragment stage passes it on or scales it by the noise.
 */
#include "engine/window/SceneShaders.h"

namespace engine::scene_shaders {

namespace {
constexpr const char* kVersion = "#version 330 core\n";

// The point light arrays hold four entries, which must agree with SceneRenderer::kMaxPointLights.
// A light fades with the square of the range left: at distance 5 of 10 a quarter remains, and
// beyond the range nothing. The highlight is dropped where the sun does not reach the face, and
// smoothness both narrows and strengthens it.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uSmoothness;
uniform float uMetallic;
uniform float uEmission;
uniform float uGrainSize;
#ifdef HAS_POINT_LIGHTS
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
#endif
// The lit colour; the grain scales it at each pixel.
out vec4 vColor;
#ifdef HAS_GRAIN
out vec2 vGrainAt;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec4 surface = uColor * aColor;
    float diffuse = max(dot(n, uToLight), 0.0);
    // Sky above, ground below: the ambient light is a little brighter from above.
    vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * diffuse;
#ifdef HAS_POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosition[i] - world.xyz;
        float distance = length(d);
        float fade = max(1.0 - distance / uPointRange[i], 0.0);
        // Half wrapped: a flame lights the ground it skims, not only what faces it.
        float facing = 0.4 + 0.6 * max(dot(n, d / max(distance, 0.001)), 0.0);
        light += uPointColor[i] * (fade * fade * facing);
    }
#endif
    vec3 h = normalize(uToLight + normalize(uEye - world.xyz));
    float shine = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uSmoothness)) * uSmoothness;
    vec3 highlight = diffuse > 0.0 ? mix(vec3(1.0), surface.rgb, uMetallic) * uLightColor * shine : vec3(0.0);
    vec3 lit = surface.rgb * (1.0 - 0.4 * uMetallic) * light + highlight;
    // Glowing surfaces show their colour as it is.
    vColor = vec4(mix(lit, surface.rgb, uEmission), surface.a);
#ifdef HAS_GRAIN
    // Level faces take the grain across the ground; steep ones up the wall,
    // stretched along it like strata.
    vGrainAt = (abs(n.y) > 0.6 ? world.xz : world.zy * vec2(1.0, 3.0)) / (8.0 * uGrainSize);
#endif
}
)";

// Noise from 0 to 1 becomes a factor around 1: with a grain of 0.3 the colour is scaled by 0.7 to
// 1.3. Alpha is left alone.
constexpr const char* kFragmentBody = R"(
in vec4 vColor;
#ifdef HAS_GRAIN
in vec2 vGrainAt;
uniform sampler2D uNoise;
uniform float uGrain;
#endif
out vec4 fragColor;

void main() {
    fragColor = vColor;
#ifdef HAS_GRAIN
    fragColor.rgb *= 1.0 + uGrain * (2.0 * texture(uNoise, vGrainAt).r - 1.0);
#endif
}
)";
}  // namespace

// The version directive has to come first and the defines before the body that tests them. Both
// stages of a program need the same hasGrain, since vGrainAt is written by one and read by the
// other.
std::string Vertex(bool hasGrain, bool hasPointLights) {
    return std::string(kVersion) + (hasGrain ? "#define HAS_GRAIN\n" : "") +
           (hasPointLights ? "#define HAS_POINT_LIGHTS\n" : "") + kVertexBody;
}

std::string Fragment(bool hasGrain) {
    return std::string(kVersion) + (hasGrain ? "#define HAS_GRAIN\n" : "") + kFragmentBody;
}

}  // namespace engine::scene_shaders
