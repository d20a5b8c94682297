#pragma once

#include <string_view>

#include "content/tracks/TrackGeometry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// How each planet's races look: its sky and sun, the backdrops behind the
// track, the colours of its ground and the scenery beside it.
namespace content::tracks {

// The outline of a backdrop's crest.
enum class Skyline {
    Ridges,    // jagged ice peaks
    Dunes,     // long smooth swells with sharp crests
    Craters,   // low rims with bowls between them
    Spires,    // thin towers over low ground
    Mesas,     // flat tops over steep cliffs
    Plateaus,  // stepped terraces
};

// Scenery beside the track, shown only near the cart the camera follows.
enum class Prop { Rock, Crystal, Cactus, Antenna, Mushroom, Pool };

struct BackdropLayer {
    Skyline skyline = Skyline::Ridges;
    engine::Color crest{}, foot{};  // at the crest, and down toward the haze
    float distance = 100;           // m from the camera, behind the track
    float top = 0, bottom = -20;    // m: the crest's highest and lowest, from the camera's height
    // 0..1: the share of the camera's travel along the track the layer
    // goes along with; nearer 1 it seems further away.
    float follow = 0.5f;
};

// A disc in the sky: the sun, a moon, a planet.
struct SkyBody {
    engine::Color lit{}, shaded{};
    float radius = 0;                // m, at the sky's distance; 0: none
    float height = 0, along = 0;     // m from the middle of the view, up and forward
    bool hasRing = false;            // a ringed giant
    engine::Color ring{0, 0, 0, 0};  // its ring, see-through
    engine::Color glow{0, 0, 0, 0};  // a halo, see-through; transparent: none
};

struct PlanetLook {
    std::string_view planetId;
    // The sky's gradient from the top of the view down to the horizon.
    engine::Color skyTop{}, skyMiddle{}, skyHorizon{};
    bool hasStars = false;
    engine::Color sunLight{}, ambient{};
    float sunIntensity = 1;
    engine::Vector3 sunAngles{};  // degrees, the turn of the light shining along its forward axis
    SkyBody sun{}, moon{};
    // A band of the planet's own ring arching over the sky, see-through.
    engine::Color ringArc{0, 0, 0, 0};
    GroundColors ground{};
    float grain = 0.2f;  // 0..1, the ground's noise shading
    BackdropLayer layers[3]{};
    Prop props[3]{};
    engine::Color propColors[3]{};
};

// The look of the planet whose id starts `trackId` ("ICE1" is on "ICE");
// the first planet's for an unknown one.
const PlanetLook& PlanetLookOf(std::string_view trackId);

}  // namespace content::tracks
