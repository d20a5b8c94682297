#pragma once

// Runs the real gravcart-server for a test: on a free loopback port, with a
// database in a temporary folder of its own, stderr captured to a file. The
// process is killed, and the folder removed, when the object goes.
//
// The binary comes from the compile definition GRAVCART_SERVER_PATH, set in
// CMake as GRAVCART_SERVER_PATH="$<TARGET_FILE:gravcart-server>".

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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace server_test {

struct ServerProcessSettings {
#ifdef GRAVCART_SERVER_PATH
    std::string binaryPath = GRAVCART_SERVER_PATH;
#else
    std::string binaryPath;
#endif
    int threads = 2;
    std::string database{};  // --db; empty: a SQLite file in the process's folder
    std::vector<std::string> extraArguments{};  // e.g. {"--cert", c, "--key", k}
    std::chrono::seconds startTimeout{10};
};

class ServerProcess {
  public:
    explicit ServerProcess(ServerProcessSettings settings = {}) : settings(std::move(settings)) {
        if (this->settings.binaryPath.empty())
            throw std::logic_error("GRAVCART_SERVER_PATH is not defined");
        port = FreeLoopbackPort();
        Start();
    }
    ~ServerProcess() { Kill(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port; }
    // "http://127.0.0.1:PORT" ("https://" when TLS options were given).
    std::string BaseUrl() const {
        bool tls = false;
        for (const auto& argument : settings.extraArguments) tls = tls || argument == "--cert";
        return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port);
    }
    std::filesystem::path Folder() const { return folder; }
    // The SQLite file the server uses unless the settings name a database.
    std::filesystem::path DatabasePath() const { return folder / "challenges.db"; }
    // Everything the server logged so far, across restarts: to stderr, or
    // to the file the settings name with --log.
    std::string Log() const {
        std::filesystem::path path = folder / "server.log";
        const auto& arguments = settings.extraArguments;
        for (size_t i = 0; i + 1 < arguments.size(); ++i)
            if (arguments[i] == "--log") path = arguments[i + 1];
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Waits until the log holds the text: a request's access line is written
    // just after its response, so the client may see the response first.
    bool WaitForLog(const std::string& text,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool IsRunning() const { return pid > 0; }

    // Starts the server (again: same port, same database) and returns once
    // it says it listens and the port accepts connections. Throws if the
    // process exits or stays silent past the start time-out.
    void Start() {
        if (pid > 0) throw std::logic_error("server already running");
        std::string database =
            settings.database.empty() ? DatabasePath().string() : settings.database;
        std::vector<std::string> arguments = {settings.binaryPath,
                                              "--listen",
                                              "127.0.0.1:" + std::to_string(port),
                                              "--db",
                                              database,
                                              "--threads",
                                              std::to_string(settings.threads)};
        arguments.insert(arguments.end(), settings.extraArguments.begin(),
                         settings.extraArguments.end());
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string log = (folder / "server.log").string();
        // Another test's server may hold the port for a moment while this one
        // is starting (it was free when picked): only this one's own word counts.
        const size_t logBefore = Log().size();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0) {
            pid = 0;
            throw std::runtime_error("cannot start " + settings.binaryPath);
        }
        auto deadline = std::chrono::steady_clock::now() + settings.startTimeout;
        while (Log().find("listening on", logBefore) == std::string::npos || !PortAnswers()) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                throw std::runtime_error("gravcart-server exited at start:\n" + Log());
            }
            if (std::chrono::steady_clock::now() > deadline) {
                Kill();
                throw std::runtime_error("gravcart-server did not open its port:\n" + Log());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Sends the signal and waits for the process to end. Returns its exit
    // code, or 128 + the signal that killed it (as a shell reports it); -1
    // when it outlived the time-out and had to be killed.
    int Stop(int signal = SIGTERM, std::chrono::seconds timeout = std::chrono::seconds(15)) {
        if (pid <= 0) throw std::logic_error("server not running");
        ::kill(pid, signal);
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (std::chrono::steady_clock::now() > deadline) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // SIGKILL, as a crash would end it; nothing of the process runs after.
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
    }

  private:
    static int FreeLoopbackPort() {
        int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bool bound = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        ::close(socket);
        if (!bound) throw std::runtime_error("no free loopback port");
        return ntohs(address.sin_port);
    }

    bool PortAnswers() const {
        int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool connected =
            ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(socket);
        return connected;
    }

    ServerProcessSettings settings;
    test_support::TempFolder temp{"server-test"};
    const std::filesystem::path folder = temp.path();
    int port = 0;
    pid_t pid = 0;
};

}  // namespace server_test
