#include "Support/PrivateXServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

constexpr int kAttempts = 3;
constexpr auto kStartLimit = std::chrono::seconds(15);

// Reads from `fd` up to the first newline, or until the writer closes it or
// the time limit passes. The text before the newline; empty when none came.
std::string readLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {};
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        if (c == '\n') return line;
        line += c;
    }
}

std::string contentsOf(int fd) {
    std::string out;
    char buffer[512];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

PrivateXServer::PrivateXServer(const std::string& screen) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (startOnce(screen)) return;
    }
}

PrivateXServer::~PrivateXServer() { stopServer(); }

void PrivateXServer::stopServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

bool PrivateXServer::startOnce(const std::string& screen) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        failure_ = std::string("no pipe for Xvfb's display number: ") + std::strerror(errno);
        return false;
    }
    char errorPath[] = "/tmp/veskar-xvfb-XXXXXX";
    const int errorFd = ::mkostemp(errorPath, O_CLOEXEC);
    if (errorFd >= 0) ::unlink(errorPath);

    // The child gets the pipe's writing end and the error file without close-on-exec.
    const int childWrite = 3, childError = 2;
    // Nothing of the test's own output is handed on: a server left behind
    // must not hold the pipe of whatever runs the test open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childWrite);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, childError);
    else
        posix_spawn_file_actions_addopen(&actions, childError, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(childWrite);
    // setpriv makes the server die with the test even when the test crashes;
    // -noreset keeps it from resetting (and refusing connections meanwhile)
    // when the start-up probe, its only client, disconnects.
    const char* argv[] = {"setpriv", "--pdeathsig", "TERM", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten",
                          "tcp", "-screen", "0", screen.c_str(), nullptr};
    const int spawned = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        pid_ = 0;
        failure_ = std::string("Xvfb could not be started (setpriv, Debian package util-linux): ") + std::strerror(spawned);
        ::close(fds[0]);
        if (errorFd >= 0) ::close(errorFd);
        return false;
    }
    const std::string number = readLine(fds[0]);
    ::close(fds[0]);
    if (number.empty()) {
        stopServer();
        failure_ = "Xvfb did not give a display number";
        if (errorFd >= 0) failure_ += ": " + contentsOf(errorFd);
        ::close(errorFd);
        return false;
    }
    if (errorFd >= 0) ::close(errorFd);

    const std::string display = ":" + number;
    xcb_connection_t* probe = xcb_connect(display.c_str(), nullptr);
    const bool reached = !xcb_connection_has_error(probe);
    xcb_disconnect(probe);
    if (!reached) {
        stopServer();
        failure_ = "the Xvfb display " + display + " cannot be reached";
        return false;
    }
    display_ = display;
    failure_.clear();
    return true;
}
