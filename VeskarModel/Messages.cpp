/*
 * Keeps one message showing and the rest in a first-come queue. Showing, dismissing and reporting
 * a failure all end in put(), which alone changes the two and signals it.
 */
#include "VeskarModel/Messages.h"

#include "VeskarModel/ModelFailure.h"

#include <QThread>

#include <algorithm>
#include <utility>

Messages::Messages(QObject* parent) : QObject(parent) {}

auto Messages::shown() const -> const std::optional<ModelMessage>& {
    onThread();
    return shown_;
}

std::optional<QString> Messages::sentence() const {
    onThread();
    if (!shown_) return std::nullopt;
    return shown_->sentence();
}

void Messages::put(std::optional<ModelMessage> message) {
    onThread();
    // What the user reads is the sentence: one already showing or waiting is
    // not shown again, whatever kind or subject it comes with now.
    const auto sameSentence = [&](const ModelMessage& m) { return m.sentence() == message->sentence(); };
    if (shown_ && message) {
        // With A showing, putting B queues it, and putting A or B again adds nothing.
        if (!sameSentence(*shown_) && std::none_of(waiting_.begin(), waiting_.end(), sameSentence))
            waiting_.push_back(std::move(*message));
    } else if (!message && !waiting_.empty()) {
        shown_ = waiting_.front();
        waiting_.erase(waiting_.begin());
    } else {
        // Reached when nothing is showing, or when the last message is cleared with none waiting.
        shown_ = std::move(message);
    }
    emit changed();
}

void Messages::dismiss(const std::optional<QString>& text) {
    onThread();
    if (!shown_) return;
    // A late dismissal naming a sentence already replaced must not clear its successor.
    if (text && *text != shown_->sentence()) return;
    put(std::nullopt);
}

void Messages::tell(const std::exception_ptr& error, const QString& doing, ModelMessage message) {
    onThread();
    // Logged first, so the error is recorded even if put() drops the message as a repeat.
    ModelFailure::told(error, doing);
    put(std::move(message));
}

void Messages::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "Messages", "used off the thread that owns it");
}
