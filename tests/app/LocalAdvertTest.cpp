// The desktop's advert: the game's own card, counted down in game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "menus/LocalAdvertising.h"
#include "tests/support/EngineFixture.h"

namespace {

using Controller::ShowResult;

// Runs the advert service in a built advertising scene and writes its four events into one list,
// so a test can check their order as well as their content. The listeners are attached in the
// constructor, before a test calls Initialize, because the ready event fires inside that call.
class LocalAdvert : public EngineFixture {
  protected:
    LocalAdvert() : EngineFixture(content::BuildAdvertising) {
        service = &engine.RequirePath("Advertising")
                       .AddComponent<Controller::LocalAdvertising>("gravcart-test");
        service->onReady.AddListener(
            [this](const std::string& p) { events.push_back("ready " + p); });
        service->onStarted.AddListener(
            [this](const std::string& p) { events.push_back("started " + p); });
        service->onFinished.AddListener([this](const std::string&, ShowResult r) {
            events.push_back("finished " + std::to_string(static_cast<int>(r)));
        });
        service->onError.AddListener(
            [this](const std::string& m) { events.push_back("error " + m); });
    }
    bool CardShown() { return engine.RequirePath("Advertising/Card").activeInHierarchy(); }
    bool SkipShown() {
        return engine.RequirePath("Advertising/Card/SkipButton").activeInHierarchy();
    }
    std::string Countdown() {
        return engine.RequirePath("Advertising/Card/Countdown").GetComponent<engine::Text>()->text;
    }
    // Turns seconds into frames at 60 a second and drops any part of a frame: 5.5 becomes 330
    // frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60)); }

    Controller::LocalAdvertising* service = nullptr;
    std::vector<std::string> events;
};

// No frame runs here, so the error has to be raised inside Initialize itself. The id is quoted in
// the message, which keeps an empty one visible.
TEST_F(LocalAdvert, AnUnknownOrEmptyGameIdIsAnError) {
    for (const char* id : {"", "another-game"}) {
        service->Initialize(id, true);
        EXPECT_FALSE(service->isInitialized()) << id;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"error unknown advertising game id \"\"",
                                                "error unknown advertising game id "
                                                "\"another-game\""}));
}

TEST_F(LocalAdvert, AWatchedCardCountsDownOffersASkipLaterAndFinishes) {
    EXPECT_FALSE(CardShown());
    service->Initialize("gravcart-test", true);
    service->Show("rewardedVideo");
    Frames(1);
    EXPECT_TRUE(CardShown());
    EXPECT_EQ(Countdown(), "15");
    EXPECT_FALSE(SkipShown());
    // With the single frame before it this makes 331 frames, about 5.52 s. Some 9.48 s are left,
    // and the countdown rounds that up to 10.
    Seconds(5.5);
    EXPECT_TRUE(SkipShown());
    EXPECT_EQ(Countdown(), "10");
    // Now 931 frames have run, about 15.52 s, which is past the 15 s total, so the card closes by
    // itself. Result 2 stands for a full watch, and a skip gives 1.
    Seconds(10);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(events, (std::vector<std::string>{"ready rewardedVideo", "started rewardedVideo",
                                                "finished 2", "ready rewardedVideo"}));
}

TEST_F(LocalAdvert, SkippingEndsTheCardAsSkippedAndAnotherCanFollow) {
    service->Initialize("gravcart-test", true);
    service->Show("rewardedVideo");
    Seconds(6);
    ASSERT_TRUE(
        engine.RequirePath("Advertising/Card/SkipButton").GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(CardShown());
    // About 9 s were left at the skip, so 20 s is long enough to expose a countdown that still
    // ran.
    Seconds(20);  // no late finish from the stopped countdown
    EXPECT_EQ(events, (std::vector<std::string>{"ready rewardedVideo", "started rewardedVideo",
                                                "finished 1", "ready rewardedVideo"}));
    service->Show("rewardedVideo");
    Frames(1);
    EXPECT_TRUE(CardShown());
}

// A refused Show reports through onError and leaves the card closed. The early call does not keep
// Initialize from making the advert ready afterwards.
TEST_F(LocalAdvert, ShowingBeforeStartOrAnUnknownPlacementIsAnError) {
    service->Show("rewardedVideo");
    service->Initialize("gravcart-test", true);
    service->Show("banner");
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(events,
              (std::vector<std::string>{"error the advert is not ready", "ready rewardedVideo",
                                        "error no advert for the placement \"banner\""}));
}

}  // namespace
