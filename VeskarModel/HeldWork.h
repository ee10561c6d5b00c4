#pragma once
#include <QFuture>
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

private:
    std::vector<QFuture<void>> work_;
};
