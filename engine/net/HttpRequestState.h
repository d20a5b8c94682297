#pragma once

#include "engine/net/HttpClient.h"

namespace engine {

// What a request and its client share: the client fills the response and
// then marks it done, on the main thread.
struct HttpRequest::State {
    bool done = false;
    HttpResponse response;
};

}  // namespace engine
