#include <algorithm>
#include <string>

#include "content/tracks/TrackDefinition.h"
#include "tests/support/game/RaceFixture.h"

namespace {
struct Placement {
    const char* track;
    float z;  // where the cart is put, level, 0.5 m above the ground; past the end, the end's
    bool hasLeftTheTrack;
    bool isInAPit = false;  // inside a trap zone: stuck, not wrecked
};

constexpr float kPastTheEnd = 1e9f;  // 50 m beyond the last ground, with nothing under it

// Each planet's gravity, for how fast a cart falls off; MARS1 has pits with
// floors 30 m below the ground around them, SAND2 and MOON2 pits below a
// ledge (the moon's 300 m long).
const Placement kPlacements[] = {
    {"ICE1", kPastTheEnd, true},    {"SAND1", kPastTheEnd, true}, {"MOON1", kPastTheEnd, true},
    {"POISON1", kPastTheEnd, true}, {"MARS1", kPastTheEnd, true}, {"RING1", kPastTheEnd, true},
    {"MARS1", 20, false},           {"MARS1", 513, false, true},  {"MARS1", 528, false, true},
    {"MARS1", 1310, false, true},   {"SAND2", 640, false, true},  {"MOON2", 1150, false, true},
};
}  // namespace

class OffTrack : public RaceFixture {
  protected:
    void Place(const Placement& p) {
        const float end = content::tracks::FindBuiltInTrack(p.track)->pieces.back().points.back().z;
        PlaceCartAt(std::min(p.z, end), 0.5f);
        if (p.z > end) body().SetPosition(body().position() + engine::Vector3{0, 0, 50});
    }
    // Steps until the cart is a wreck; the seconds it took, or more than `atMost`.
    double SecondsUntilWrecked(double atMost) {
        double seconds = 0;
        while (!cart().isDestroyed && seconds <= atMost) {
            Step();
            seconds += engine::Time::fixedDeltaTime;
        }
        return seconds;
    }
};

TEST_F(OffTrack, ACartThatLeftTheTrackIsAWreckWithinThreeSecondsOnEveryPlanetButOneInAPitIsStuck) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(std::string(p.track) + " at z " + std::to_string(p.z));
        SetUpRace(p.track);
        StartAndRunCountdown();
        Place(p);
        if (p.hasLeftTheTrack) {
            EXPECT_LT(SecondsUntilWrecked(10), 3);
            EXPECT_FALSE(timer().isTiming) << "the wreck ends the race";
        } else {
            EXPECT_GT(SecondsUntilWrecked(3), 3);
            EXPECT_EQ(cart().isStuck, p.isInAPit);
        }
    }
}
