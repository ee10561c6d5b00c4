#include "VeskarModel/AppModel.h"

#include "VeskarCore/Media/CameraClock.h"

#include <QTimeZone>

// "Check again" on a drive row, a card's groups that have nowhere to go, the
// camera clock behind them, and the card the menu-bar popover is about.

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

std::vector<Check1Result::Group> AppModel::homelessGroups(const QString& card) const {
    onModelThread();
    const auto result = cards_.value(card, &CardSession::check1);
    if (!result) return {};
    const auto unusable = cards_.value(card, &CardSession::uncopyable);
    std::vector<Check1Result::Group> homeless;
    for (const Check1Result::Group& g : result->groups) {
        if (g.status != Status::red) continue;
        if (!g.suggest || (unusable && unusable->contains(*g.suggest))) homeless.push_back(g);
    }
    return homeless;
}

std::optional<CameraClock::Wrong> AppModel::clockLooksWrong(const QString& card, const std::optional<QString>& day) const {
    onModelThread();
    const auto result = cards_.value(card, &CardSession::check1);
    if (!result) return std::nullopt;
    QSet<QString> paths;
    for (const Check1Result::Group& g : homelessGroups(card)) {
        if (day && g.day != *day) continue;
        for (const QString& p : g.files) paths.insert(p);
    }
    if (paths.isEmpty()) return std::nullopt;
    std::vector<Check1Result::File> files;
    for (const Check1Result::File& f : result->files) {
        if (paths.contains(f.path)) files.push_back(f);
    }
    return CameraClock::wrong(files, now(), QTimeZone::systemTimeZone());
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
