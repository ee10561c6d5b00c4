#include "VeskarModel/AppModel.h"

#include <utility>

// The shorthands through which the model's features and the views reach the
// messages (Messages).

Messages& AppModel::messages() {
    onModelThread();
    return messages_;
}

void AppModel::setMessage(ModelMessage message) { messages_.put(std::move(message)); }

void AppModel::tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) {
    messages_.tell(error, doing, std::move(message));
}

