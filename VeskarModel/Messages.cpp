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
    if (shown_ && message && *message != *shown_) {
        if (std::find(waiting_.begin(), waiting_.end(), *message) == waiting_.end())
            waiting_.push_back(std::move(*message));
    } else if (!message && !waiting_.empty()) {
        shown_ = waiting_.front();
        waiting_.erase(waiting_.begin());
    } else {
        shown_ = std::move(message);
    }
    emit changed();
}

void Messages::dismiss(const std::optional<QString>& text) {
    onThread();
    if (!shown_) return;
    if (text && *text != shown_->sentence()) return;
    put(std::nullopt);
}

void Messages::tell(const std::exception_ptr& error, const QString& doing, ModelMessage message) {
    onThread();
    ModelFailure::told(error, doing);
    put(std::move(message));
}

void Messages::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "Messages", "used off the thread that owns it");
}
