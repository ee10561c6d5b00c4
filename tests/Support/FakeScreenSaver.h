#pragma once
#include "Support/FakeBusService.h"

#include <QDBusMessage>
#include <QList>
#include <atomic>
#include <mutex>

// A stand-in for the desktop's org.freedesktop.ScreenSaver service on the
// tests' private session bus: answers GetSessionIdleTime (milliseconds) with
// the idle time it was given and counts the questions. Held, it keeps its
// answers back until answerHeld().
class FakeScreenSaver : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");

    explicit FakeScreenSaver(uint idleMs, bool held = false);
    ~FakeScreenSaver() override { stop(); }
    int asked() const { return asked_; }
    // Sends the answers kept back so far.
    void answerHeld();

public slots:
    uint GetSessionIdleTime(const QDBusMessage& message);

private:
    const uint idleMs_;
    const bool held_;
    std::atomic<int> asked_ = 0;
    std::mutex heldLock_;
    QList<QDBusMessage> heldQuestions_;
};
