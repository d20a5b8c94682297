/*
 * Builds the challenge data that the networking tests send and compare, and takes uploads apart
 * again. MakeRace yields a complete race; ResponseFields turns it into the field list of a server
 * answer, and Join makes that list one body. Tests change single fields by index between those two
 * calls, so the field order is part of the contract. DecodeForm works the other way, from an
 * upload body to its pairs.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "challenge/NumberText.h"
#include "replay/PlayerChallenge.h"
#include "tests/server/ChallengeForms.h"

namespace challenge_test {

using Fields = std::vector<std::string>;

// A finished race as the race scene builds it: a drive of `samples` physics
// steps in a build of its own.
inline Controller::PlayerChallenge MakeRace(int samples = 360, unsigned seed = 1,
                                            std::string trackId = "ICE1",
                                            std::string username = "Frosty Racer") {
    server_test::DriveArrays d = server_test::SimulateDrive(samples, seed);
    auto configuration = std::make_shared<Controller::Configuration>(3, 4, 2, 1, "Paint_Red",
                                                                     "Paint_White", "Rim_Chrome");
    Replay replay(d.rootPositions, d.rootRotations, d.wheelPositions, d.wheelXRotations,
                  d.durability, d.boost, d.stream, server_test::RaceTimeOf(samples), d.jumps, false,
                  std::move(configuration));
    return Controller::PlayerChallenge("1", std::move(trackId), std::move(username),
                                       std::move(replay));
}

// The 19 fields a server answers for a stored challenge.
inline Fields ResponseFields(const Controller::PlayerChallenge& c, std::string challengeId) {
    // Both pointers are dereferenced unchecked, so the challenge needs a replay and the replay a
    // configuration, as MakeRace gives them.
    const Replay& r = *c.replay;
    const Controller::Configuration& k = *r.configuration;
    return {std::move(challengeId),
            std::to_string(k.BodyLevel),
            std::to_string(k.EngineLevel),
            std::to_string(k.TireLevel),
            std::to_string(k.AfterBurnerLevel),
            k.MainBodyMaterialId.value_or(""),
            k.SecondaryBodyMaterialId.value_or(""),
            k.RimMaterialId.value_or(""),
            r.rootPositions,
            r.rootRotations,
            r.wheelPositions,
            r.wheelXRotations,
            r.durabilityConditions,
            r.boostConditions,
            r.streamConditions,
            r.jumpConditions,
            Controller::NumberText::FormatSingle(r.time),
            r.getsDestroyed ? "True" : "False",
            c.playerUsername};
}

inline std::string Join(const Fields& fields) {
    std::string body;
    // The separator goes before each field but the first, so {"a", "b"} gives "a~b". Nothing is
    // escaped: a field holding "~" would read as two.
    for (size_t i = 0; i < fields.size(); ++i) body += (i ? "~" : "") + fields[i];
    return body;
}

// An application/x-www-form-urlencoded body back to its pairs, in order.
inline std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body) {
    auto decode = [](std::string_view text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // An escape is decoded only when two characters follow the percent sign: "%41" becomes
            // "A", while a cut-off "%4" is copied as it stands.
            if (text[i] == '%' && i + 2 < text.size()) {
                out +=
                    static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += text[i] == '+' ? ' ' : text[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    // The bound is inclusive so that an empty last piece still counts: "a=1&" gives two pairs, and
    // an empty body gives one pair of empty strings.
    for (size_t start = 0; start <= body.size();) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        size_t eq = pair.find('=');
        // Only the first "=" splits, so later ones stay in the value. Without one, the whole piece
        // is the name and the value is empty.
        pairs.emplace_back(decode(pair.substr(0, eq)),
                           eq == std::string_view::npos ? "" : decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return pairs;
}

}  // namespace challenge_test
