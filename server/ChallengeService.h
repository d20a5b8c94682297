#pragma once

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/ChallengeStore.h"

namespace server {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;

// The three requests of the game's challenge client, answered from a store:
//   GET  /ServerStatus.php                                  -> "up"
//   GET  /LoadChallenge.php?TrackID=T&VehiclePowerGroup=G    -> the 19 "~" fields, 404 if none
//   POST /SaveChallenge.php (URL-encoded form of 21 fields)  -> the new challenge's id
// Knows nothing of sockets, so tests call it directly.
class ChallengeService {
public:
    explicit ChallengeService(ChallengeStore& store) : store(store) {}

    // The answer to one request, keep-alive taken from the request. Never
    // throws: bad input is a 4xx, a failing store a 500.
    Response Handle(const Request& request);

private:
    Response Status(const Request& request);
    Response Load(const Request& request, std::string_view query);
    Response Save(const Request& request);

    ChallengeStore& store;
};

}  // namespace server
