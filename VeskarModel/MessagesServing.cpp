#include "VeskarModel/ModelCore.h"

#include <utility>

// The shorthands through which the model's features and the views reach the
// messages (Messages).

Messages& ModelCore::messages() {
    onModelThread();
    return messages_;
}

void ModelCore::setMessage(ModelMessage message) { messages_.put(std::move(message)); }

void ModelCore::tellFailure(const std::exception_ptr& error, const QString& doing, ModelMessage message) {
    messages_.tell(error, doing, std::move(message));
}

