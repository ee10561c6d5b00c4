/*
 * Picks one connected card by trying ever weaker reasons in turn: the focus, the last card if it
 * is red, another red card, the last card, then the first listed.
 */
#include "VeskarModel/AppModel.h"

// The card the menu-bar popover is about ("Check again" is the drive's session's).

std::optional<DriveRecord> AppModel::popoverCard() {
    onModelThread();
    const std::vector<DriveRecord> cards = driveList_.connectedCards();
    auto first = [&](auto keep) -> std::optional<DriveRecord> {
        for (const DriveRecord& c : cards) {
            if (keep(c)) return c;
        }
        return std::nullopt;
    };
    // A focus on a card that is no longer connected falls through to the later choices.
    if (popover_.focus()) {
        if (auto c = first([&](const DriveRecord& c) { return c.uuid == *popover_.focus(); })) return c;
    }
    if (auto c = first([&](const DriveRecord& c) { return c.uuid == lastCard_ && status(c) == Status::red; })) return c;
    if (auto c = first([&](const DriveRecord& c) { return status(c) == Status::red; })) return c;
    if (auto c = first([&](const DriveRecord& c) { return c.uuid == lastCard_; })) return c;
    if (!cards.empty()) return cards.front();
    return std::nullopt;
}
