/*
 * Checks how the challenger's cart reacts to touching the world: tires on the ground, fuel
 * pick-ups, impact particles and scrape particles. The tire and pick-up tests place objects and
 * let physics steps find the overlaps. The particle tests hand made-up collisions straight to the
 * cart's collision controller, so that each test picks the exact contact points. A playback has to
 * run for some steps before those calls, because the particles need the velocity it supplies. A
 * scrape begins with a stay call and ends with the exit call.
 */
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collision.h"
#include "replay/playback/ChallengerCollisionController.h"
#include "tests/replay/playback/PlaybackFixture.h"

namespace {

using ChallengerContact = PlaybackFixture;

// A contact of the challenger's body with `other` at these points.
struct FakeContact {
    std::vector<engine::ContactPoint> points;
    engine::Collision collision;

    FakeContact(engine::GameObject& other, std::vector<engine::Vector3> at) {
        // Points differ in position alone, and their order matters: an impact uses the first
        // point, while a moved scrape uses the last.
        for (engine::Vector3 p : at) points.push_back({p, {0, 1, 0}, -0.01f, 1});
        collision.gameObject = &other;
        collision.collider = other.GetComponent<engine::Collider>();
        collision.contacts = points;
    }
};

class ChallengerBodyContact : public PlaybackFixture {
  protected:
    ChallengerBodyContact() {
        contacts = challengerRoot->GetComponent<Controller::ChallengerCollisionController>();
        ground = &TrackGround();
    }
    // Plays a straight drive far enough that the challenger has a velocity.
    void PlayUntilMoving(float metresPerSample = 0.5f) {
        // The velocity reads zero until the playback's frame count reaches 5, and six steps take
        // it just past that. The default 0.5 m per 0.02 s step gives 25 m/s, and 400 samples keep
        // the playback from ending during a test.
        Play(DriveSamples::Straight(400, metresPerSample).ToReplay());
        Steps(6);
    }
    // The impact particles made on the challenger's cart (its parts are
    // clones too).
    std::vector<engine::GameObject*> MadeParticles() const {
        // Compares the whole name and looks at direct children only, so particles parented
        // elsewhere are not counted.
        const std::string clone = std::string(content::cart::kImpactParticlesTemplate) + "(Clone)";
        std::vector<engine::GameObject*> made;
        for (const auto& child : challengerRoot->children()) {
            if (child->name() == clone) made.push_back(child.get());
        }
        return made;
    }

    Controller::ChallengerCollisionController* contacts = nullptr;
    engine::GameObject* ground = nullptr;
};

TEST_F(ChallengerContact, ATireIsGroundedWhileItsTriggerTouchesTheTrack) {
    engine::GameObject& tire = *challengerTires[0];
    // Wheels have a radius of 0.4, so a centre at 0.3 reaches 0.1 below the ground at y = 0, while
    // the height of 6 used next is well clear of it.
    tire.transform().SetPosition({-8, 0.3f, 10});
    Steps(1);
    EXPECT_TRUE(ChallengerTire(0).isGrounded);

    tire.transform().SetPosition({-8, 6, 10});
    Steps(1);
    EXPECT_FALSE(ChallengerTire(0).isGrounded);
    Steps(3);
    EXPECT_FALSE(ChallengerTire(0).isGrounded);  // until it touches the track again

    tire.transform().SetPosition({-8, 0.3f, 12});
    Steps(1);
    EXPECT_TRUE(ChallengerTire(0).isGrounded);
}

TEST_F(ChallengerContact, AFuelPickUpGoesWhenTheChallengersCartReachesIt) {
    engine::GameObject& reached = engine.Instantiate(content::challenger::kFuelSmallTemplate);
    reached.transform().SetPosition({-8, 1, 3});
    engine::GameObject& ahead = engine.Instantiate(content::challenger::kFuelLargeTemplate);
    ahead.transform().SetPosition({-8, 1, 150});
    // The recorded cart took no fuel anywhere.
    Play(DriveSamples::Straight(40, 0.25f).ToReplay());

    // At 0.25 m per sample the cart reaches z = 3 with sample 12, and the 30 steps end on sample
    // 29 at z = 7.25, far short of the second pick-up.
    Steps(30);

    EXPECT_EQ(engine.FindPath("ChallengerFuelSmall(Clone)"), nullptr);
    EXPECT_NE(engine.FindPath("ChallengerFuelLarge(Clone)"), nullptr);
}

// The tire sits exactly on the pick-up while the cart's root stays back near z = 0, so a pick-up
// that reacted to tires would vanish.
TEST_F(ChallengerContact, OtherObjectsLeaveAFuelPickUpInPlace) {
    engine::GameObject& pickup = engine.Instantiate(content::challenger::kFuelSmallTemplate);
    pickup.transform().SetPosition({-8, 1, 40});
    // A tire of the challenger is no cart root.
    challengerTires[1]->transform().SetPosition({-8, 1, 40});

    Steps(3);

    EXPECT_NE(engine.FindPath("ChallengerFuelSmall(Clone)"), nullptr);
}

TEST_F(ChallengerBodyContact, ImpactsInTheFirstFiveSamplesShowNothing) {
    Play(DriveSamples::Straight(40).ToReplay());
    Steps(3);
    FakeContact hit(*ground, {{-8, 0, 1}});
    contacts->OnCollisionEnter(hit.collision);
    EXPECT_TRUE(MadeParticles().empty());
}

TEST_F(ChallengerBodyContact, AnImpactWithTheTrackMakesParticlesSizedByTheReplaysSpeed) {
    PlayUntilMoving(0.5f);
    // The two points differ in x and z, so the position checks below show that the particles
    // appear at the first one.
    FakeContact hit(*ground, {{-8.2f, 0.1f, 3}, {-7.9f, 0.1f, 3.5f}});

    contacts->OnCollisionEnter(hit.collision);

    const auto made = MadeParticles();
    ASSERT_EQ(made.size(), 1u);
    const engine::Vector3 at = made[0]->transform().position();
    EXPECT_NEAR(at.x, -8.2f, 1e-4f);
    EXPECT_NEAR(at.z, 3, 1e-4f);
    // 25 m/s × 1500 / 0.02 / 800 = 2343.75 of 3000 for the largest size.
    const float size = 0.5f + 2343.75f / 3000 * 3.5f;
    auto* sparks = made[0]->GetComponentInChildren<engine::ParticleSystem>();
    EXPECT_NEAR(sparks->startSize.min, size, 1e-3f);
    EXPECT_TRUE(sparks->isPlaying());
    const auto& ice = gameManager().planetParticleColors[0];
    EXPECT_FLOAT_EQ(sparks->startColor.r, ice[0]);
    EXPECT_TRUE(cart().objectsToDestroy.back().Is(made[0]));
}

TEST_F(ChallengerBodyContact, ContactsWithAnythingButTheTrackShowNothing) {
    PlayUntilMoving();
    engine::GameObject& other = engine.CreateObject("Rock");
    FakeContact hit(other, {{-8, 0, 3}});
    contacts->OnCollisionEnter(hit.collision);
    contacts->OnCollisionStay(hit.collision);
    EXPECT_TRUE(MadeParticles().empty());
}

TEST_F(ChallengerBodyContact, AScrapeStartsItsParticlesInThePlayersPlaneThenFollowsTheContact) {
    PlayUntilMoving();

    FakeContact first(*ground, {{-8, 0.2f, 5}, {-8, 0.2f, 6}});
    contacts->OnCollisionStay(first.collision);
    ASSERT_TRUE(contacts->slideParticleTransform);
    // Keeping this reference across the calls shows that later contacts move the same object
    // instead of making another.
    engine::GameObject& slide = *contacts->slideParticleTransform.get();
    // The first call takes z from the first point but x from the player's lane at 0, not the
    // contact's -8.
    EXPECT_NEAR(slide.transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(slide.transform().position().z, 5, 1e-4f);

    // More than 1 m away: the particles jump to the contact's last point.
    FakeContact farther(*ground, {{-8, 0.2f, 7}, {-8, 0.3f, 8}});
    contacts->OnCollisionStay(farther.collision);
    EXPECT_NEAR(slide.transform().position().x, -8, 1e-4f);
    EXPECT_NEAR(slide.transform().position().z, 8, 1e-4f);
    auto* grit = slide.GetComponentInChildren<engine::ParticleSystem>();
    EXPECT_TRUE(grit->isPlaying());
    // 75 display speed is past the 55 of the largest sizes.
    EXPECT_FLOAT_EQ(grit->startSize.min, 2);
    EXPECT_FLOAT_EQ(grit->startSize.max, 4.5f);

    // Within 1 m it stays where it is.
    FakeContact near(*ground, {{-8, 0.2f, 8.5f}});
    contacts->OnCollisionStay(near.collision);
    EXPECT_NEAR(slide.transform().position().z, 8, 1e-4f);
}

TEST_F(ChallengerBodyContact, TheEndOfAScrapeStopsEverySlideParticleSystemInTheRace) {
    PlayUntilMoving();
    // The test makes this one itself and never hands it to the controller, so it shows that the
    // stop reaches slide particles made elsewhere.
    engine::GameObject& playersSlide = engine.Instantiate(content::cart::kSlideParticlesTemplate);
    FakeContact scrape(*ground, {{-8, 0.2f, 5}});
    contacts->OnCollisionStay(scrape.collision);
    // Taken before the exit call, which empties the controller's field while the object itself
    // lives on.
    engine::GameObject* slide = contacts->slideParticleTransform.get();

    contacts->OnCollisionExit(scrape.collision);

    EXPECT_FALSE(contacts->slideParticleTransform);
    EXPECT_FALSE(contacts->slideCollision);
    EXPECT_FALSE(playersSlide.GetComponentInChildren<engine::ParticleSystem>()->emission.enabled);
    // The object stays until the next race's reset.
    ASSERT_NE(slide, nullptr);
    EXPECT_FALSE(slide->isDestroyed());
    EXPECT_FALSE(slide->GetComponentInChildren<engine::ParticleSystem>()->emission.enabled);
}

}  // namespace
