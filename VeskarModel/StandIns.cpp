#include "VeskarModel/AppModel.h"

#include <utility>

// State for previews and tests, set around the model's own work, and what
// they read of it that no view needs.

void AppModel::standInChanged(Field field) {
    onModelThread();
    announce(field);
}

void AppModel::standInLastCard(std::optional<QString> card) {
    onModelThread();
    publish(lastCard_, std::move(card), Field::lastCard);
}

void AppModel::standInKept(KeptSettings kept) {
    onModelThread();
    changeKept([&kept](KeptSettings& held) { held = std::move(kept); });
}

