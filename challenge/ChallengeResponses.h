#pragma once

#include <cstddef>
#include <string>

#include "core/CatalogueRecords.h"
#include "engine/net/HttpClient.h"

namespace Controller {

// How a download ended, as both the game's client and a virtual player's
// read it.
struct ChallengeDownload {
    enum class End {
        Loaded,     // with `challenge`, or with none (a failed request, the marker)
        NullField,  // a field held no array: the load ends unloaded
        Malformed,  // too few fields or an array of the wrong kind: nothing changes
    };
    End end = End::Malformed;
    PlayerChallengeRef challenge;
};

// "\nError: ... \nText: ..." of a failed request, for the log lines.
std::string FailureText(const engine::HttpResponse& response);

// Logs an upload's end: "Challenge recorded successfully." or the failure.
void LogUploadEnd(const engine::HttpResponse& response);

// Reads a load response and writes its log lines. `readsUsername` false
// reads only the first 18 fields (a virtual player's client), a response of
// 18 included, and names the challenge's driver "username".
ChallengeDownload ReadChallengeDownload(const engine::HttpResponse& response,
                                        bool readsUsername = true);

}  // namespace Controller
