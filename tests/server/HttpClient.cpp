#include "tests/server/HttpClient.h"

#include <arpa/inet.h>
#include <libdeflate.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "engine/TextParsing.h"

namespace server_test {
namespace {

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

std::size_t AppendHeader(char* data, std::size_t size, std::size_t count, void* headers) {
    std::string line(data, size * count);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        (*static_cast<std::map<std::string, std::string>*>(headers))[name] =
            engine::Trim(std::string_view(line).substr(colon + 1));
    }
    return size * count;
}

}  // namespace

HttpResult Perform(const HttpRequest& request) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, AppendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
    if (request.postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.postBody->size()));
    }
    if (request.insecure) {
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    result.error = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

std::string Gunzip(const std::string& compressed) {
    if (compressed.size() < 18) return "<not gzip>";
    // The last four bytes hold the size modulo 2^32: enough for test bodies.
    auto tail = reinterpret_cast<const unsigned char*>(compressed.data() + compressed.size() - 4);
    std::size_t size =
        tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<std::size_t>(tail[3]) << 24;
    std::string out(size, '\0');
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    auto result = libdeflate_gzip_decompress(decompressor, compressed.data(), compressed.size(),
                                             out.data(), out.size(), nullptr);
    libdeflate_free_decompressor(decompressor);
    return result == LIBDEFLATE_SUCCESS ? out : "<not gzip>";
}

std::string SendRaw(int port, const std::vector<std::string>& parts,
                    std::chrono::milliseconds pause) {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{.tv_sec = 5, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        for (std::size_t part = 0; part < parts.size(); ++part) {
            if (part > 0) std::this_thread::sleep_for(pause);
            const std::string& bytes = parts[part];
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
        ::shutdown(socket, SHUT_WR);
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(socket);
    return reply;
}

}  // namespace server_test
