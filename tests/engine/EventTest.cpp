/*
 * Exercises event listeners and the connections that control them, first on bare events, then
 * through components in a running engine. Connect returns a Connection whose end of life removes
 * the handler, so scopes and resets decide who hears an Invoke. The component tests build objects
 * in the fixture's scene and step a frame to let a requested destruction take effect.
 */
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace {

TEST(Event, AConnectionsHandlerRunsUntilTheConnectionIsDroppedOrDisconnected) {
    engine::Event<int> event;
    std::vector<int> heard;
    event.AddListener([&](int v) { heard.push_back(v); });
    {
        engine::Connection scoped = event.Connect([&](int v) { heard.push_back(10 * v); });
        engine::Connection kept = event.Connect([&](int v) { heard.push_back(100 * v); });
        engine::Connection moved = std::move(kept);  // the handler follows the move
        EXPECT_FALSE(kept.isConnected());
        event.Invoke(1);
        moved.Disconnect();
        EXPECT_FALSE(moved.isConnected());
        EXPECT_TRUE(scoped.isConnected());
        event.Invoke(2);
    }
    event.Invoke(3);
    // Invoke(1) reaches all three handlers in the order they were added, giving 1, 10, 100.
    // Invoke(2) comes after moved was disconnected, giving 2, 20. Invoke(3) comes after the block
    // ended scoped, leaving 3.
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 100, 2, 20, 3}));
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(Event, AConnectionOutlivingItsEventDisconnectsHarmlessly) {
    engine::Connection connection;
    {
        engine::Event<> event;
        connection = event.Connect([] {});
        EXPECT_TRUE(connection.isConnected());
    }
    EXPECT_FALSE(connection.isConnected());
    connection.Disconnect();
}

TEST(Event, AHandlerDisconnectedByAnEarlierOneDuringTheCallDoesNotRun) {
    engine::Event<> event;
    // The optional lets the first handler end this connection from inside the call, through reset.
    std::optional<engine::Connection> second;
    int secondCalls = 0;
    event.AddListener([&] { second.reset(); });
    second = event.Connect([&] { ++secondCalls; });
    event.Invoke();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(Event, AHandlerMayDestroyTheEventItIsCalledFrom) {
    // As a button's handler that destroys the button at once would.
    auto event = std::make_unique<engine::Event<>>();
    std::vector<int> heard;
    event->AddListener([&] {
        heard.push_back(1);
        // This ends the event while its own Invoke is still on the stack, so the call must not
        // depend on the event object to reach the second handler.
        event.reset();
    });
    event->AddListener([&] { heard.push_back(2); });
    event->Invoke();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));  // the call finishes as it began
}

// Counts the clicks it hears from a button on another object.
class ClickCounter : public engine::Component {
  public:
    explicit ClickCounter(engine::Button& button) {
        Listen(button.onClick, [this] { ++clicks; });
    }
    int clicks = 0;
};

using ComponentListening = EngineFixture;

TEST_F(ComponentListening, ADestroyedComponentNoLongerHearsTheEventsItListenedTo) {
    auto& button = scene->CreateRoot("Button").AddComponent<engine::Button>();
    engine::GameObject& listener = scene->CreateRoot("Listener");
    ClickCounter& counter = listener.AddComponent<ClickCounter>(button);
    engine::GameObject& other = scene->CreateRoot("Other");
    ClickCounter& otherCounter = other.AddComponent<ClickCounter>(button);

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(button.onClick.listenerCount(), 2u);

    // The request alone is not enough: the object goes during the next frame, so one is run before
    // the listeners are counted.
    engine.Destroy(listener);
    Frames(1);
    EXPECT_EQ(button.onClick.listenerCount(), 1u);
    EXPECT_TRUE(button.Click());  // only the survivor hears it, and nothing crashes
    EXPECT_EQ(otherCounter.clicks, 2);
}

TEST_F(ComponentListening, APointerEventWithOnlyDisconnectedListenersIsNotHandled) {
    auto& trigger = scene->CreateRoot("Control").AddComponent<engine::EventTrigger>();
    {
        // The connection lives only in this block. After it, Enter has been connected to once but
        // has no live handler, and Dispatch must report false as it does for Exit.
        engine::Connection press = trigger.On(engine::PointerEvent::Enter).Connect([] {});
        EXPECT_TRUE(trigger.Dispatch(engine::PointerEvent::Enter));
        EXPECT_FALSE(trigger.Dispatch(engine::PointerEvent::Exit));
    }
    EXPECT_FALSE(trigger.Dispatch(engine::PointerEvent::Enter));
}

}  // namespace
