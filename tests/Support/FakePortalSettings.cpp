/*
 * Answers settings questions from a fixed map, at once or when told to. Read() turns off Qt's
 * automatic reply and either sends answer() itself or stores the question. answerHeld() later
 * sends the stored ones through the same answer(), so held and direct replies are alike.
 */
#include "Support/FakePortalSettings.h"

#include <QDBusConnection>
#include <QDBusVariant>

FakePortalSettings::FakePortalSettings(std::map<Key, QVariant> values, bool held)
    : FakeBusService(QStringLiteral("fake-portal-settings"), QStringLiteral("org.freedesktop.portal.Desktop"),
                     QStringLiteral("/org/freedesktop/portal/desktop")),
      values_(std::move(values)), held_(held) {}

QDBusMessage FakePortalSettings::answer(const QDBusMessage& question) const {
    // value() gives an invalid QVariant for a missing argument, so a question with too few
    // arguments gets an error reply or a value, never a read out of range.
    const QList<QVariant> args = question.arguments();
    const auto found = values_.find({args.value(0).toString(), args.value(1).toString()});
    if (found == values_.end())
        return question.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found"));
    return question.createReply(QVariant::fromValue(QDBusVariant(found->second)));
}

void FakePortalSettings::Read(const QString&, const QString&, const QDBusMessage& message) {
    // Without this Qt would send an empty reply of its own as soon as the slot returns.
    message.setDelayedReply(true);
    if (held_) {
        {
            std::lock_guard lock(heldLock_);
            heldQuestions_ << message;
        }
        ++asked_;  // counted once it is held: answerHeld() after asked() answers it
        return;
    }
    ++asked_;
    QDBusConnection(connectionName()).send(answer(message));
}

void FakePortalSettings::answerHeld() {
    QList<QDBusMessage> questions;
    {
        std::lock_guard lock(heldLock_);
        // Taking the list empties it, so each question is answered once, and the sending happens
        // outside the lock.
        questions.swap(heldQuestions_);
    }
    QDBusConnection bus(connectionName());
    for (const QDBusMessage& question : questions) bus.send(answer(question));
}

void FakePortalSettings::announce(const QString& group, const QString& key, const QVariant& value) {
    QDBusMessage signal = QDBusMessage::createSignal(servicePath(), QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    QDBusConnection(connectionName()).send(signal);
}
