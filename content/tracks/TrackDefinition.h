#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A track as data: side-on ground profiles along +z (the cart's lane is
// x = 0, the challenger's x = -8), the finish line, fuel pick-ups and trap
// zones. Read from content/tracks/data/<TrackID>.json.
namespace content::tracks {

// A point of a ground profile: height y at distance z, metres.
struct ProfilePoint {
    float z = 0;
    float y = 0;
};

// One unbroken run of ground; gaps lie between pieces. Points are in
// increasing z.
struct TrackPiece {
    std::vector<ProfilePoint> points;
};

struct FuelPickup {
    float z = 0;
    bool isLarge = false;  // "FuelLarge" (250) rather than "FuelSmall" (125)
};

// A zone where a stalled cart is stuck (a pit): from zStart to zEnd, from
// below the ground up to height yTop.
struct TrapZone {
    float zStart = 0, zEnd = 0, yTop = 0;
};

struct TrackDefinition {
    std::string trackId;
    float finishZ = 0;  // where the finish line stands
    std::vector<TrackPiece> pieces;
    std::vector<FuelPickup> fuel;
    std::vector<TrapZone> traps;
};

// Track data that does not make a track: the message names the track and
// the field.
class TrackDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses one track file. Throws TrackDataError.
TrackDefinition ParseTrackDefinition(std::string_view json);

// Every track compiled into the binary, in file-name order.
const std::vector<TrackDefinition>& BuiltInTracks();
// The built-in track of that id; nullptr when there is none.
const TrackDefinition* FindBuiltInTrack(std::string_view trackId);

}  // namespace content::tracks
