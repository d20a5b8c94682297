// The connection caps of the real binary, with idle connections held open as
// a stranger would, all on 127.0.0.1.
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/HttpClient.h"
#include "tests/server/ServerProcess.h"

namespace server_test {
namespace {

// Connections that send nothing, closed when it goes.
class IdleConnections {
  public:
    IdleConnections(int port, int count) {
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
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

}  // namespace
}  // namespace server_test
