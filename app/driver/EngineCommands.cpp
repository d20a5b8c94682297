/*
 * Gives the driver its general commands: running the engine's time, looking up objects, acting on
 * widgets as a player would, and reading sounds and the log. Handlers hold the driver by reference
 * and look objects up by path at each call, so no object pointer outlives a command. Refusals are
 * thrown as CommandError before anything is changed.
 */
#include <algorithm>

#include "app/driver/Driver.h"
#include "core/SceneLoader.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {
// Longest stretch one `advance` may run, so a typo cannot hang a test.
constexpr double kMaxAdvanceSeconds = 3600;

// For commands that need the object: a path that finds nothing is an error here, whereas `find`
// reports it as an ordinary answer.
engine::GameObject& ObjectAt(Driver& d, const std::string& path) {
    engine::GameObject* object = d.engine().FindPath(path);
    if (!object) throw CommandError("no object at \"" + path + "\"");
    return *object;
}

nlohmann::json Vec(engine::Vector3 v) { return {v.x, v.y, v.z}; }

// An object's names from its root down, "/" between them.
std::string PathOf(const engine::GameObject& object) {
    // Built from the object upwards: "Play" becomes "Menu/Play", then "Canvas/Menu/Play" at the
    // root.
    std::string path = object.name();
    for (const engine::GameObject* o = object.parent(); o; o = o->parent()) {
        path = o->name() + "/" + path;
    }
    return path;
}

// The paths of the audio sources playing now, in order.
nlohmann::json PlayingSounds(engine::Engine& e) {
    std::vector<std::string> playing;
    e.ForEachObject([&](engine::GameObject& o) {
        auto* source = o.GetComponent<engine::AudioSource>();
        if (source && source->isPlaying()) playing.push_back(PathOf(o));
    });
    // Sorted so that the answer does not depend on the order in which objects are visited. Two
    // playing sources with the same path are both listed.
    std::sort(playing.begin(), playing.end());
    return playing;
}

// Takes a null object as a valid case, so that a test can check that something is absent. Keys
// beyond "exists", "active" and "position" appear only for the components the object has.
nlohmann::json Describe(engine::GameObject* object) {
    if (!object) return {{"exists", false}};
    nlohmann::json j = {{"exists", true}, {"active", object->activeInHierarchy()}};
    if (auto* text = object->GetComponent<engine::Text>()) j["text"] = text->text;
    // Written after Text, so on an object with both the input's text is the one answered.
    if (auto* input = object->GetComponent<engine::TextInput>()) j["text"] = input->text;
    if (auto* button = object->GetComponent<engine::Button>()) {
        j["interactable"] = button->interactable;
        j["hovered"] = button->isHovered;
        j["pressed"] = button->isPressed;
        j["heldByKey"] = button->isHeldByKey;
    }
    if (auto* slider = object->GetComponent<engine::Slider>()) j["value"] = slider->value();
    if (auto* source = object->GetComponent<engine::AudioSource>()) {
        j["volume"] = source->volume;
        j["pitch"] = source->pitch;
        j["playing"] = source->isPlaying();
    }
    j["position"] = Vec(object->transform().position());
    return j;
}

// Sends one pointer event straight to an object's EventTrigger, without moving a pointer. The path
// is a single word here, so an object whose path holds a space cannot be named.
void AddPointerCommand(Driver& d) {
    d.Add("pointer", [&d](const CommandArgs& a) {
        a.ExpectCount(2, "pointer enter|leave|drop PATH");
        static const std::pair<std::string_view, engine::PointerEvent> kEvents[] = {
            {"enter", engine::PointerEvent::Enter},
            {"leave", engine::PointerEvent::Exit},
            {"drop", engine::PointerEvent::Drop},
            {"down", engine::PointerEvent::Down},
            {"up", engine::PointerEvent::Up}};
        // Matches the first word exactly, letter case included.
        auto it = std::find_if(std::begin(kEvents), std::end(kEvents),
                               [&](const auto& e) { return e.first == a.words[0]; });
        if (it == std::end(kEvents))
            throw CommandError("unknown pointer event \"" + a.words[0] + "\"");
        engine::GameObject& object = ObjectAt(d, a.words[1]);
        if (!object.activeInHierarchy()) throw CommandError("\"" + a.words[1] + "\" is not active");
        auto* trigger = object.GetComponent<engine::EventTrigger>();
        if (!trigger) throw CommandError("\"" + a.words[1] + "\" has no pointer events");
        // An event that the trigger does not handle is no error: the command succeeds with
        // "handled" false.
        return nlohmann::json{{"handled", trigger->Dispatch(it->second)}};
    });
}
}  // namespace

void AddEngineCommands(Driver& d) {
    d.Add("advance", [&d](const CommandArgs& a) {
        a.ExpectCount(1, "advance SECONDS");
        double seconds = a.Number(0, "SECONDS");
        if (seconds < 0 || seconds > kMaxAdvanceSeconds) {
            throw CommandError("SECONDS must be between 0 and 3600");
        }
        d.engine().Advance(seconds);
        // The engine's clock after the run, from which a test can tell how far the game has come.
        return nlohmann::json{{"time", d.engine().time().time}};
    });
    d.Add("scene", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "scene");
        // Fetched at each call, not once when the commands are added.
        auto& loader = Controller::SceneLoader::Instance(d.engine());
        return nlohmann::json{{"scene", loader.GetActiveSceneName()},
                              {"quickStoreOpen", loader.quickStoreIsOpen},
                              {"isGameLoaded", loader.isGameLoaded}};
    });
    d.Add("find", [&d](const CommandArgs& a) {
        // The whole rest of the line is the path, so names with spaces work.
        if (a.rest.empty()) throw CommandError("usage: find PATH");
        return Describe(d.engine().FindPath(a.rest));
    });
    d.Add("click", [&d](const CommandArgs& a) {
        if (a.rest.empty()) throw CommandError("usage: click PATH");
        // Missing, not a button, inactive and not interactable each get an error of their own, and
        // all four are checked before Click, so a script cannot press what is hidden or disabled.
        engine::GameObject& object = ObjectAt(d, a.rest);
        auto* button = object.GetComponent<engine::Button>();
        if (!button) throw CommandError("\"" + a.rest + "\" is not a button");
        if (!object.activeInHierarchy()) throw CommandError("\"" + a.rest + "\" is not active");
        if (!button->interactable) throw CommandError("\"" + a.rest + "\" is not interactable");
        button->Click();
        return nlohmann::json::object();
    });
    AddPointerCommand(d);
    d.Add("key", [&d](const CommandArgs& a) {
        a.ExpectCount(2, "key down|up Z|X|C|Left|Right|Space");
        // The key is looked up before the direction is checked, so with both wrong the error names
        // the key. Down and up are separate commands, which lets `advance` run between them to
        // hold a key for a time.
        auto key = engine::KeyFromName(a.words[1]);
        if (!key) throw CommandError("unknown key \"" + a.words[1] + "\"");
        if (a.words[0] == "down") {
            d.engine().input().PressKey(*key);
        } else if (a.words[0] == "up") {
            d.engine().input().ReleaseKey(*key);
        } else {
            throw CommandError("key takes down or up, not \"" + a.words[0] + "\"");
        }
        return nlohmann::json::object();
    });
    d.Add("type", [&d](const CommandArgs& a) {
        // The first space ends the path: `type Menu/Name Ann Lee` gives "Menu/Name" and "Ann Lee".
        // Without a space, substr takes the whole rest as the path and the text is empty, which
        // sets the field to nothing.
        size_t space = a.rest.find(' ');
        if (a.rest.empty()) throw CommandError("usage: type PATH TEXT");
        std::string path = a.rest.substr(0, space);
        std::string text = space == std::string::npos ? "" : a.rest.substr(space + 1);
        auto* input = ObjectAt(d, path).GetComponent<engine::TextInput>();
        if (!input) throw CommandError("\"" + path + "\" is not a text input");
        input->SetText(text);
        // Setting the text is followed by the end-of-edit event, so its listeners run before the
        // command answers. They are given the field's own text, which is also what the answer
        // reports.
        input->onEndEdit.Invoke(input->text);
        return nlohmann::json{{"text", input->text}};
    });
    d.Add("sounds", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "sounds");
        return nlohmann::json{{"playing", PlayingSounds(d.engine())}};
    });
    d.Add("log", [](const CommandArgs& a) {
        a.ExpectCount(1, "log N");
        double n = a.Number(0, "N");
        if (n < 0) throw CommandError("N must not be negative");
        // Made an array explicitly, so that "lines" is [] and not null when there is nothing to
        // list.
        nlohmann::json lines = nlohmann::json::array();
        // The count is cut to a whole number: `log 2.9` asks for 2 lines.
        for (const auto& line : engine::Log::Recent(static_cast<size_t>(n))) {
            lines.push_back({{"level", engine::ToString(line.level)}, {"text", line.text}});
        }
        return nlohmann::json{{"lines", lines}};
    });
    d.Add("pause", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "pause");
        // The same notification serves `resume`, with false.
        d.engine().NotifyPause(true);
        return nlohmann::json::object();
    });
    d.Add("resume", [&d](const CommandArgs& a) {
        a.ExpectCount(0, "resume");
        d.engine().NotifyPause(false);
        return nlohmann::json::object();
    });
}

}  // namespace app
