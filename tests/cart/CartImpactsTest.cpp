/*
 * Feeds the cart hand-made contacts with the track and checks what they cost: durability, crash
 * sounds, particles and, in the end, the explosion. Most tests call the collision handlers
 * directly with a TrackContact of a chosen strength, so the outcome does not depend on how the
 * cart happens to land. Enter stands for a hit, Stay starts a scrape that runs on with time, and
 * Exit ends it. The explosion is a routine started on the cart; its first effects show at once,
 * later ones only after the race has run on for some seconds.
 */
#include <vector>

#include "audio/SFXController.h"
#include "cart/CartParticles.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "race/TimerController.h"
#include "tests/support/game/RaceFixture.h"

using Controller::SFXController;

namespace {
// A contact with the track as the physics world reports it.
class TrackContact {
  public:
    // Builds the impulse backwards from the wanted strength, which the cart works out as impulse /
    // step time / 1000. With a step of 0.02 s, strength 500 becomes an impulse of 10000. The
    // second contact point lies 0.5 m further along z, so a test can tell the last point from the
    // first.
    TrackContact(engine::Engine& e, float strength, engine::Vector3 point = {0, 0.5f, 1})
        : points_{{point, {0, 1, 0}, 0, 0},
                  {point + engine::Vector3{0, 0, 0.5f}, {0, 1, 0}, 0, 0}} {
        track_ = e.FindWithTag("Track");
        collision.gameObject = track_;
        collision.impulseMagnitude = strength * engine::Time::fixedDeltaTime * 1000;
        collision.impulse = {0, collision.impulseMagnitude, 0};
        collision.contacts = points_;
    }
    engine::Collision collision;

  private:
    engine::GameObject* track_;
    std::vector<engine::ContactPoint> points_;
};

// The volume of whichever crash sound `hit` played; -1 when none did.
template <class Hit>
float CrashVolumeOf(SFXController& sfx, Hit hit) {
    // Compares play counts rather than asking what is playing, so a crash sound still running from
    // earlier is not taken for a new one. Either of the two may be picked for a hit, hence both
    // are watched.
    const auto first = sfx.crash1->playCount(), second = sfx.crash2->playCount();
    hit();
    if (sfx.crash1->playCount() > first) return sfx.crash1->volume;
    if (sfx.crash2->playCount() > second) return sfx.crash2->volume;
    return -1;
}
}  // namespace

class CartImpacts : public RaceFixture {
  protected:
    void SetUp() override {
        SetUpRace("ICE1");
        PressStart();
        RunCountdown();
        RunFor(0.5);
    }
    // The temporary contact lives until the handler has returned, so its points stay valid for the
    // whole call.
    void Hit(float strength) { cart().OnCollisionEnter(TrackContact(engine, strength).collision); }
};

// 500 is the edge itself: a hit has to be stronger than this to be felt.
TEST_F(CartImpacts, AHitOf500DoesNothing) {
    EXPECT_EQ(CrashVolumeOf(SFXController::Instance(engine), [&] { Hit(500); }), -1);
    EXPECT_FLOAT_EQ(cart().currentDurability, cart().settings().maxDurability);
    EXPECT_TRUE(cart().objectsToDestroy.empty());
}

TEST_F(CartImpacts, AHitOf501Costs501AndCrashesAtASixth) {
    // The volume is the strength's share of a full crash at 3000: 501 / 3000 = 0.167. The
    // durability pays the whole 501, not just the part above 500.
    EXPECT_NEAR(CrashVolumeOf(SFXController::Instance(engine), [&] { Hit(501); }), 0.167f, 1e-3f);
    EXPECT_NEAR(cart().currentDurability, cart().settings().maxDurability - 501, 0.01f);
    ASSERT_EQ(cart().objectsToDestroy.size(), 1u) << "impact particles";
}

TEST_F(CartImpacts, AHardHitCrashesAtFullVolumeWithTheLargestParticles) {
    // 3500 / 3000 would be above 1; the volume stops there.
    EXPECT_FLOAT_EQ(CrashVolumeOf(SFXController::Instance(engine), [&] { Hit(3500); }), 1);
    ASSERT_EQ(cart().objectsToDestroy.size(), 1u);
    engine::GameObject& particles = *cart().objectsToDestroy.front().get();
    EXPECT_EQ(particles.parent(), &cart().gameObject());
    for (auto* p : particles.GetComponentsInChildren<engine::ParticleSystem>()) {
        EXPECT_FLOAT_EQ(p->startSize.min, 4);
        EXPECT_EQ(p->startColor, cart().particleColor);
        EXPECT_TRUE(p->isPlaying());
    }
}

TEST_F(CartImpacts, AHitBeyondTheDurabilityLeftExplodesAndLeavesItBelowZero) {
    cart().currentDurability = 1000;
    Hit(1200);
    EXPECT_TRUE(cart().isDestroyed);
    // 1000 - 1200 = -200: the durability is not clamped at zero.
    EXPECT_NEAR(cart().currentDurability, -200, 0.01f);
    EXPECT_TRUE(cart().destroyedPosition.has_value());
    EXPECT_FALSE(timer().isTiming) << "the explosion finishes the race";
}

TEST_F(CartImpacts, HitsOfOtherObjectsCostNothing) {
    // 2000 is well above what the cart feels, so only the object hit can be the reason that
    // nothing is lost.
    TrackContact contact(engine, 2000);
    engine::GameObject& rock = engine.CreateObject("Rock");
    contact.collision.gameObject = &rock;
    cart().OnCollisionEnter(contact.collision);
    EXPECT_FLOAT_EQ(cart().currentDurability, cart().settings().maxDurability);
}

TEST_F(CartImpacts, ScrapingForThreeSecondsExplodesEvenWithDurabilityLeft) {
    // Strength 0 keeps the impact itself out of it; only the time in contact counts. One Stay call
    // is enough to set the timer, which then runs until Exit or the explosion.
    TrackContact contact(engine, 0);
    cart().OnCollisionStay(contact.collision);
    ASSERT_TRUE(cart().collisionExplosionTimer.has_value());
    RunFor(2.9);
    EXPECT_FALSE(cart().isDestroyed);
    // 2.9 + 0.15 = 3.05 s, just past the limit of three seconds.
    RunFor(0.15);
    EXPECT_TRUE(cart().isDestroyed);
    // Scraping costs about 500 a second, so three seconds take some 1500. What remains shows that
    // the timer, not the drain, set off the explosion.
    EXPECT_GT(cart().currentDurability, 0);
    EXPECT_FALSE(cart().collisionExplosionTimer.has_value());
}

TEST_F(CartImpacts, LiftingOffAfter2Point9SecondsKeepsTheDurabilityLost) {
    TrackContact contact(engine, 0);
    cart().OnCollisionStay(contact.collision);
    RunFor(2.9);
    cart().OnCollisionExit(contact.collision);
    EXPECT_FALSE(cart().collisionExplosionTimer.has_value());
    // Read right after the exit, about 1450, and compared again a second later to show that the
    // drain has stopped.
    const float lost = cart().settings().maxDurability - cart().currentDurability;
    EXPECT_NEAR(lost, 500 * 2.9f, 500 * 0.05f) << "500 per second";
    RunFor(1);
    EXPECT_FALSE(cart().isDestroyed);
    EXPECT_FLOAT_EQ(cart().settings().maxDurability - cart().currentDurability, lost);
}

TEST_F(CartImpacts, ACartWithNoDurabilityLeftExplodesOnceWithoutAFeltHit) {
    SFXController& sfx = SFXController::Instance(engine);
    struct Case {
        const char* how;
        float durability;
        bool scrapeBriefly, knockLightly;
    } cases[] = {
        {"a short scrape drains the last of it", 5, true, false},
        {"left at -9 by scraping, then knocked too lightly to count", -9, false, true},
        {"left at exactly zero", 0, false, false},
    };
    for (const Case& c : cases) {
        // Every case ends in a wreck, so each one starts a new race; the durability is set
        // afterwards, on the new cart state.
        SetUp();
        cart().currentDurability = c.durability;
        // The sound controller serves all the cases, so the count is taken anew and only the
        // increase is checked. Exactly one more also rules out an explosion that starts again on
        // each step.
        const auto explosions = sfx.Explosion->playCount();
        if (c.scrapeBriefly) {
            TrackContact contact(engine, 0);
            cart().OnCollisionStay(contact.collision);
            // 0.1 s at 500 a second costs about 50, more than the 5 that are left.
            RunFor(0.1);
            cart().OnCollisionExit(contact.collision);  // bounced off before 3 s
        }
        // 400 is below the threshold, so the knock takes no durability; the cart explodes for what
        // it had already lost.
        if (c.knockLightly) Hit(400);
        RunFor(1);
        EXPECT_TRUE(cart().isDestroyed) << c.how;
        EXPECT_LE(cart().currentDurability, 0) << c.how;
        EXPECT_EQ(sfx.Explosion->playCount(), explosions + 1) << c.how;
        EXPECT_FALSE(timer().isTiming) << c.how << ": the explosion finishes the race";
    }
}

TEST_F(CartImpacts, ScrapingMovesTheSlideParticlesAlongAndTheContactsEndSwitchesThemOff) {
    // The contact lies 3 m to the side, yet the particles are expected at x = 0; only their place
    // along the track follows the contact.
    TrackContact first(engine, 0, {3, 0.2f, 2});
    cart().OnCollisionStay(first.collision);
    ASSERT_EQ(cart().objectsToDestroy.size(), 1u);
    engine::GameObject& slide = *cart().objectsToDestroy.front().get();
    EXPECT_FLOAT_EQ(slide.transform().position().x, 0)
        << "the slide particles stay in the cart's plane";
    TrackContact later(engine, 0, {0, 0.2f, 6});
    cart().OnCollisionStay(later.collision);
    // The contact starts at z = 6 and its second point is 0.5 further.
    EXPECT_NEAR(slide.transform().position().z, 6.5f, 1e-4f) << "moved to the last contact point";
    EXPECT_TRUE(SFXController::Instance(engine).slidingLoop->isPlaying());
    cart().OnCollisionExit(later.collision);
    EXPECT_FALSE(SFXController::Instance(engine).slidingLoop->isPlaying());
    Controller::ForEachParticleSystemTagged(engine, "SlideParticle", [](engine::ParticleSystem& p) {
        EXPECT_FALSE(p.emission.enabled);
    });
}

// Uses the plain fixture because the setup of CartImpacts would already have run the countdown to
// its end.
TEST_F(RaceFixture, AnExplosionBeforeTheClockRunsDoesNothing) {
    SetUpRace("ICE1");
    PressStart();
    Steps(5);
    ASSERT_TRUE(timer().isCountingDown);
    cart().StartRoutine(cart().Explode());
    EXPECT_FALSE(cart().isDestroyed);
}

TEST_F(CartImpacts, TheExplosionThrowsTheTiresOffAndSwapsTheColliders) {
    // Fetched before the explosion, while the tire still hangs on the cart, and used afterwards to
    // find out where it went.
    engine::GameObject* tire = cart().TireFrontLeft.get();
    ASSERT_NE(tire, nullptr);
    cart().StartRoutine(cart().Explode());
    // No step has passed since the routine was started: the destroyed flag, the loose tires and
    // the swapped colliders belong to its immediate part. The wheels are given 0.2 s, the end of
    // the explosion's particles about six.
    EXPECT_TRUE(cart().isDestroyed);
    EXPECT_EQ(tire->parent(), nullptr) << "off the cart, to the scene root";
    EXPECT_NE(tire->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(cart().gameObject().GetComponent<engine::BoxCollider>()->enabled());
    for (const auto& c : cart().gameObject().components()) {
        if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c.get())) {
            EXPECT_TRUE(capsule->enabled()) << "the wreck's capsules come on";
        }
    }
    EXPECT_EQ(body().constraints(), engine::RigidbodyConstraints::None);
    RunFor(0.2);
    for (auto* wheel : cart().wheels()) EXPECT_FALSE(wheel && wheel->enabled());
    RunFor(6);
    Controller::ForEachParticleSystemTagged(
        engine, "Explosion", [](engine::ParticleSystem& p) { EXPECT_FALSE(p.emission.enabled); });
}

TEST_F(CartImpacts, AWreckEndsTheRaceAtOnceAndItsLoopsStopWhenTheExplosionBurnsOut) {
    SFXController& sfx = SFXController::Instance(engine);
    cart().StartRoutine(cart().Explode());
    EXPECT_FALSE(timer().isTiming) << "the race's finish has begun";
    // Started after the explosion on purpose, so that what silences them later is the routine's
    // end, between 5.0 and 5.2 s.
    sfx.StartEngineActiveLoop();
    sfx.StartTireLoop();
    RunFor(5.0);
    EXPECT_TRUE(sfx.EngineActiveLoop->isPlaying());
    RunFor(0.2);
    EXPECT_FALSE(sfx.EngineActiveLoop->isPlaying());
    EXPECT_FALSE(sfx.tireLoop->isPlaying());
}

TEST_F(CartImpacts, SmokeAndTheDamageLoopGrowBelowTheWarning) {
    cart().currentDurability = 3000;  // the warning is at 4000
    Steps(1);
    SFXController& sfx = SFXController::Instance(engine);
    EXPECT_TRUE(sfx.damagedLoop->isPlaying());
    // 3000 is a quarter below 4000: a quarter of 0.4 gives the volume, a quarter of 0.5 the
    // smoke's alpha of 0.125.
    EXPECT_NEAR(sfx.damagedLoop->volume, 0.1f, 1e-5f);
    engine::ParticleSystem* smoke =
        engine.FindWithTag("RacingDurabilitySmoke")->GetComponent<engine::ParticleSystem>();
    EXPECT_NEAR(smoke->startColor.a, 0.125f, 1e-5f);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_TRUE(cart().isSmoking);
}

TEST_F(CartImpacts, AboveTheWarningThereIsNoSmoke) {
    Steps(5);
    EXPECT_FALSE(cart().isSmoking);
    EXPECT_FALSE(SFXController::Instance(engine).damagedLoop->isPlaying());
}

TEST_F(CartImpacts, TheLandingSoundGrowsWithTimeInTheAir) {
    struct Row {
        float seconds, volume, tolerance;
    } rows[] = {{3.5f, 0.5f, 0.01f}, {8, 0.8f, 1e-4f}};
    for (const Row& r : rows) {
        PlaceCartAt(30, 300);  // far above the ground, falling
        body().SetVelocity({0, 0, 0});
        engine::PhysicsWorld& world = engine.GetSubsystem<engine::PhysicsWorld>();
        // Without gravity or speed the cart hangs in the air for exactly the time of the row.
        // Gravity then returns and the cart is put 5 cm above the ground to land.
        world.SetGravity({0, 0, 0});
        RunFor(r.seconds);
        world.SetGravity({0, -9, 0});
        PlaceCartAt(30, 0.05f);
        RunFor(0.3);
        // The last short drop adds a little air time, which the 3.5 s row allows for: 0.01 of
        // volume is about 0.12 s. At 8 s the volume has reached its cap of 0.8, so that row can be
        // strict.
        EXPECT_NEAR(SFXController::Instance(engine).land->volume, r.volume, r.tolerance)
            << r.seconds << " s";
    }
}

TEST_F(CartImpacts, TheResetClearsTheRaceAndPutsTheCartBackAtTheOrigin) {
    cart().currentDurability = 500;
    // 500 - 800 leaves -300, which wrecks the cart, so that the reset has a destroyed state,
    // particles and a position to clear. The stuck flag and the held button add the rest.
    Hit(800);
    ASSERT_TRUE(cart().isDestroyed);
    cart().isStuck = true;
    Press("GoButton");
    cart().Steralize();
    EXPECT_TRUE(cart().objectsToDestroy.empty());
    EXPECT_FALSE(cart().isDestroyed);
    EXPECT_FALSE(cart().destroyedPosition.has_value());
    EXPECT_FALSE(cart().isDriving);
    EXPECT_FALSE(cart().isStuck);
    EXPECT_FLOAT_EQ(cart().currentDurability, cart().settings().maxDurability);
    EXPECT_EQ(cart().transform().position(), (engine::Vector3{0, 0, 0}));
}

TEST_F(CartImpacts, TrapZonesMarkTheCartStuckUntilItLeaves) {
    engine::GameObject& zone = engine.CreateObject("Trap");
    zone.SetTag("PlayerTrap");
    auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vector3{4, 4, 4});
    box.SetTrigger(true);
    // The zone sits 80 m below the origin and the test calls the trigger handlers itself, so the
    // cart never has to drive into it.
    zone.transform().SetPosition({0, -80, 0});
    cart().OnTriggerEnter(box);
    EXPECT_TRUE(cart().isStuck);
    cart().OnTriggerExit(box);
    EXPECT_FALSE(cart().isStuck);
}
