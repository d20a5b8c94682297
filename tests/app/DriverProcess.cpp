/*
 * Starts the driver as a child process and exchanges lines with it over two pipes. Each command is
 * one line and each answer one line of JSON, so Send writes, then reads until a newline arrives.
 * Finish ends the child by closing its input; the destructor kills one still running.
 */
#include "tests/app/DriverProcess.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

DriverProcess::DriverProcess(fs::path dataDir, const std::string& serverUrl)
    : dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) dataDir_ = ownDataDir_.emplace("driver").path();
    if (!serverUrl.empty()) {
        std::ofstream(dataDir_ / "settings.ini") << "challenge_server_url = " << serverUrl << "\n";
    }
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execl(GRAVCART_DRIVER_PATH, GRAVCART_DRIVER_PATH, "--data-dir", dataDir_.c_str(), nullptr);
        // Reached only when execl fails; _exit leaves without running the test program's exit
        // handlers in the child.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends, or reading would never report end of
    // file after the child exits.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // Writing to a dead child then returns an error, which Send reports, instead of killing the
    // test program.
    signal(SIGPIPE, SIG_IGN);
}

DriverProcess::~DriverProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

nlohmann::json DriverProcess::Send(const std::string& line) {
    std::string text = line + "\n";
    if (write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "driver did not take: " << line;
        return nullptr;
    }
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            // Bytes after the newline stay buffered for the next call.
            buffer_.erase(0, nl + 1);
            try {
                return nlohmann::json::parse(answer);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "unparsable answer to " << line << ": " << answer;
                return nullptr;
            }
        }
        pollfd p{fromChild_, POLLIN, 0};
        // A minute is far more than any command needs; it only bounds a hang.
        if (poll(&p, 1, 60000) <= 0) {
            ADD_FAILURE() << "no answer to: " << line;
            return nullptr;
        }
        char chunk[65536];
        ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n <= 0) {
            ADD_FAILURE() << "driver exited while answering: " << line;
            return nullptr;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

nlohmann::json DriverProcess::Ok(const std::string& line) {
    nlohmann::json answer = Send(line);
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
}

int DriverProcess::Finish() {
    // Closed before waiting, so the child can see the end of its input. The -1 values keep the
    // destructor from repeating the cleanup.
    close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
