/*
 * Runs an openssl child process as the far end for tests of certificate checking. The constructor
 * writes a key and certificate to a temporary folder, picks a port, spawns the server and polls
 * until it takes a connection. A set-up that fails shows as started() being false, so tests should
 * look at that before using Url().
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempFolder.h"

extern char** environ;

// An HTTPS server whose certificate nobody trusts: `openssl s_server` with a
// fresh self-signed certificate, on a free loopback port. A client that
// checks certificates must refuse it.
class UntrustedTlsServer {
  public:
    UntrustedTlsServer() {
        std::string key = folder_.File("key.pem").string(),
                    cert = folder_.File("cert.pem").string();
        std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        // Leaves pid_ at -1, so the destructor has no process to end.
        if (std::system(make.c_str()) != 0) return;
        port_ = UnusedLoopbackPort();
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> arguments = {"openssl", "s_server", "-quiet", "-www", "-accept",
                                              accept,    "-cert",    cert,     "-key", key};
        // These pointers borrow from `arguments`, which must stay unchanged until the spawn; the
        // list has to end in a null pointer.
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Up to 200 tries with 10 ms between them, about two seconds in all; a failed spawn skips
        // the loop.
        for (int i = 0; i < 200 && pid_ > 0 && !started_; ++i) {
            started_ = Accepts();
            if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~UntrustedTlsServer() {
        // The test matters: kill with -1 would signal every process the user may signal. Waiting
        // afterwards reaps the child.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return started_; }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    // Proves only that the port takes TCP connections; no TLS handshake is tried.
    bool Accepts() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port_));
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    // Destroyed after the destructor's body has waited for the child, so the key and certificate
    // outlast the server.
    test_support::TempFolder folder_{"tls"};
    int port_ = 0;
    pid_t pid_ = -1;
    bool started_ = false;
};
