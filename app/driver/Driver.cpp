/*
 * Turns lines of text into calls of named handlers and their results into JSON. Run reads a line
 * and passes it to Execute, which splits it, finds the handler and catches what it throws; the
 * CommandArgs helpers throw CommandError for that purpose, so handlers need no error answers of
 * their own.
 */
#include "app/driver/Driver.h"

#include <iostream>
#include <optional>
#include <sstream>

#include "engine/TextParsing.h"

namespace app {

const std::string& CommandArgs::At(size_t i, std::string_view what) const {
    if (i >= words.size()) throw CommandError("missing " + std::string(what));
    return words[i];
}

double CommandArgs::Number(size_t i, std::string_view what) const {
    const std::string& text = At(i, what);
    std::optional<double> value = engine::ParseNumber<double>(text);
    if (!value) throw CommandError(std::string(what) + " must be a number, not \"" + text + "\"");
    return *value;
}

void CommandArgs::ExpectCount(size_t n, std::string_view usage) const {
    if (words.size() != n) throw CommandError("usage: " + std::string(usage));
}

Driver::Driver(GameHost& host) : host_(host) {
    Add("quit", [this](const CommandArgs& a) {
        a.ExpectCount(0, "quit");
        // The engine hears of the quit before the flag is set; Run sees the flag only after this
        // command's answer is written.
        engine().NotifyQuit();
        RequestQuit();
        return nlohmann::json::object();
    });
}

void AddAllCommands(Driver& driver) {
    AddEngineCommands(driver);
    AddPointerCommands(driver);
    AddProfileCommands(driver);
    AddNetworkingCommands(driver);
    AddRaceCommands(driver);
    AddCartCommands(driver);
    AddPlaybackCommands(driver);
    AddGarageCommands(driver);
    AddMenuCommands(driver);
    AddStoryCommands(driver);
    AddHubCommands(driver);
    AddLobbyCommands(driver);
}

void Driver::Add(std::string name, Handler handler) {
    // A name added twice keeps the later handler.
    commands_[std::move(name)] = std::move(handler);
}

nlohmann::json Driver::Execute(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string name;
    in >> name;
    CommandArgs args;
    // Skips the spaces after the name but keeps those inside and at the end: `type Name Ann  Lee`
    // leaves "Name Ann  Lee" in rest and three entries in words.
    std::getline(in >> std::ws, args.rest);
    std::istringstream words(args.rest);
    for (std::string w; words >> w;) args.words.push_back(w);

    nlohmann::json answer;
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        answer = {{"ok", false}, {"error", "unknown command \"" + name + "\""}};
        return answer;
    }
    try {
        answer = it->second(args);
        // An answer needs an object to carry "ok", so a bare 5 becomes {"value": 5}.
        if (!answer.is_object()) answer = {{"value", answer}};
        answer["ok"] = true;
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    return answer;
}

int Driver::Run(std::istream& in, std::ostream& out) {
    for (std::string line; !quitRequested_ && std::getline(in, line);) {
        if (engine::Trim(line).empty()) continue;
        // Lines from a CRLF file would otherwise carry the '\r' into rest.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Invalid UTF-8 in an error text must not stop the answer.
        out << Execute(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
            << std::flush;
    }
    // Failed commands do not change the exit code; callers must read each "ok".
    return 0;
}

}  // namespace app
