#include "VeskarModel/AppModel.h"

#include <algorithm>
#include <utility>

// One-line messages: one shows at a time; a different one waits its turn, once.

auto AppModel::shownMessage() const -> const std::optional<ModelMessage>& {
    onModelThread();
    return message_;
}

std::optional<QString> AppModel::message() const {
    onModelThread();
    if (!message_) return std::nullopt;
    return message_->sentence();
}

void AppModel::setMessage(ModelMessage message) {
    onModelThread();
    putMessage(std::move(message));
}

void AppModel::setMessage(std::optional<QString> sentence) {
    onModelThread();
    if (sentence)
        putMessage(ModelMessage::notice(std::move(*sentence)));
    else
        putMessage(std::nullopt);
}

void AppModel::tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) {
    onModelThread();
    ModelFailure::told(error, doing);
    putMessage(std::move(message));
}

void AppModel::putMessage(std::optional<ModelMessage> value) {
    if (message_ && value && *value != *message_) {
        if (std::find(laterMessages_.begin(), laterMessages_.end(), *value) == laterMessages_.end())
            laterMessages_.push_back(std::move(*value));
    } else if (!value && !laterMessages_.empty()) {
        message_ = laterMessages_.front();
        laterMessages_.erase(laterMessages_.begin());
    } else {
        message_ = std::move(value);
    }
    announce(Field::message);
}

void AppModel::dismissMessage(const std::optional<QString>& text) {
    onModelThread();
    if (!message_) return;
    if (text && *text != message_->sentence()) return;
    putMessage(std::nullopt);
}
