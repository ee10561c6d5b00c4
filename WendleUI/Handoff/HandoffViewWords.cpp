/*
 * Puts together the texts of the move and take-back questions, the away banner, the menu items and
 * the home block. The functions keep no state and take the word for the machine from
 * PlatformWords, so one sentence fits each platform. Some results are made to be fed to others:
 * boardName fills the question titles, awayMoment fills awaySince, and sizeText ends sentSubtitle.
 */
#include "WendleUI/Handoff/HandoffViewWords.h"

#include "Common/PlatformWords.h"

#include <QLocale>

namespace wendle::HandoffViewWords {

QString boardName(const std::optional<QString>& title) {
    if (!title || title->isEmpty()) return QStringLiteral("this board");
    return QStringLiteral("\u201C") + *title + QStringLiteral("\u201D");
}

QString moveTitle(const QString& name) {
    // Both values go in with one call, so a "%2" typed in a board's title stays as text. Two
    // chained calls would replace it with the computer word.
    return QStringLiteral("Move %1 to another %2?").arg(name, PlatformWords::computer);
}

QString moveMessage() {
    return QStringLiteral("It stays here, view only, until your other computer picks it up or you take it back. Its "
                          "pictures and videos, and any boards inside it, go too and wait on the share service, locked "
                          "so only your own computers can open them.");
}

QString moveButton() { return QStringLiteral("Move"); }
QString takeBackTitle(const QString& name) { return QStringLiteral("Take %1 back?").arg(name); }

QString takeBackMessage() {
    // The single argument fills both places marked %1.
    return QStringLiteral("You can change it on this %1 again. If your other %1 has already opened it, nothing there is "
                          "lost: when it's sent back, its changes arrive here as a copy.")
        .arg(PlatformWords::computer);
}

QString takeBackButton() { return QStringLiteral("Take It Back"); }
QString cancelButton() { return QStringLiteral("Cancel"); }

QString linkPasswordUnread(const QString& title) {
    return QStringLiteral("The client link of \u201c%1\u201d has a password this %2 can't read, so the board stayed "
                          "here: your other %2 would open the link to anyone. Type the password again under Require a "
                          "password, then move the board.")
        .arg(title, PlatformWords::computer);
}

QString awayLead() { return QStringLiteral("On your other ") + PlatformWords::computer; }
// Takes the text of awayMoment, where empty means no real date. The result then begins with the
// full stop, which closes the lead shown before it.
QString awaySince(const QString& moment) {
    const QString since = moment.isEmpty() ? QString() : QStringLiteral(" since ") + moment;
    return since + QStringLiteral(". View only here, so nothing clashes.");
}
QString awayMoment(Date sentAt) {
    if (!sentAt.isReal()) return QString();
    const QLocale locale;
    // The moment is turned to local time before it is split, since the date as well as the hour
    // can differ between zones.
    const QDateTime at = sentAt.toQDateTime().toLocalTime();
    return locale.toString(at.date(), QLocale::ShortFormat) + u' ' + locale.toString(at.time(), QLocale::ShortFormat);
}
QString takeBackItem() { return QStringLiteral("Take It Back\u2026"); }
QString bringHere() { return QStringLiteral("Bring It Here"); }
QString moveItem() {
    // A copy, so that the capital letter doesn't reach the shared word. The word must not be
    // empty, as its first letter is written to.
    QString word = PlatformWords::computer;
    word[0] = word[0].toUpper();
    return QStringLiteral("Move to Another ") + word + QStringLiteral("\u2026");
}
QString backHere() { return QStringLiteral("It's back from your other ") + PlatformWords::computer + u'.'; }

QString fromOtherComputer() { return QStringLiteral("From your other ") + PlatformWords::computer; }
QString sentSubtitle(const QString& when, qint64 bytes) {
    return QStringLiteral("Sent ") + when + QStringLiteral(" \u00B7 ") + sizeText(bytes);
}
QString backSubtitle(const QString& when) {
    return QStringLiteral("Back from your other ") + PlatformWords::computer + QStringLiteral(" \u00B7 sent ") + when;
}

// Units are decimal and megabytes are cut, not rounded: 1,999,999 bytes give "1 MB" and
// 999,999,999 give "999 MB". One byte more gives "1.0 GB", so "1000 MB" never appears. Zero falls
// under "under 1 MB".
QString sizeText(qint64 bytes) {
    if (bytes < 1'000'000) return QStringLiteral("under 1 MB");
    if (bytes > 999'999'999) return QString::asprintf("%.1f GB", double(bytes) / 1e9);
    return QString::number(bytes / 1'000'000) + QStringLiteral(" MB");
}

}  // namespace wendle::HandoffViewWords
