/*
 * Drives the UI's pointer and text input by hand and checks which widgets hear what, and in which
 * order. The fixture lays out two buttons whose listeners write to a journal; a test sends pointer
 * calls, then compares the journal since the last Take. Hit testing works on the computed layout,
 * so Layout has to run after widgets are added or moved. The typing tests add a text field to the
 * same canvas and use the same journal for the end of an edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/UiInput.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::PointerEvent;
using engine::UiInput;
using Journal = std::vector<std::string>;

// Has no default case, so a compiler can warn when an enumerator is not handled. The last return
// covers values outside the enum.
const char* EventName(PointerEvent e) {
    switch (e) {
        case PointerEvent::Enter:
            return "Enter";
        case PointerEvent::Exit:
            return "Exit";
        case PointerEvent::Drop:
            return "Drop";
        case PointerEvent::Down:
            return "Down";
        case PointerEvent::Up:
            return "Up";
    }
    return "?";
}

// A 1920 x 1080 canvas on a screen of the same size, so screen pixels are
// reference pixels. Button "A" spans x 560..760 and "B" 1160..1360, both
// y 490..590; every pointer event and click they hear goes in the journal.
class Pointers : public EngineFixture {
  protected:
    Pointers() : ui(engine.GetSubsystem<UiInput>()) {
        canvas = &scene->CreateRoot("Canvas");
        canvas->AddComponent<engine::Canvas>();
        a = &MakeButton(*canvas, "A", -300);
        b = &MakeButton(*canvas, "B", 300);
        // Without this the buttons have no place on the screen yet and pointers would miss them.
        Layout();
    }

    // The x is an offset from the middle of the canvas: -300 puts the centre at 960 - 300 = 660.
    // The listeners capture the name by value, as the parameter is gone when they run. Call Layout
    // after adding a button.
    engine::Button& MakeButton(engine::GameObject& parent, const std::string& name, float x) {
        auto& o = parent.AddChild(name);
        o.AddComponent<engine::Image>().layout = {.x = x, .width = 200, .height = 100};
        auto& button = o.AddComponent<engine::Button>();
        button.onClick.AddListener([this, name] { journal.push_back(name + ":Click"); });
        auto& trigger = o.AddComponent<engine::EventTrigger>();
        for (PointerEvent e : {PointerEvent::Enter, PointerEvent::Exit, PointerEvent::Drop,
                               PointerEvent::Down, PointerEvent::Up}) {
            trigger.AddListener(e,
                                [this, name, e] { journal.push_back(name + ":" + EventName(e)); });
        }
        return button;
    }
    void Layout() { ui.UpdateLayout(1920, 1080); }
    // Leaves out PointerGone, which suits the mouse: it stays over the widget after its button
    // comes up. A finger also has to be taken away.
    void Tap(int pointer, float x, float y) {
        ui.PointerDown(pointer, x, y);
        ui.PointerUp(pointer, x, y);
    }
    // Empties the journal as it returns it, so each comparison covers only what happened since the
    // one before.
    Journal Take() { return std::exchange(journal, {}); }

    // The centres of A and B, and a coordinate that misses both when used for x and y.
    static constexpr float kAx = 660, kBx = 1260, kY = 540, kNowhere = 100;
    UiInput& ui;
    engine::GameObject* canvas = nullptr;
    engine::Button* a = nullptr;
    engine::Button* b = nullptr;
    Journal journal;
};

TEST_F(Pointers, AMouseMovingOverButtonsWithItsButtonUpOnlyHoversThem) {
    ui.PointerMove(UiInput::kMouse, kAx, kY);
    EXPECT_TRUE(a->isHovered);
    ui.PointerMove(UiInput::kMouse, kBx, kY);
    EXPECT_FALSE(a->isHovered);
    EXPECT_TRUE(b->isHovered);
    EXPECT_FALSE(b->isPressed);
    EXPECT_TRUE(Take().empty()) << "nothing is entered, so no drive control is pressed";
}

TEST_F(Pointers, AMouseEntersWhatItsButtonGoesDownOnAndLeavesAsItComesUp) {
    ui.PointerMove(UiInput::kMouse, kBx, kY);
    Tap(UiInput::kMouse, kBx, kY);
    // The order matters to listeners: Enter comes before Down, Click follows Up, and Exit comes
    // last.
    EXPECT_EQ(Take(), (Journal{"B:Enter", "B:Down", "B:Up", "B:Click", "B:Exit"}));
    EXPECT_TRUE(b->isHovered) << "still under the pointer";
}

TEST_F(Pointers, AMouseHeldDownCrossesButtonsAsAFingerDoes) {
    ui.PointerDown(UiInput::kMouse, kAx, kY);
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down"}));
    ui.PointerMove(UiInput::kMouse, kBx, kY);
    // B is entered without a Down, and A is left without an Up, as the mouse button has not
    // changed.
    EXPECT_EQ(Take(), (Journal{"A:Exit", "B:Enter"}));
}

TEST_F(Pointers, PressingOneButtonAndReleasingOverAnotherClicksNeither) {
    ui.PointerDown(UiInput::kMouse, kAx, kY);
    // No move is sent first: the release position alone carries the pointer over to B. Up still
    // goes to A, where the press began, while the Drop goes to B.
    ui.PointerUp(UiInput::kMouse, kBx, kY);
    // Moving that far while held is a drag, which drops on B.
    EXPECT_EQ(Take(),
              (Journal{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up", "B:Drop", "B:Exit"}));
}

// The on-screen drive controls press on enter and release on leave: a
// finger enters when it touches down and leaves when it lifts.
TEST_F(Pointers, AFingerEntersWhenItTouchesAndLeavesWhenItLifts) {
    ui.PointerDown(0, kAx, kY);
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down"}));
    ui.PointerUp(0, kAx, kY);
    ui.PointerGone(0);
    // Taken after both calls, so the test fixes the order of the events but not which of the two
    // calls sends the Exit.
    EXPECT_EQ(Take(), (Journal{"A:Up", "A:Click", "A:Exit"}));
}

TEST_F(Pointers, TwoFingersHoldTwoControlsAndLiftingOneLeavesOnlyItsControl) {
    ui.PointerDown(0, kAx, kY);
    ui.PointerDown(1, kBx, kY);
    // Throws away the events of touching down, which other tests cover.
    Take();
    ui.PointerUp(1, kBx, kY);
    ui.PointerGone(1);
    EXPECT_EQ(Take(), (Journal{"B:Up", "B:Click", "B:Exit"}));
    // Each pointer has its own state, so finger 0 still holds A after finger 1 has gone.
    EXPECT_TRUE(a->isHovered);
    EXPECT_TRUE(a->isPressed);
    EXPECT_FALSE(b->isHovered);
}

TEST_F(Pointers, AFingerSlidingOffAControlLeavesItAndEntersTheNext) {
    ui.PointerDown(0, kAx, kY);
    Take();
    ui.PointerMove(0, kBx, kY);
    EXPECT_EQ(Take(), (Journal{"A:Exit", "B:Enter"}));
}

TEST_F(Pointers, ADragThatEndsOnAControlDropsOnIt) {
    ui.PointerDown(0, kNowhere, kNowhere);
    ui.PointerMove(0, kAx, kY);
    ui.PointerUp(0, kAx, kY);
    ui.PointerGone(0);
    // There is no Down, Up or Click, because the press began on empty canvas.
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Drop", "A:Exit"}));
}

TEST_F(Pointers, TheWidgetDrawnOnTopTakesThePointer) {
    MakeButton(*canvas, "Cover", -250);  // a later sibling, over A's right part
    Layout();
    // Cover spans x 610 to 810 and A ends at 760, so 740 lies on both.
    Tap(UiInput::kMouse, 740, kY);
    EXPECT_EQ(Take(),
              (Journal{"Cover:Enter", "Cover:Down", "Cover:Up", "Cover:Click", "Cover:Exit"}));
}

TEST_F(Pointers, ACanvasOfHigherSortingOrderIsInFront) {
    auto& popup = scene->CreateRoot("Popup");
    popup.AddComponent<engine::Canvas>().sortingOrder = 1;
    MakeButton(popup, "Ok", -300);
    // Made after "Popup" but sorted below it.
    auto& back = scene->CreateRoot("Back");
    back.AddComponent<engine::Canvas>().sortingOrder = -1;
    // Ok, A and Behind now share one place. Going by age alone the newest, Behind, would win, so
    // the result has to come from the sorting order.
    MakeButton(back, "Behind", -300);
    Layout();
    ui.PointerDown(0, kAx, kY);
    EXPECT_EQ(Take(), (Journal{"Ok:Enter", "Ok:Down"}));
}

TEST_F(Pointers, APanelInFrontBlocksTheButtonsBehindIt) {
    auto& panel = canvas->AddChild("Panel");
    // Anchors from 0 to 1 with no extra size stretch the image over the whole canvas. As a later
    // child it is in front of the buttons, and it takes the pointer though it has no listeners.
    panel.AddComponent<engine::Image>().layout = {.anchorMinX = 0,
                                                  .anchorMinY = 0,
                                                  .anchorMaxX = 1,
                                                  .anchorMaxY = 1,
                                                  .width = 0,
                                                  .height = 0};
    Layout();
    Tap(UiInput::kMouse, kAx, kY);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Pointers, AGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    auto& panel = canvas->AddChild("Panel");
    panel.AddComponent<engine::Image>().layout = {.anchorMinX = 0,
                                                  .anchorMinY = 0,
                                                  .anchorMaxX = 1,
                                                  .anchorMaxY = 1,
                                                  .width = 0,
                                                  .height = 0};
    // The same full-size panel as in the test above; only this flag lets the pointer reach A.
    panel.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    Layout();
    ui.PointerDown(0, kAx, kY);
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down"}));
}

TEST_F(Pointers, ALabelOnAButtonPassesThePointerToTheButton) {
    auto& label = a->gameObject().AddChild("Text").AddComponent<engine::Text>();
    // As large as the button, so a tap on the button is sure to meet the label first.
    label.layout = {.width = 200, .height = 100};
    label.text = "GO";
    Layout();
    Tap(UiInput::kMouse, kAx, kY);
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
}

TEST_F(Pointers, AButtonSwitchedOffHearsNothing) {
    a->gameObject().SetActive(false);
    Layout();
    Tap(UiInput::kMouse, kAx, kY);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Pointers, AButtonThatIsNotInteractableHearsThePointerButDoesNotClick) {
    a->interactable = false;
    Tap(UiInput::kMouse, kAx, kY);
    // Only the Click is held back; the trigger's events still arrive. No new layout was needed for
    // the flag to count.
    EXPECT_EQ(Take(), (Journal{"A:Enter", "A:Down", "A:Up", "A:Exit"}));
}

TEST_F(Pointers, AButtonLooksHoveredUnderThePointerAndPressedWhileHeld) {
    ui.PointerMove(UiInput::kMouse, kAx, kY);
    EXPECT_TRUE(a->isHovered);
    EXPECT_FALSE(a->isPressed);
    ui.PointerDown(UiInput::kMouse, kAx, kY);
    EXPECT_TRUE(a->isPressed);
    ui.PointerUp(UiInput::kMouse, kAx, kY);
    EXPECT_FALSE(a->isPressed);
    // Coming up ends the press but not the hover of a mouse; the hover ends when the pointer goes
    // away.
    ui.PointerGone(UiInput::kMouse);
    EXPECT_FALSE(a->isHovered);
}

// The drive controls are pressed by entering them: one looks pressed for as
// long as a pointer touches it. A plain button only under the pointer that
// went down on it, as that is the one a release would click.
TEST_F(Pointers, AButtonLooksPressedWhileAPointerHoldsIt) {
    auto& plain = canvas->AddChild("Plain");
    plain.AddComponent<engine::Image>().layout = {.y = -300, .width = 200, .height = 100};
    // Has no EventTrigger, unlike A and B. That is what makes it a plain button here.
    auto& plainButton = plain.AddComponent<engine::Button>();
    Layout();
    // Layout y runs up from the middle while screen y runs down, so -300 lands at 540 + 300 = 840.
    constexpr float kPlainY = 840;

    ui.PointerDown(0, kAx, kY);
    ui.PointerMove(0, kBx, kY);
    EXPECT_FALSE(a->isPressed);
    EXPECT_TRUE(b->isPressed) << "a finger slid on to a control holds it";
    ui.PointerMove(0, 960, kPlainY);
    EXPECT_FALSE(plainButton.isPressed) << "a plain button it did not go down on";
    ui.PointerUp(0, 960, kPlainY);
    // Takes the finger away, so that only the mouse can hold a button from here on.
    ui.PointerGone(0);

    ui.PointerDown(UiInput::kMouse, 960, kPlainY);
    EXPECT_TRUE(plainButton.isPressed);
    ui.PointerMove(UiInput::kMouse, kAx, kY);
    // The button went down on it, yet it looks released as soon as the pointer is elsewhere.
    EXPECT_FALSE(plainButton.isPressed);
    EXPECT_TRUE(a->isPressed) << "the held mouse holds the control it crossed on to";
    ui.PointerUp(UiInput::kMouse, kAx, kY);
    EXPECT_FALSE(a->isPressed);
    EXPECT_TRUE(a->isHovered);
}

TEST_F(Pointers, ADestroyedButtonIsForgotten) {
    ui.PointerDown(0, kAx, kY);
    Take();
    engine.Destroy(a->gameObject());
    // Destroy takes effect with the frame, so one has to pass before the layout is rebuilt.
    Frames(1);
    Layout();
    ui.PointerMove(0, kBx, kY);
    // The finger was on A when A vanished, and no Exit is sent for it.
    EXPECT_EQ(Take(), Journal{"B:Enter"});
}

class Typing : public Pointers {
  protected:
    // Runs after the Pointers constructor, so the canvas exists, but that layout knows nothing of
    // the field. Hence the second Layout. The field spans y 200 to 280, clear of the buttons.
    Typing() {
        auto& o = canvas->AddChild("Name");
        input = &o.AddComponent<engine::TextInput>();
        input->layout = {.y = 300, .width = 600, .height = 80};
        input->onEndEdit.AddListener(
            [this](const std::string& t) { journal.push_back("End:" + t); });
        Layout();
    }
    static constexpr float kInputX = 960, kInputY = 240;
    engine::TextInput* input = nullptr;
};

TEST_F(Typing, TypedTextGoesToTheInputThatWasTapped) {
    ui.TypeText("x");
    // With no field in focus the typed text goes nowhere.
    EXPECT_EQ(input->text, "");
    Tap(UiInput::kMouse, kInputX, kInputY);
    EXPECT_EQ(ui.focusedInput(), input);
    ui.TypeText("Zoë");
    EXPECT_EQ(input->text, "Zoë");
}

TEST_F(Typing, BackspaceRemovesAWholeCharacter) {
    Tap(UiInput::kMouse, kInputX, kInputY);
    ui.TypeText("Zoë");
    // In UTF-8 the ë is two bytes. Removing just one would leave a broken character behind.
    ui.EraseCharacter();
    EXPECT_EQ(input->text, "Zo");
}

TEST_F(Typing, ReturnEndsTheEdit) {
    Tap(UiInput::kMouse, kInputX, kInputY);
    ui.TypeText("Ada");
    // Empties the journal, so the End below can only come from the submit.
    Take();
    ui.SubmitText();
    EXPECT_EQ(Take(), Journal{"End:Ada"});
    EXPECT_EQ(ui.focusedInput(), nullptr);
}

TEST_F(Typing, TappingElsewhereEndsTheEdit) {
    Tap(UiInput::kMouse, kInputX, kInputY);
    ui.TypeText("Ada");
    Take();
    // Pressing is enough to end the edit; no release is sent.
    ui.PointerDown(UiInput::kMouse, kNowhere, kNowhere);
    EXPECT_EQ(Take(), Journal{"End:Ada"});
    EXPECT_FALSE(input->isFocused);
}

// A widget destroyed between two layouts (a shop rebuilding its buttons
// after a press) leaves the layout at once: the next pointer or key event
// must not meet it.
TEST_F(Pointers, AWidgetDestroyedBeforeTheNextLayoutLeavesTheLayoutAtOnce) {
    engine::GameObject& gone = a->gameObject();
    // Makes sure the widget was laid out to begin with, or its absence later would prove nothing.
    ASSERT_NE(ui.layout().Find(gone), nullptr);
    engine.DestroyImmediate(gone);
    // The reference is used only for its address here, as the object behind it is gone.
    for (const engine::UiElement& e : ui.layout().elements()) EXPECT_NE(e.object, &gone);
    EXPECT_EQ(ui.focusedInput(), nullptr);
    // Layout is deliberately not called in between, so the tap meets the layout as the destruction
    // left it.
    Tap(UiInput::kMouse, kAx, kY);
    EXPECT_EQ(Take(), Journal{});
}

}  // namespace
