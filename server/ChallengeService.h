#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>
#include <optional>

#include "server/ChallengeStore.h"
#include "server/SharedTextBody.h"
#include "server/UploadPipeline.h"

namespace server {

class WebFiles;

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<SharedTextBody>;

// What the server offers besides the three requests.
struct WebSettings {
    WebFiles* files = nullptr;  // the browser game's folder, if served
    // The origin of a page elsewhere allowed to call the server (CORS):
    // "https://example.org", or "*" for any; empty for none, so only the
    // server's own page can.
    std::string allowedOrigin;
};

// The three requests of the game's challenge client, answered from a store:
//   GET  /ServerStatus.php                                  -> "up"
//   GET  /LoadChallenge.php?TrackID=T&VehiclePowerGroup=G    -> the 19 "~" fields, 404 if none
//   POST /SaveChallenge.php (URL-encoded form of 21 fields)  -> the new challenge's id
// Knows nothing of sockets, so tests call it directly. Uploads go through the
// pipeline; everything else is answered at once. Other paths are the
// browser game's files when the server serves them, or 404.
class ChallengeService {
  public:
    using Responder = std::function<void(Response)>;

    ChallengeService(ChallengeStore& store, UploadPipeline& uploads, WebSettings web = {})
        : store(store), uploads(uploads), web(std::move(web)) {}

    // Answers one request through `reply`, keep-alive taken from the request:
    // before returning, or later on an upload thread once an upload is
    // stored. Never throws: bad input is a 4xx, a failing store a 500.
    void Handle(Request request, Responder reply);

  private:
    Response Status(const Request& request);
    Response Load(const Request& request, std::string_view query);
    // One of the browser game's files, or 404.
    Response File(const Request& request, std::string_view path);
    // Empty when the upload went to the pipeline, which replies later.
    std::optional<Response> Save(Request& request, Responder& reply);

    ChallengeStore& store;
    UploadPipeline& uploads;
    WebSettings web;
};

}  // namespace server
