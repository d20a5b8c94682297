/*
 * Checks ChatFilter in two roles: as the one filter the whole game shares, and as a component that
 * serves only its own object. Each fixture passes EngineFixture a callback that puts a filter
 * listing "darn" into the scene. The tests then compare the static Filter, which goes through the
 * engine, with FilterString on a single component.
 */
#include <gtest/gtest.h>

#include "core/SceneObjectNames.h"
#include "menus/ChatFilter.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogSince.h"

namespace {

// The game's filter as the loading scene carries it, listing "darn".
class GlobalChatFilter : public EngineFixture {
  protected:
    GlobalChatFilter()
        : EngineFixture([](engine::Scene& s) {
              s.CreateRoot(Controller::SceneObjects::kGameManager)
                  .AddComponent<ChatFilter>()
                  .dirtyWordList = {"darn"};
          }) {}
};

TEST_F(GlobalChatFilter, FiltersWithTheFilterOnTheGameManagerKeptAcrossScenes) {
    ChatFilter::FilterResult result = ChatFilter::Filter(engine, "oh darn");
    EXPECT_EQ(result.output, "oh ****");
    EXPECT_TRUE(result.dirty);
    EXPECT_TRUE(engine.Find(Controller::SceneObjects::kGameManager)->survivesSceneChanges());
}

TEST_F(GlobalChatFilter, ASecondFilterRemovesItsObjectAndTheFirstStaysTheGamesFilter) {
    test_support::LogSince log;
    // Lists a different word from the first filter, so the last check can tell which of the two
    // answers.
    engine.CreateObject("SecondFilter").AddComponent<ChatFilter>().dirtyWordList = {"dawn"};
    Frames(1);
    EXPECT_EQ(engine.Find("SecondFilter"), nullptr);
    EXPECT_TRUE(log.HasLine(engine::LogLevel::Info,
                            "Static ChatFilter already exists, destroying new one."));
    EXPECT_TRUE(ChatFilter::Filter(engine, "darn").dirty);
}

TEST_F(GlobalChatFilter, OnceTheFilterIsGoneFilteringGivesAnEmptyCleanResultAndAnError) {
    engine.Destroy(*engine.Find(Controller::SceneObjects::kGameManager));
    Frames(1);
    // Started after the removal, so the error line has to come from the Filter call below.
    test_support::LogSince log;
    ChatFilter::FilterResult result = ChatFilter::Filter(engine, "darn");
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(result.dirty);
    EXPECT_TRUE(log.HasLine(engine::LogLevel::Error, "No ChatFilter has been created."));
}

// A filter that is not the game's filters with its own list only.
class LocalChatFilter : public EngineFixture {
  protected:
    LocalChatFilter()
        : EngineFixture([](engine::Scene& s) {
              auto& filter = s.CreateRoot("NameField").AddComponent<ChatFilter>();
              // Cleared only once AddComponent has returned, so the test relies on the component
              // reading this flag later than its creation.
              filter.StaticAndPersistentFilter = false;
              filter.dirtyWordList = {"darn"};
          }) {}
};

TEST_F(LocalChatFilter, FiltersButIsNotTheGamesFilter) {
    auto* filter = engine.Find("NameField")->GetComponent<ChatFilter>();
    EXPECT_TRUE(filter->FilterString("darn").dirty);
    EXPECT_FALSE(engine.Find("NameField")->survivesSceneChanges());
    // The same word is dirty for the component above, so a clean result here means the static call
    // did not reach it.
    EXPECT_FALSE(ChatFilter::Filter(engine, "darn").dirty);
}

}  // namespace
