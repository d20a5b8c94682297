#pragma once

// A blocking libcurl client for the server tests, plus a raw socket for
// requests no HTTP library would send.

#include <curl/curl.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace server_test {

struct HttpResult {
    CURLcode error = CURLE_OK;
    long status = 0;
    std::string body;  // as received: still gzip when the server sent gzip
    std::map<std::string, std::string> headers;  // names in lower case
};

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;       // "Name: value"
    const std::string* postBody = nullptr;  // POST when set
    bool insecure = false;                  // accept a self-signed certificate
    long timeoutSeconds = 30;
};

HttpResult Perform(const HttpRequest& request);

inline HttpResult Get(const std::string& url, std::vector<std::string> headers = {}) {
    return Perform({.url = url, .headers = std::move(headers)});
}

inline HttpResult PostForm(const std::string& url, const std::string& form) {
    return Perform({.url = url,
                    .headers = {"Content-Type: application/x-www-form-urlencoded"},
                    .postBody = &form});
}

// The content of a gzip member; "<not gzip>" when it is not one.
std::string Gunzip(const std::string& compressed);

// Sends the parts as they are to 127.0.0.1:port, pausing between them,
// half-closes, and returns whatever comes back until the server closes or 5 s pass.
std::string SendRaw(int port, const std::vector<std::string>& parts,
                    std::chrono::milliseconds pause = std::chrono::milliseconds(0));

inline std::string SendRaw(int port, const std::string& bytes) {
    return SendRaw(port, std::vector<std::string>{bytes});
}

}  // namespace server_test
