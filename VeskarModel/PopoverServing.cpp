#include "VeskarModel/ModelCore.h"

#include <algorithm>
#include <utility>

// The shorthands through which the model's features reach the menu-bar
// popover (Popover), and what it asks of the model.

Popover& ModelCore::popover() {
    onModelThread();
    return popover_;
}

void ModelCore::setPopoverFocus(std::optional<QString> value) { popover_.setFocus(std::move(value)); }

void ModelCore::popUpOrHold(const QString& key) { popover_.popUpOrHold(key); }

bool ModelCore::stillWantsPopUp(const QString& key) const {
    const std::vector<DriveRecord> cards = driveList_.connectedCards();
    const bool connected = std::any_of(cards.begin(), cards.end(), [&](const DriveRecord& d) { return d.uuid == key; });
    return (cards_.has(key, &CardSession::check1) && connected) || roleQuestions_.asked();
}
