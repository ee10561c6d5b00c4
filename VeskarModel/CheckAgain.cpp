#include "VeskarModel/AppModel.h"

// "Check again" on a drive row, and the card the menu-bar popover is about.

void AppModel::checkAgain(const DriveRecord& d) {
    onModelThread();
    const auto mount = mounts().find(d.uuid);
    if (mount == mounts().end()) return;
    if (d.role == DriveRole::backup) {
        driveSession(d.uuid).readBackup(mount->second);
        return;
    }
    auto read = [this](const QString& id, const QString& point, bool working) {
        setBusy(id, QStringLiteral("Waiting\u2026"));
        addToChain([this, id, point, working] { return scanVolume(id, point, working ? DriveRole::working : DriveRole::card, false); });
    };
    if (d.role == DriveRole::card) {
        // The target first, so the card is checked against a fresh listing of it.
        if (const std::optional<DriveRecord> t = target(d.uuid)) {
            if (const auto at = mounts().find(t->uuid); at != mounts().end()) read(t->uuid, at->second, true);
        }
    }
    read(d.uuid, mount->second, d.role == DriveRole::working);
}

std::optional<DriveRecord> AppModel::popoverCard() {
    onModelThread();
    const std::vector<DriveRecord> cards = connectedCards();
    auto first = [&](auto keep) -> std::optional<DriveRecord> {
        for (const DriveRecord& c : cards) {
            if (keep(c)) return c;
        }
        return std::nullopt;
    };
    if (popoverFocus_) {
        if (auto c = first([&](const DriveRecord& c) { return c.uuid == *popoverFocus_; })) return c;
    }
    if (auto c = first([&](const DriveRecord& c) { return c.uuid == lastCard_ && status(c) == Status::red; })) return c;
    if (auto c = first([&](const DriveRecord& c) { return status(c) == Status::red; })) return c;
    if (auto c = first([&](const DriveRecord& c) { return c.uuid == lastCard_; })) return c;
    if (!cards.empty()) return cards.front();
    return std::nullopt;
}
