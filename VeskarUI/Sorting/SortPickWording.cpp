/*
 * Joins fixed English text with names and counts, and chooses which projects and which column
 * state to show. The two trail functions cut a slash-separated path into parts, drop or shorten
 * some and join the rest with arrows; plural() serves the copy button and the side by side tip.
 * File, folder and drive names are appended with + and not passed through arg(), so a percent sign
 * in a name stays as it is.
 */
#include "VeskarUI/Sorting/SortPickWording.h"

#include <QTimeZone>

namespace SortPickWording {

namespace {
// Adds a plain "s" for every count but 1, zero included, so it fits only words with a regular
// plural.
QString plural(int n, const QString& word) { return QString::number(n) + u' ' + word + (n == 1 ? "" : "s"); }
}  // namespace

// The order of the tests matters. Under an hour only the elapsed time counts, so a file changed at
// 23:50 reads "30 min ago" at 00:20, not "Yesterday"; after that the calendar day decides. A time
// later than now gives a negative difference and reads "Just now".
QString ageText(const QDateTime& modified, const QDateTime& now, const QLocale& locale) {
    const qint64 s = modified.secsTo(now);
    if (s < 60) return QStringLiteral("Just now");
    if (s < 3600) return QString::number(s / 60) + QStringLiteral(" min ago");
    // Both dates must be read in the same zone, or a change near midnight could be counted on the
    // wrong day.
    const QDateTime local = modified.toTimeZone(now.timeZone());
    const QDate today = now.date();
    if (local.date() == today) return QString::number(s / 3600) + QStringLiteral(" hr ago");
    if (local.date() == today.addDays(-1)) return QStringLiteral("Yesterday");
    // 518400 seconds are six days. A weekday shown within that span cannot be mistaken for the
    // same weekday a week earlier; anything older gets a date.
    return locale.toString(local, s < 518400 ? QStringLiteral("ddd") : QStringLiteral("d MMM"));
}

QString TickHeader::countText() const { return QString::number(ticked) + QStringLiteral(" ticked"); }

TickHeader tickHeader(const std::vector<SortDownloads::Download>& downloads, const QSet<QString>& picked) {
    TickHeader out;
    out.listed = !downloads.empty();
    for (const SortDownloads::Download& d : downloads)
        if (picked.contains(d.path)) ++out.ticked;
    return out;
}

// The missing folder is tested first, so it wins over an empty list.
std::optional<QString> listMessage(SortDownloads::Source source, bool hasFolder, bool empty) {
    const QString name = SortDownloads::id(source);
    if (!hasFolder) return QStringLiteral("Test mode: no fake ") + name + QStringLiteral(" folder.");
    if (empty) return QStringLiteral("Nothing new in ") + name + QStringLiteral(" in the last 14 days.");
    return std::nullopt;
}

QString listFailedText(SortDownloads::Source source) {
    return QStringLiteral("Veskar couldn't list ") + SortDownloads::id(source) + u'.';
}

// With no drive plugged in, a drive still marked as chosen makes no difference.
PutState putState(int drivesPlugged, bool driveChosen) {
    if (drivesPlugged == 0) return PutState::noDrive;
    return driveChosen ? PutState::projects : PutState::drives;
}

std::vector<SortDownloads::Shoot> projectShortlist(const std::vector<SortDownloads::Shoot>& shoots,
                                                   const std::optional<QString>& chosen) {
    // Exactly four projects already give three, as five or more do.
    const size_t shown = shoots.size() < 4 ? shoots.size() : 3;
    std::vector<SortDownloads::Shoot> out(shoots.begin(), shoots.begin() + static_cast<std::ptrdiff_t>(shown));
    if (!chosen || out.empty()) return out;
    for (const auto& s : out)
        if (s.path == *chosen) return out;
    // Looks only past the shortlist. With A to E and E chosen, the result is A, B, E; a chosen
    // path that is not found leaves A, B, C.
    for (size_t i = shown; i < shoots.size(); ++i) {
        if (shoots[i].path == *chosen) {
            out.back() = shoots[i];
            break;
        }
    }
    return out;
}

std::vector<SortDownloads::Shoot> searchFilter(const std::vector<SortDownloads::Shoot>& shoots, const QString& search) {
    QString query = search;
    while (!query.isEmpty() && (query.front() == u' ' || query.front() == u'\t')) query.remove(0, 1);
    while (!query.isEmpty() && (query.back() == u' ' || query.back() == u'\t')) query.chop(1);
    // Only spaces and tabs at the ends have been removed; those inside the search must match the
    // path as typed.
    query = query.toLower();
    if (query.isEmpty()) return shoots;
    std::vector<SortDownloads::Shoot> out;
    for (const auto& s : shoots)
        if (s.path.toLower().contains(query)) out.push_back(s);
    return out;
}

QString projectTitle(const SortDownloads::Shoot& shoot) { return shoot.client.isEmpty() ? shoot.name : shoot.client; }

// The path's last part is dropped, and so is the client's folder when it comes right above, since
// the title already shows the client. "Clients/Acme/Film" with client Acme and name Film gives
// "Film · Clients"; without a client it gives "Clients › Acme".
QString projectTrail(const SortDownloads::Shoot& shoot) {
    QStringList parts = shoot.path.split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) parts.removeLast();
    QStringList out;
    if (!shoot.client.isEmpty()) {
        if (!parts.isEmpty() && parts.last() == shoot.client) parts.removeLast();
        out << shoot.name;
    }
    const QString above = parts.join(QStringLiteral(" › "));
    if (!above.isEmpty()) out << above;
    return out.join(QStringLiteral(" · "));
}

QString noProjectsText(const std::optional<QString>& driveName) {
    return QStringLiteral("No projects on ") + driveName.value_or(QStringLiteral("this drive")) +
           QStringLiteral(" yet. Make one with New project when a card goes in.");
}

QString lastUsedText(const std::optional<QString>& project) {
    return project ? QStringLiteral("Last used for ") + *project : QStringLiteral("Working drive");
}

// Four or more parts shrink to the last two behind an ellipsis: "A/B/C/D" on Work gives "Work › …
// › C › D › ". An empty path leaves just the drive.
QString destinationTrail(const QString& driveName, const QString& projectPath) {
    QStringList parts = projectPath.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() >= 4) parts = QStringList{QStringLiteral("…"), parts[parts.size() - 2], parts.last()};
    parts.prepend(driveName);
    return parts.join(QStringLiteral(" › ")) + QStringLiteral(" › ");
}

// Names at most three files but counts them all: five clashes read "5 files" with three names and
// an ellipsis.
QString clashSentence(const QStringList& names, const QString& folder) {
    const QString never = QStringLiteral(". Veskar never overwrites.");
    if (names.size() == 1) return QStringLiteral("A file called ") + names.front() + QStringLiteral(" is already in ") + folder + never;
    QString listed = names.mid(0, 3).join(QStringLiteral(", "));
    if (names.size() > 3) listed += QStringLiteral("…");
    return QString::number(names.size()) + QStringLiteral(" files with these names are already in ") + folder +
           QStringLiteral(" (") + listed + u')' + never;
}

QString copyLabel(int picked) { return picked == 0 ? QStringLiteral("Copy") : QStringLiteral("Copy ") + plural(picked, QStringLiteral("file")); }

QString sideBySideTip(int picked) {
    if (picked == 0) return QStringLiteral("Opens both folders");
    return QStringLiteral("Opens both folders with the ") + plural(picked, QStringLiteral("ticked file")) +
           QStringLiteral(" selected");
}

QString progressLine(const VerifiedCopy::Progress& progress) {
    // File 0 means that no file has been reached yet, so there is no name to show.
    if (progress.file == 0) return QStringLiteral("Starting…");
    return QStringLiteral("Copying %1 of %2 · ").arg(progress.file).arg(progress.files) + progress.name;
}

QString staysText(std::optional<SortDownloads::Source> source) {
    return SortDownloads::id(source.value_or(SortDownloads::Source::downloads)) + QStringLiteral(" stays as it is.");
}

}  // namespace SortPickWording
