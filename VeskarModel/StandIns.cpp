#include "VeskarModel/ModelCore.h"

#include <utility>

// State for previews and tests, set around the model's own work, and what
// they read of it that no view needs.

void ModelCore::standInChanged(Field field) {
    onModelThread();
    announce(field);
}

void ModelCore::standInLastCard(std::optional<QString> card) {
    onModelThread();
    publish(lastCard_, std::move(card), Field::lastCard);
}

void ModelCore::standInKept(KeptSettings kept) {
    onModelThread();
    changeKept([&kept](KeptSettings& held) { held = std::move(kept); });
}

