#pragma once
#include <QFuture>
#include <functional>
#include <utility>
#include <vector>

// Work off the GUI thread that an object waits for when it goes: the bodies
// are asked to stop, then waited for. The bodies never wait for the GUI
// thread, so waiting on it cannot hold them up.
class HeldWork {
public:
    HeldWork() = default;
    HeldWork(const HeldWork&) = delete;
    HeldWork& operator=(const HeldWork&) = delete;
    ~HeldWork() { stopAndWait(); }

    void hold(const QFuture<void>& work);
    void stopAndWait();
    // Called by stopAndWait once the bodies were asked to stop, when one still
    // runs and is about to be waited for: a test that holds a body open lets it
    // end here, and so knows the wait was reached.
    void beforeWaiting(std::function<void()> call) { beforeWaiting_ = std::move(call); }

private:
    std::vector<QFuture<void>> work_;
    std::function<void()> beforeWaiting_;
};
