/*
 * Checks the data of the built-in tracks without running an engine: the catalogue and the tracks
 * must agree, the ground must leave room to start and stop, and pick-ups, traps and gaps must sit
 * where play needs them. The ground checks sample GroundHeightAt along z, which gives a height
 * where there is ground and an empty optional over a gap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/CatalogueData.h"
#include "content/tracks/GroundProfile.h"
#include "content/tracks/TrackDefinition.h"

using namespace content::tracks;

namespace {
// The order matters: the growth test compares each planet with the one before it.
const char* const kPlanets[] = {"ICE", "SAND", "MOON", "POISON", "MARS", "RING"};

// Walks to the finish in steps of 0.5, adding to the run while there is no ground and resetting it
// where there is. Three empty samples in a row give 1.5, so a gap is measured only to the nearest
// step.
float LongestStretchWithoutGround(const TrackDefinition& track) {
    float longest = 0, run = 0;
    for (float z = 0; z < track.finishZ; z += 0.5f) {
        run = GroundHeightAt(track, z) ? 0 : run + 0.5f;
        longest = std::max(longest, run);
    }
    return longest;
}
}  // namespace

TEST(BuiltInTracks, EveryCatalogueTrackHasItsShape) {
    auto catalogue = content::LoadCatalogue();
    ASSERT_FALSE(catalogue.tracks.empty());
    for (const auto& track : catalogue.tracks) {
        EXPECT_NE(FindBuiltInTrack(track->TrackID), nullptr) << track->TrackID;
        EXPECT_EQ(track->Template, "Track" + track->TrackID)
            << "the template name the builder registers";
    }
}

TEST(BuiltInTracks, StartLevelAtTheOriginAndEndWithRoomToStop) {
    for (const TrackDefinition& track : BuiltInTracks()) {
        SCOPED_TRACE(track.trackId);
        for (float z = -20; z <= 20; z += 1)
            EXPECT_NEAR(*GroundHeightAt(track, z), 0, 1e-3f) << "z " << z;
        for (float z = track.finishZ - 5; z <= track.finishZ + 150; z += 5) {
            EXPECT_TRUE(GroundHeightAt(track, z).has_value()) << "ground at z " << z;
        }
    }
}

TEST(BuiltInTracks, StayWellBelowTheElevationWarning) {
    // At 250 the race warns and explodes the cart after 10 s.
    for (const TrackDefinition& track : BuiltInTracks()) {
        for (const TrackPiece& piece : track.pieces) {
            for (const ProfilePoint& p : piece.points)
                EXPECT_LT(std::fabs(p.y), 100) << track.trackId;
        }
    }
}

TEST(BuiltInTracks, PutFuelOverGroundAndTrapsUnderIt) {
    for (const TrackDefinition& track : BuiltInTracks()) {
        SCOPED_TRACE(track.trackId);
        EXPECT_FALSE(track.fuel.empty());
        for (const FuelPickup& f : track.fuel) {
            EXPECT_TRUE(GroundHeightAt(track, f.z).has_value()) << "fuel at z " << f.z;
            EXPECT_LT(f.z, track.finishZ);
        }
        for (const TrapZone& trap : track.traps) {
            // The middle of the zone stands for all of it: a trap from 100 to 110 is sampled at
            // 105, where its top must rise above the ground.
            auto ground = GroundHeightAt(track, 0.5f * (trap.zStart + trap.zEnd));
            ASSERT_TRUE(ground.has_value());
            EXPECT_GT(trap.yTop, *ground) << "trap at z " << trap.zStart;
        }
    }
}

TEST(BuiltInTracks, GrowLongerAndWiderGappedPlanetByPlanet) {
    float previousShortest = 0, previousGap = 0;
    for (const char* planet : kPlanets) {
        // A huge start value lets std::min take the first track's length.
        float shortest = 1e9f, widestGap = 0;
        for (int n = 1; n <= 3; ++n) {
            const TrackDefinition* track =
                FindBuiltInTrack(std::string(planet) + std::to_string(n));
            ASSERT_NE(track, nullptr) << planet << n;
            shortest = std::min(shortest, track->finishZ);
            widestGap = std::max(widestGap, LongestStretchWithoutGround(*track));
        }
        // The shortest of the three tracks must strictly grow, while the widest gap may equal the
        // previous planet's.
        EXPECT_GT(shortest, previousShortest) << planet;
        EXPECT_GE(widestGap, previousGap) << planet;
        previousShortest = shortest;
        previousGap = widestGap;
    }
}
