#pragma once
#include <string>
#include <sys/types.h>

// A private X server (Xvfb, no window manager) on a display number it picks
// itself. Xvfb writes that number and a newline to a pipe (-displayfd); the
// whole line is read before the pipe is closed, because Xvfb exits when it
// cannot finish writing it. A server started beside another one at the same
// moment can lose the race for a number and exit: it is started again.
// The server dies with the process that started it.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::string& screen = "1600x1000x24");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once the server answers; empty when it could not be started.
    const std::string& display() const { return display_; }
    // Why there is no display, with what Xvfb said on its error output.
    const std::string& failure() const { return failure_; }

private:
    bool startOnce(const std::string& screen);
    void stopServer();

    pid_t pid_ = 0;
    std::string display_;
    std::string failure_;
};
