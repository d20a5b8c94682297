/*
 * Converts boss challenges to record text and back, and tracks to text. The writers append
 * elements in a fixed order, while the readers go by element name, so order does not matter on
 * reading, a missing element leaves the default and the last of several repeated ones wins. Replay
 * arrays go through the kReplayArrays table in both directions, which keeps writer and reader in
 * step.
 */
#include "core/StorageXml.h"

#include "core/PlayerXml.h"
#include "core/XmlRecord.h"
#include "replay/ReplayArrays.h"

namespace Controller::Xml {

namespace {
void WriteReplay(pugi::xml_node parent, const Replay& replay) {
    pugi::xml_node record = parent.append_child("replay");
    AppendText(record, "time", FormatFloat(replay.time));
    // Each row pairs an element name with a pointer to a Replay member. The name is passed on as a
    // C string, so it must be null-terminated in the table.
    for (const ReplayArrayField& array : kReplayArrays)
        AppendText(record, array.element.data(), replay.*array.text);
    // A replay without a configuration gets no element at all, and reading it back leaves the
    // configuration unset.
    if (replay.configuration) WriteConfiguration(record, "configuration", *replay.configuration);
    AppendText(record, "x_offset", FormatInt(replay.xOffset));
    AppendText(record, "gets_destroyed", FormatBool(replay.getsDestroyed));
}

Replay ReadReplay(pugi::xml_node element) {
    Replay replay;
    for (pugi::xml_node field : element.children()) {
        // An element without text gives "" here, not null. That is a valid array text, but
        // ParseBool rejects it.
        const char* value = field.text().get();
        if (IsNamed(field, "time")) {
            replay.time = ParseFloat(value, field.name());
        } else if (IsNamed(field, "configuration")) {
            replay.configuration = ReadConfiguration(field);
        } else if (IsNamed(field, "x_offset")) {
            replay.xOffset = ParseInt(value, field.name());
        } else if (IsNamed(field, "gets_destroyed")) {
            replay.getsDestroyed = ParseBool(value, field.name());
        } else {
            // Names that no branch above took are looked up in the table; one that matches no row
            // changes nothing.
            for (const ReplayArrayField& array : kReplayArrays)
                if (array.element == field.name()) replay.*array.text = value;
        }
    }
    return replay;
}
}  // namespace

std::string WritePlayerChallenge(const PlayerChallenge& challenge) {
    pugi::xml_document document;
    pugi::xml_node root = AppendRecordRoot(document, "PlayerChallenge");
    AppendText(root, "challenge_id", challenge.challengeId);
    AppendText(root, "track_ID", challenge.trackID);
    AppendText(root, "player_username", challenge.playerUsername);
    // A challenge without a replay is written without the element, so it also reads back without
    // one.
    if (challenge.replay) WriteReplay(root, *challenge.replay);
    return ToText(document);
}

PlayerChallenge ReadPlayerChallenge(std::string_view text) {
    pugi::xml_document document;
    pugi::xml_node root = ParseRecord(document, text, "PlayerChallenge");
    PlayerChallenge challenge;
    for (pugi::xml_node field : root.children()) {
        if (IsNamed(field, "challenge_id")) {
            challenge.challengeId = field.text().get();
        } else if (IsNamed(field, "track_ID")) {
            challenge.trackID = field.text().get();
        } else if (IsNamed(field, "player_username")) {
            challenge.playerUsername = field.text().get();
        } else if (IsNamed(field, "replay")) {
            challenge.replay = ReadReplay(field);
        }
    }
    return challenge;
}

std::string WriteTrack(const Track& track) {
    pugi::xml_document document;
    pugi::xml_node root = AppendRecordRoot(document, "Track");
    AppendText(root, "track_id", track.TrackID);
    AppendText(root, "template", track.Template);
    return ToText(document);
}

}  // namespace Controller::Xml
