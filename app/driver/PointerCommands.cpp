// The mouse and fingers on the screen, routed to the widgets as the window
// routes them, so a script presses what a player's pointer would.
#include "app/driver/Driver.h"
#include "engine/render/UiInput.h"

namespace app {

namespace {
// The screen the headless driver lays the canvases out on: their
// reference size. In the window, the window's own.
constexpr int kHeadlessWidth = 1920, kHeadlessHeight = 1080;

struct ScreenPoint {
    float x = 0, y = 0;
};

// The centre of the widget at `path`, laid out as the canvases stand now.
ScreenPoint CentreOf(Driver& d, const std::string& path) {
    engine::GameObject* object = d.engine().FindPath(path);
    if (!object) throw CommandError("no object at \"" + path + "\"");
    engine::UiInput& ui = d.engine().GetSubsystem<engine::UiInput>();
    const bool hasScreen = ui.layout().screenWidth() > 0;
    const engine::UiLayout& layout =
        ui.UpdateLayout(hasScreen ? ui.layout().screenWidth() : kHeadlessWidth,
                        hasScreen ? ui.layout().screenHeight() : kHeadlessHeight);
    const engine::UiElement* element = layout.Find(*object);
    if (!element) throw CommandError("\"" + path + "\" is not on the screen");
    return {element->rect.x + element->rect.width / 2, element->rect.y + element->rect.height / 2};
}

nlohmann::json Answer(ScreenPoint p) { return {{"position", {p.x, p.y}}}; }
}  // namespace

void AddPointerCommands(Driver& d) {
    d.Add("mouse", [&d](const CommandArgs& a) {
        engine::UiInput& ui = d.engine().GetSubsystem<engine::UiInput>();
        if (a.words.size() == 1 && a.words[0] == "away") {
            ui.PointerGone(engine::UiInput::kMouse);
            return nlohmann::json::object();
        }
        a.ExpectCount(2, "mouse move|down|up PATH, or mouse away");
        const std::string& action = a.words[0];
        if (action != "move" && action != "down" && action != "up") {
            throw CommandError("mouse takes move, down, up or away, not \"" + action + "\"");
        }
        const ScreenPoint p = CentreOf(d, a.words[1]);
        if (action == "move") ui.PointerMove(engine::UiInput::kMouse, p.x, p.y);
        if (action == "down") ui.PointerDown(engine::UiInput::kMouse, p.x, p.y);
        if (action == "up") ui.PointerUp(engine::UiInput::kMouse, p.x, p.y);
        return Answer(p);
    });
    d.Add("finger", [&d](const CommandArgs& a) {
        a.ExpectCount(3, "finger down|move|up N PATH");
        const std::string& action = a.words[0];
        if (action != "down" && action != "move" && action != "up") {
            throw CommandError("finger takes down, move or up, not \"" + action + "\"");
        }
        const double n = a.Number(1, "N");
        if (n < 0 || n > 9 || n != static_cast<int>(n)) {
            throw CommandError("N must be a whole number from 0 to 9");
        }
        const int finger = static_cast<int>(n);
        const ScreenPoint p = CentreOf(d, a.words[2]);
        engine::UiInput& ui = d.engine().GetSubsystem<engine::UiInput>();
        if (action == "down") ui.PointerDown(finger, p.x, p.y);
        if (action == "move") ui.PointerMove(finger, p.x, p.y);
        if (action == "up") {
            ui.PointerUp(finger, p.x, p.y);
            ui.PointerGone(finger);
        }
        return Answer(p);
    });
}

}  // namespace app
