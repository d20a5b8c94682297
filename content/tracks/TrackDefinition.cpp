/*
 * Turns JSON text into TrackDefinition values and serves the tracks embedded in the binary.
 * ParseTrackDefinition checks the shape of a field before reading it and stops at the first
 * problem, so a caller gets a fully checked track or an exception. BuiltInTracks parses the
 * embedded set on its first call and keeps it for FindBuiltInTrack to search. One bad embedded
 * track therefore makes a lookup of any id throw.
 */
#include "content/tracks/TrackDefinition.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/tracks/EmbeddedTracks.h"

namespace content::tracks {

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& trackId, const std::string& what) {
    throw TrackDataError("track " + (trackId.empty() ? std::string("?") : trackId) + ": " + what);
}

float Number(const json& value, const std::string& trackId, const std::string& field) {
    if (!value.is_number()) Fail(trackId, field + " is not a number");
    return value.get<float>();
}

TrackPiece ParsePiece(const json& piece, const std::string& trackId, size_t index) {
    const std::string field = "pieces[" + std::to_string(index) + "]";
    // The order matters: contains is false for a value that is not an object, and reading an
    // absent key from a const json is undefined.
    if (!piece.contains("points") || !piece["points"].is_array() || piece["points"].size() < 2) {
        Fail(trackId, field + " needs at least two points");
    }
    TrackPiece result;
    for (const json& p : piece["points"]) {
        if (!p.is_array() || p.size() != 2)
            Fail(trackId, field + " has a point that is not [z, y]");
        ProfilePoint point{Number(p[0], trackId, field + " z"),
                           Number(p[1], trackId, field + " y")};
        // Compared after conversion to float, and equal z is refused too: 0, 5, 5 fails at the
        // second 5. Neighbouring points thus always lie a distance apart in z.
        if (!result.points.empty() && point.z <= result.points.back().z) {
            Fail(trackId, field + " points do not run forward at z " + std::to_string(point.z));
        }
        result.points.push_back(point);
    }
    return result;
}
}  // namespace

TrackDefinition ParseTrackDefinition(std::string_view text) {
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // turns into a TrackDataError.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw TrackDataError("track data is not a JSON object");
    TrackDefinition track;
    if (!doc.contains("trackId") || !doc["trackId"].is_string()) Fail("", "trackId is missing");
    track.trackId = doc["trackId"].get<std::string>();
    if (!doc.contains("finishZ")) Fail(track.trackId, "finishZ is missing");
    track.finishZ = Number(doc["finishZ"], track.trackId, "finishZ");
    if (!doc.contains("pieces") || !doc["pieces"].is_array() || doc["pieces"].empty()) {
        Fail(track.trackId, "pieces are missing");
    }
    for (size_t i = 0; i < doc["pieces"].size(); ++i) {
        track.pieces.push_back(ParsePiece(doc["pieces"][i], track.trackId, i));
    }
    // Fuel and traps are optional: a missing key gives an empty array and no entries.
    for (const json& f : doc.value("fuel", json::array())) {
        if (!f.is_array() || f.size() != 2 || !f[1].is_string())
            Fail(track.trackId, "fuel entry is not [z, kind]");
        const std::string kind = f[1].get<std::string>();
        if (kind != "FuelSmall" && kind != "FuelLarge") Fail(track.trackId, "fuel kind " + kind);
        track.fuel.push_back({Number(f[0], track.trackId, "fuel z"), kind == "FuelLarge"});
    }
    for (const json& t : doc.value("traps", json::array())) {
        if (!t.is_array() || t.size() != 3)
            Fail(track.trackId, "trap entry is not [zStart, zEnd, yTop]");
        TrapZone zone{Number(t[0], track.trackId, "trap zStart"),
                      Number(t[1], track.trackId, "trap zEnd"),
                      Number(t[2], track.trackId, "trap yTop")};
        if (zone.zEnd <= zone.zStart) Fail(track.trackId, "trap ends before it starts");
        track.traps.push_back(zone);
    }
    // Both front() calls rely on the checks above: at least one piece, with at least two points in
    // it.
    const ProfilePoint& first = track.pieces.front().points.front();
    if (first.z > 0) Fail(track.trackId, "the first piece must reach back behind the start at z 0");
    return track;
}

const std::vector<TrackDefinition>& BuiltInTracks() {
    // Built once, on first use. If a track throws, the static stays uninitialised and the next
    // call parses again.
    static const std::vector<TrackDefinition> tracks = [] {
        std::vector<TrackDefinition> all;
        for (const auto& file : EmbeddedTrackFiles())
            all.push_back(ParseTrackDefinition(file.text));
        return all;
    }();
    return tracks;
}

const TrackDefinition* FindBuiltInTrack(std::string_view trackId) {
    const auto& all = BuiltInTracks();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const TrackDefinition& t) { return t.trackId == trackId; });
    // The pointer stays valid while the program runs, since the static vector never changes. With
    // duplicate ids the first wins.
    return it == all.end() ? nullptr : &*it;
}

}  // namespace content::tracks
