#pragma once
#include "Support/FakeBusService.h"

#include <atomic>

// A stand-in for the desktop's org.freedesktop.ScreenSaver service on the
// tests' private session bus: answers GetSessionIdleTime (milliseconds) with
// the idle time it was given and counts the questions.
class FakeScreenSaver : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");

    explicit FakeScreenSaver(uint idleMs);
    ~FakeScreenSaver() override { stop(); }
    int asked() const { return asked_; }

public slots:
    uint GetSessionIdleTime();

private:
    const uint idleMs_;
    std::atomic<int> asked_ = 0;
};
