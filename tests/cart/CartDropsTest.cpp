#include <string>

#include "cart/CartRules.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/game/RaceFixture.h"

namespace {
struct Orientation {
    const char* name;
    engine::Quaternion rotation;
    bool bodyFirst;  // the body, not the wheels, meets the ground
};

const Orientation kOrientations[] = {
    {"wheels down", engine::Quaternion::Identity(), false},
    {"upside down", engine::Quaternion::AngleAxis(180, {0, 0, 1}), true},
    {"on its side", engine::Quaternion::AngleAxis(90, {0, 0, 1}), true},
    {"nose down", engine::Quaternion::AngleAxis(90, {1, 0, 0}), true},
};

// Landing speeds in m/s: a jump comes down at up to about 15, a fall into a
// pit faster.
const float kSpeeds[] = {15, 20, 30, 40, 50, 60};
constexpr float kJumpSpeed = 15;

// Where in a physics step the cart meets the ground: the start height moves
// by a tenth of one step's travel per phase.
constexpr int kPhases = 10;
constexpr float kDropZ = 30;        // flat ground on ICE1
constexpr float kStartLift = 4.0f;  // m above the ground, the cart's root

struct Landing {
    float heightAfter;  // m of the cart's root above the ground, 0.4 s after the landing
    float firstLoss;    // durability taken in the first step that took any
};
}  // namespace

class CartDrops : public RaceFixture {
  protected:
    void SetUp() override {
        SetUpRace("ICE1");
        PressStart();
        RunCountdown();
        RunFor(0.2);
    }

    // Drops the fresh cart in `o` at `speed`, without gravity until it lands
    // so that `speed` is its landing speed.
    Landing Drop(const Orientation& o, float speed, int phase) {
        engine::PhysicsWorld& world = engine.GetSubsystem<engine::PhysicsWorld>();
        const engine::Vector3 gravity = world.gravity();
        cart().Steralize();
        const float lift = kStartLift + speed * engine::Time::fixedDeltaTime * phase / kPhases;
        body().SetPosition({0, GroundY(kDropZ) + lift, kDropZ});
        body().SetRotation(o.rotation);
        body().SetVelocity({0, -speed, 0});
        body().SetAngularVelocity({0, 0, 0});
        world.SetGravity({0, 0, 0});
        Landing landing{0, 0};
        const int steps =
            static_cast<int>((kStartLift / speed + 0.1f) / engine::Time::fixedDeltaTime);
        for (int i = 0; i < steps; ++i) {
            const float before = cart().currentDurability;
            Steps(1);
            if (landing.firstLoss == 0) landing.firstLoss = before - cart().currentDurability;
        }
        world.SetGravity(gravity);
        RunFor(0.4);
        landing.heightAfter = body().position().y - GroundY(kDropZ);
        return landing;
    }
};

TEST_F(CartDrops, FastDropsInEveryOrientationLandOnTheTrackAndBodyHitsCostTheirStrength) {
    for (const Orientation& o : kOrientations) {
        for (float speed : kSpeeds) {
            // The strength of stopping the whole cart dead.
            const float fullStop = Controller::CartRules::ImpactStrength(
                body().mass() * speed, engine::Time::fixedDeltaTime);
            for (int phase = 0; phase < kPhases; ++phase) {
                SCOPED_TRACE(std::string(o.name) + " at " +
                             std::to_string(static_cast<int>(speed)) + " m/s, phase " +
                             std::to_string(phase));
                const Landing landing = Drop(o, speed, phase);
                EXPECT_GT(landing.heightAfter, -0.2f) << "fell through the track";
                EXPECT_LT(landing.heightAfter, 2.0f) << "thrown back up";
                if (o.bodyFirst) {
                    // A corner first turns the cart a little, so a bit less.
                    EXPECT_GT(landing.firstLoss, 0.85f * fullStop);
                    EXPECT_LT(landing.firstLoss, 1.1f * fullStop);
                } else if (speed <= kJumpSpeed) {
                    EXPECT_EQ(landing.firstLoss, 0) << "the springs take a jump's landing";
                }
            }
        }
    }
}
