/*
 * Reports one fixed idle time, either as the slot's return value or, when held, through replies
 * that answerHeld() makes from the stored questions.
 */
#include "Support/FakeScreenSaver.h"

#include <QDBusConnection>

FakeScreenSaver::FakeScreenSaver(uint idleMs, bool held)
    : FakeBusService(QStringLiteral("fake-screensaver"), kService, QStringLiteral("/org/freedesktop/ScreenSaver")),
      idleMs_(idleMs), held_(held) {}

uint FakeScreenSaver::GetSessionIdleTime(const QDBusMessage& message) {
    if (held_) {
        message.setDelayedReply(true);
        std::lock_guard lock(heldLock_);
        heldQuestions_ << message;
    }
    ++asked_;
    // For a delayed reply Qt drops this value; the caller waits for answerHeld().
    return idleMs_;
}

void FakeScreenSaver::answerHeld() {
    QList<QDBusMessage> questions;
    {
        std::lock_guard lock(heldLock_);
        questions.swap(heldQuestions_);
    }
    QDBusConnection bus(connectionName());
    for (const QDBusMessage& question : questions) bus.send(question.createReply(idleMs_));
}
