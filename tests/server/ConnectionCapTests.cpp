// The connection caps of the real binary, with idle connections held open as
// a stranger would, all on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace server_test {
namespace {

// Connections that send nothing, closed when it goes: `count` from each of
// `sources`, addresses of 127.0.0.0/8.
class IdleConnections {
  public:
    IdleConnections(int port, int count, const std::vector<std::string>& sources = {"127.0.0.1"}) {
        for (int i = 0; i < count * static_cast<int>(sources.size()); ++i) {
            const char* source = sources[static_cast<size_t>(i / count)].c_str();
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &from.sin_addr);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
                throw std::runtime_error(std::string("cannot bind to ") + source);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                throw std::runtime_error("cannot connect");
            sockets.push_back(fd);
        }
        // Let the server accept them all before the test goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ~IdleConnections() {
        for (int fd : sockets) ::close(fd);
    }
    // How many the server still holds open without a word.
    int Held() const {
        int held = 0;
        for (int fd : sockets) {
            char byte;
            held += ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
        }
        return held;
    }

  private:
    std::vector<int> sockets;
};

// The status check until it is answered 200, for up to 3 s.
long StatusWithin3Seconds(const ServerProcess& server) {
    long status = 0;
    for (int i = 0; i < 30 && status != 200; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = Get(server.BaseUrl() + "/ServerStatus.php").status;
    }
    return status;
}

void ExpectTurnedAway(const ServerProcess& server) {
    HttpResult turnedAway = Get(server.BaseUrl() + "/ServerStatus.php");
    EXPECT_EQ(turnedAway.status, 503);
    EXPECT_EQ(turnedAway.headers["retry-after"], "1");
}

TEST(ConnectionCaps, AFullServerAnswers503WithRetryAfterAndMakesRoomByClosingIdleConnections) {
    ServerProcess server({.extraArguments = {"--max-connections", "20"}});
    IdleConnections stranger(server.Port(), 20);
    ExpectTurnedAway(server);
    EXPECT_EQ(StatusWithin3Seconds(server), 200) << "the retry finds room";
}

TEST(ConnectionCaps, AnAddressBeyondItsCapIsAnswered503UntilItsConnectionsGo) {
    ServerProcess server({.extraArguments = {"--max-connections-per-address", "5"}});
    {
        IdleConnections stranger(server.Port(), 5);
        ExpectTurnedAway(server);
    }
    EXPECT_EQ(StatusWithin3Seconds(server), 200);
}

TEST(ConnectionCaps, ACrowdFromManyAddressesBeyondTheCapLeavesTheServerReachable) {
    ServerProcess server({.extraArguments = {"--max-connections", "100"}});
    // 600 silent connections, 30 from each of 20 addresses: each address
    // within its own cap, the crowd six times the server's.
    std::vector<std::string> sources;
    for (int a = 1; a <= 20; ++a) sources.push_back("127.0.3." + std::to_string(a));
    IdleConnections crowd(server.Port(), 30, sources);
    // While the crowd holds on, a new client gets in, at its retry at the latest.
    EXPECT_EQ(StatusWithin3Seconds(server), 200) << server.Log();
    EXPECT_LE(crowd.Held(), 100) << "the server holds no more than its cap";
    EXPECT_EQ(server.Log().find("accept:"), std::string::npos) << "accept never ran out";
}

}  // namespace
}  // namespace server_test
