#include "VeskarModel/AppModel.h"

// One-line messages: one shows at a time; a different one waits its turn, once.

void AppModel::messageChanged(const std::optional<QString>& previous) {
    if (queueingMessage_) return;
    queueingMessage_ = true;
    if (previous && message_ && *message_ != *previous) {
        if (!laterMessages_.contains(*message_)) laterMessages_ << *message_;
        setMessage(previous);
    } else if (!message_ && !laterMessages_.isEmpty()) {
        setMessage(laterMessages_.takeFirst());
    }
    queueingMessage_ = false;
}

void AppModel::dismissMessage(const std::optional<QString>& text) {
    onModelThread();
    if (!message_) return;
    if (text && *text != *message_) return;
    setMessage(std::nullopt);
}
