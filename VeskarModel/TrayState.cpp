/*
 * Each connected card is either in progress, with a fraction, or settled, with a status. A settled
 * red card decides the state before anything else, then the mean of the fractions does, and the
 * backed state needs at least one card and all of them green. A fraction comes from the copy, else
 * the card read, else the busy line's text.
 */
#include "VeskarModel/AppModel.h"

#include <QRegularExpression>
#include <algorithm>

// The system tray item's state, read from the plugged-in cards.

MenuBarState AppModel::menuBarState() {
    onModelThread();
    std::vector<double> fractions;
    bool any = false;
    bool allGreen = true;
    bool red = false;
    for (const DriveRecord& card : driveList_.connectedCards()) {
        if (const std::optional<double> f = cardFraction(card)) {
            fractions.push_back(*f);
            continue;
        }
        const std::optional<Status> s = status(card);
        any = true;
        if (s == Status::red) red = true;
        // A card without a status counts as not green too, which leaves the plain state.
        if (s != Status::green) allGreen = false;
    }
    if (red) return MenuBarState::missing();
    if (!fractions.empty()) {
        double sum = 0;
        for (const double f : fractions) sum += f;
        // Cards weigh the same whatever their size: 0.2 and 0.6 show 0.4.
        return MenuBarState::progress(sum / double(fractions.size()));
    }
    if (any && allGreen) return MenuBarState::backed();
    return MenuBarState::plain();
}

std::optional<double> AppModel::cardFraction(const DriveRecord& card) {
    onModelThread();
    const QString& id = card.uuid;
    if (const auto copy = cards_.value(id, &CardSession::copying); copy) {
        const VerifiedCopy::Progress& p = *copy;
        // An unknown total gives 0 rather than nothing, so the card still counts as in progress.
        return p.bytesTotal > 0 ? double(p.bytesDone) / double(p.bytesTotal) : 0.0;
    }
    if (cards_.has(id, &CardSession::check1)) {
        // In progress while the card is read or its copies are fingerprint-checked.
        const std::optional<CardVerdict> verdict = askCard(cards_.session(id), &CardSession::verdict);
        if (verdict != CardVerdict::reading && verdict != CardVerdict::checking) return std::nullopt;
    } else if (!pluggedValue(findDriveSession(id), &DriveSession::busy)) {
        return std::nullopt;
    }
    if (const auto read = cards_.value(id, &CardSession::reading); read && read->total > 0)
        return double(read->done) / double(read->total);
    const QString* line = pluggedValue(findDriveSession(id), &DriveSession::busy);
    return busyFraction(line ? *line : QString());
}

double AppModel::busyFraction(const QString& text) {
    static const QRegularExpression nOfM(QStringLiteral("([0-9]+) of ([0-9]+)"));
    const QRegularExpressionMatch match = nOfM.match(text);
    if (!match.hasMatch()) return 0;
    const double n = match.captured(1).toDouble();
    const double m = match.captured(2).toDouble();
    if (!(m > 0)) return 0;
    // "3 of 12" gives 0.25, and "5 of 4" is held at 1.
    return std::min(n / m, 1.0);
}
