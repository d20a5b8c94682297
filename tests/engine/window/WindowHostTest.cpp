/*
 * Checks the window host by putting SDL events on the queue, running a few frames and then looking
 * at the engine's input, the UI callbacks and the host's own state. Events wait in the queue until
 * a frame runs, so tests push first, run next and assert last. A Watcher in the scene writes down
 * key edges and application events, which lets a test compare their order too. The controller test
 * works one level lower, through a virtual joystick, and WindowMenu adds a canvas of buttons to
 * move between.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Key;

// Writes what the game sees each frame: key edges and application life.
class Watcher : public engine::Component {
  public:
    // Key edges and application events share one list that is not cleared, so comparing it whole
    // also shows that nothing else was reported since the test began.
    std::vector<std::string> seen;
    void Update() override {
        const engine::Input& in = engine().input();
        // Within one frame the order is that of this list, not that of the events: X before Left
        // before Space, and a key's down before its up.
        for (auto [key, name] :
             {std::pair{Key::X, "X"}, {Key::Left, "Left"}, {Key::Space, "Space"}}) {
            if (in.GetKeyDown(key)) seen.push_back(std::string(name) + " down");
            if (in.GetKeyUp(key)) seen.push_back(std::string(name) + " up");
        }
    }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

// Shares its name with the engine's class, which is reached as engine::WindowHost or through the
// host member.
class WindowHost : public WindowFixture {
  protected:
    // The base constructor has run by now, so the scene is there to hold the Watcher.
    WindowHost() : watcher(scene->CreateRoot("Watcher").AddComponent<Watcher>()) {}

    // SDL copies the event into its queue, so the address of a local is enough.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Only the key code is filled in. The scancode and modifiers stay zero, so the host has to
    // tell keys apart by key code for these tests to pass.
    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }
    // Position is in window pixels. The motion goes first so that the pointer is already over the
    // target when the button goes down, and the press and release then reach the host in the same
    // frame.
    static void PushClick(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y;
        Push(e);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = {};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
            Push(e);
        }
    }
    // Position is a fraction of the window from 0 to 1, as SDL gives it for touches, unlike the
    // pixels of PushClick.
    static void PushFinger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // The same id for every event makes a later lift belong to the finger that came down.
        e.tfinger.fingerId = 7;
        e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }
    static void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }
    engine::GameObject& MakeCanvas() {
        auto& canvas = scene->CreateRoot("Canvas");
        canvas.AddComponent<engine::Canvas>();
        return canvas;
    }

    Watcher& watcher;
};

TEST_F(WindowHost, RunsTheEngineOneFrameForEachFrameShown) {
    uint64_t before = engine.time().frameCount;
    // RunFor returns the number of frames it ran, which must match both the request and the
    // engine's own count.
    EXPECT_EQ(host->RunFor(5), 5);
    EXPECT_EQ(engine.time().frameCount, before + 5);
    EXPECT_GT(engine.time().time, 0);
}

TEST_F(WindowHost, KeysReachTheGameAsPressesAndReleases) {
    PushKey(SDLK_x, true);
    PushKey(SDLK_LEFT, true);
    host->RunFor(1);
    EXPECT_TRUE(engine.input().GetKey(Key::X));
    PushKey(SDLK_x, false);
    host->RunFor(1);
    // No release was pushed for Left, so the list has none and the key still counts as held a
    // frame later.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"X down", "Left down", "X up"}));
    EXPECT_TRUE(engine.input().GetKey(Key::Left));
}

TEST_F(WindowHost, AMouseClickOnAButtonPressesIt) {
    auto& o = MakeCanvas().AddChild("Go");
    // Only a size is given, and the button has to lie over the middle of the window, since the
    // click goes to 160, 90.
    o.AddComponent<engine::Image>().layout = {.width = 400, .height = 400};
    int clicks = 0;
    o.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    host->RunFor(1);  // lays the canvas out
    // Press and release arrive within one frame and must still count as a click, and as one only.
    PushClick(kWidth / 2, kHeight / 2);
    host->RunFor(1);
    EXPECT_EQ(clicks, 1);
}

// The drive controls: held from the finger touching down until it lifts.
TEST_F(WindowHost, AFingerHoldsAControlFromTouchingDownUntilItLifts) {
    auto& o = MakeCanvas().AddChild("GoButton");
    o.AddComponent<engine::Image>().layout = {.width = 400, .height = 400};
    auto& trigger = o.AddComponent<engine::EventTrigger>();
    bool held = false;
    trigger.AddListener(engine::PointerEvent::Enter, [&] { held = true; });
    trigger.AddListener(engine::PointerEvent::Exit, [&] { held = false; });
    host->RunFor(1);
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    host->RunFor(1);
    EXPECT_TRUE(held);
    // The finger lifts where it came down, so Exit has to come from the lift itself and not from
    // sliding off the control.
    PushFinger(SDL_FINGERUP, 0.5f, 0.5f);
    host->RunFor(1);
    EXPECT_FALSE(held);
}

TEST_F(WindowHost, TypingGoesToTheTappedInputAndNotToTheCart) {
    auto& input = MakeCanvas().AddChild("Name").AddComponent<engine::TextInput>();
    input.layout = {.width = 1600, .height = 400};
    host->RunFor(1);
    // The tap gives the field the focus, and a frame has to run before the typing so that the
    // focus is in place.
    PushClick(kWidth / 2, kHeight / 2);
    host->RunFor(1);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the copy is bounded by the array's size and
    // always ends in a zero.
    SDL_strlcpy(e.text.text, "Max", sizeof e.text.text);
    Push(e);
    // A real keyboard sends a key press along with the text. The field must keep that press from
    // the game, or typing an x would drive.
    PushKey(SDLK_x, true);
    host->RunFor(1);
    EXPECT_EQ(input.text, "Max");
    EXPECT_FALSE(engine.input().GetKey(Key::X));
}

TEST_F(WindowHost, F11SwitchesFullScreenOnAndOff) {
    PushKey(SDLK_F11, true);
    host->RunFor(1);
    EXPECT_TRUE(host->isFullScreen());
    // Release and second press fall into one frame, so the key is down at the end of this frame as
    // it was at the end of the last. The switch must follow the press events, not a comparison of
    // key states.
    PushKey(SDLK_F11, false);
    PushKey(SDLK_F11, true);
    host->RunFor(1);
    EXPECT_FALSE(host->isFullScreen());
}

TEST_F(WindowHost, LosingFocusPausesTheGameAndRegainingItResumes) {
    host->RunFor(2);  // the window's own events on opening come first
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    host->RunFor(1);
    EXPECT_TRUE(host->isPaused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    host->RunFor(1);
    EXPECT_FALSE(host->isPaused());
    // The whole list is compared, so the events of the window opening must not leave a pause or
    // resume of their own in it.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowHost, ClosingTheWindowTellsTheGameAndEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    EXPECT_FALSE(host->RunFrame());
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"quit"});
    // Running on after the end is allowed: the answer stays false and the game is not told a
    // second time.
    EXPECT_FALSE(host->RunFrame());
    EXPECT_EQ(watcher.seen.size(), 1u);
}

TEST_F(WindowHost, AScreenshotIsAPngOfTheWindow) {
    MakeCamera({0, 0, 0}, {0.2f, 0.4f, 0.6f, 1});
    test_support::TempFolder folder("window");
    auto path = folder.File("frame.png");
    // The rest of the test reads the file, so it stops here if none was written.
    ASSERT_TRUE(host->Screenshot(path));
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file begins with a byte that is not text, followed by the three letters, hence the
    // offset of one.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    engine::FrameImage frame = host->Capture();
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
}

}  // namespace

// SDL's virtual controller, plugged in while the game runs: its trigger and
// stick drive as X and Left do, its A button jumps and pulling it out lets go.
TEST_F(WindowHost, APluggedInGameControllerDrivesAsTheKeysDoUntilItIsPulledOut) {
    // The offscreen window never has the focus that controller input waits for.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    EXPECT_EQ(host->gameControllerCount(), 0u);
    // The counts are those of SDL's game controller axes and buttons, so the controller constants
    // serve as plain indexes into the virtual device below.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Plugging in reaches the host through the event queue, so the count can change only once
    // frames have run.
    host->RunFor(2);
    ASSERT_EQ(host->gameControllerCount(), 1u);
    // This handle is the test's own, for moving the sticks. SDL counts how often a joystick is
    // opened, so closing it later does not close it for anyone else.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();

    // An axis runs from -32768 to 32767, so 30000 is about nine tenths of the way: a clear push
    // either way.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    host->RunFor(2);
    EXPECT_TRUE(engine.input().GetKey(Key::X));
    EXPECT_TRUE(engine.input().GetKey(Key::Left));
    EXPECT_TRUE(engine.input().GetKey(Key::Space));
    EXPECT_FALSE(engine.input().GetKey(Key::Right));

    // Only the stick goes back to the middle. The trigger and the A button stay down, so that X
    // and Space are still held when the controller is pulled out.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    host->RunFor(2);
    EXPECT_FALSE(engine.input().GetKey(Key::Left));

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    // Nothing has released the trigger or the button, so the host must let go of their keys itself
    // when the controller disappears.
    host->RunFor(2);
    EXPECT_EQ(host->gameControllerCount(), 0u);
    EXPECT_FALSE(engine.input().GetKey(Key::X));
    EXPECT_FALSE(engine.input().GetKey(Key::Space));
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"X down", "Left down", "Space down",
                                                      "Left up", "X up", "Space up"}));
}

// Two buttons side by side and a third under a panel that covers it.
class WindowMenu : public WindowHost {
  protected:
    WindowMenu() {
        auto& canvas = MakeCanvas();
        for (auto [name, x] : {std::pair{"Left", -300.0f}, {"Right", 300.0f}, {"Covered", 0.0f}}) {
            auto& o = canvas.AddChild(name);
            // The name is a plain character pointer here, so it is made a string to compare the
            // text and not the address.
            o.AddComponent<engine::Image>().layout = {
                .x = x,
                .y = std::string(name) == "Covered" ? 300.0f : 0.0f,
                .width = 300,
                .height = 200};
            // Each listener keeps its own copy of the name and adds it on every press, so the list
            // shows the order of presses and any repeats.
            o.AddComponent<engine::Button>().onClick.AddListener(
                [this, name = std::string(name)] { clicked.push_back(name); });
        }
        // Has the same position as the Covered button and is larger both ways, 400 by 300 against
        // 300 by 200, so no part of the button is left free.
        auto& cover = canvas.AddChild("Cover");
        cover.AddComponent<engine::Image>().layout = {.y = 300, .width = 400, .height = 300};
        host->RunFor(1);  // lays the canvas out
    }
    static void PushPadButton(SDL_JoystickID pad, Uint8 button) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.cbutton.which = pad;
            e.cbutton.button = button;
            Push(e);
        }
    }
    std::vector<std::string> clicked;
};

TEST_F(WindowMenu, TheArrowKeysAndEnterChooseAndPressButtonsSkippingCoveredOnes) {
    PushKey(SDLK_DOWN, true);  // nothing chosen yet: the top left one
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_RIGHT, true);
    PushKey(SDLK_DOWN, true);  // only the covered button lies below
    // The press before found no free button below and must leave the choice on Right, which is
    // what this Enter presses. All five keys are handled in one frame, so each has to take effect
    // before the next is read.
    PushKey(SDLK_KP_ENTER, true);
    host->RunFor(1);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Left", "Right"}));
}

TEST_F(WindowMenu, TheDPadChoosesAndTheXButtonPresses) {
    // No controller is attached, so the pushed events alone must do. Two presses are needed to be
    // sure of reaching Right, as the first may only pick a starting button.
    PushPadButton(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    PushPadButton(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    PushPadButton(0, SDL_CONTROLLER_BUTTON_X);
    PushPadButton(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    PushPadButton(0, SDL_CONTROLLER_BUTTON_X);
    host->RunFor(1);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Right", "Left"}));
}
