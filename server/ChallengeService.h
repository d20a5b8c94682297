#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <functional>
#include <optional>

#include "server/ChallengeStore.h"
#include "server/SharedTextBody.h"
#include "server/UploadPipeline.h"

namespace server {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<SharedTextBody>;

// The three requests of the game's challenge client, answered from a store:
//   GET  /ServerStatus.php                                  -> "up"
//   GET  /LoadChallenge.php?TrackID=T&VehiclePowerGroup=G    -> the 19 "~" fields, 404 if none
//   POST /SaveChallenge.php (URL-encoded form of 21 fields)  -> the new challenge's id
// Knows nothing of sockets, so tests call it directly. Uploads go through the
// pipeline; everything else is answered at once.
class ChallengeService {
  public:
    using Responder = std::function<void(Response)>;

    ChallengeService(ChallengeStore& store, UploadPipeline& uploads)
        : store(store), uploads(uploads) {}

    // Answers one request through `reply`, keep-alive taken from the request:
    // before returning, or later on an upload thread once an upload is
    // stored. Never throws: bad input is a 4xx, a failing store a 500.
    void Handle(Request request, Responder reply);

  private:
    Response Status(const Request& request);
    Response Load(const Request& request, std::string_view query);
    // Empty when the upload went to the pipeline, which replies later.
    std::optional<Response> Save(Request& request, Responder& reply);

    ChallengeStore& store;
    UploadPipeline& uploads;
};

}  // namespace server
