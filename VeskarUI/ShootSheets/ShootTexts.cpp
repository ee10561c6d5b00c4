/*
 * Composes the wording of the shoot sheets from counts, names, paths and days. The functions keep
 * nothing between calls and can be used in any order; what varies outside their arguments is the
 * default locale and the local time zone, which shape the written dates. Paths are split at
 * slashes and shown with one shared separator. Days arrive as yyyy-MM-dd text, are read in the C
 * locale and are written out in the default one.
 */
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include "Common/StatusWords.h"

#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Metadata.h"

#include <QDate>
#include <QLocale>

namespace ShootTexts {

namespace {
const QString separator = QStringLiteral(" \u203A ");

// Empty parts are skipped, so leading, trailing and doubled slashes leave no blank piece: "/A//B/"
// gives A and B.
QStringList pieces(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }
}  // namespace

// Adds a plain "s" for any number but 1, zero included, so the noun must be a singular that forms
// its plural that way.
QString count(int64_t n, const QString& noun) {
    return QString::number(n) + u' ' + noun + (n == 1 ? QString() : QStringLiteral("s"));
}

QString pathWords(const QString& path) { return pieces(path).join(separator); }
// Takes pieces already separated and doesn't split them at slashes. Empty ones are dropped so that
// no separator is left dangling, as when createsOn() passes a drive name with empty base words.
QString pathWords(const QStringList& list) {
    QStringList kept;
    for (const QString& p : list)
        if (!p.isEmpty()) kept << p;
    return kept.join(separator);
}

// A trailing slash makes no difference: "A/B" and "A/B/" both give "B". A path without pieces
// gives an empty string.
QString lastPiece(const QString& path) {
    const QStringList p = pieces(path);
    return p.isEmpty() ? QString() : p.last();
}

QString parentPath(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'/');
    // Covers both no slash (-1) and a slash only at the start (0): "A" and "/A" have no parent to
    // show, while "A/B/C" gives "A/B".
    return cut <= 0 ? QString() : path.left(cut);
}

QString filesGoHere(int64_t n) {
    return count(n, QStringLiteral("file")) + (n == 1 ? QStringLiteral(" goes here") : QStringLiteral(" go here"));
}

QString nothingUntilPlugged(const QString& drive) {
    return QStringLiteral("Fill it in now. Nothing is made until ") + drive + QStringLiteral(" is plugged in.");
}

QString createsOn(const std::optional<QString>& drive, const FolderTemplate& layout, int year) {
    const QString name = drive.value_or(QStringLiteral("your working drive"));
    // With clients or shoots at the top of the drive there is no base folder to name, so the
    // sentence stops at the drive.
    if (layout.clientsAtTop() || layout.shootsAtTop()) return QStringLiteral("Creates the folders on the top of ") + name;
    return QStringLiteral("Creates the folders on ") + pathWords(QStringList{name, layout.baseWords(year)});
}

QString clientHeading(const std::optional<QString>& clientLabel) {
    return clientLabel.value_or(QStringLiteral("Client")) + QStringLiteral(" name");
}

// Years keep the order they are given in: folder "Weddings" with 2024 and 2023 reads "Weddings,
// 2024, 2023", and without a folder just "2024, 2023".
QString projectsHeading(const std::optional<QString>& clientFolder, const std::vector<int>& years) {
    QStringList numbers;
    for (const int year : years) numbers << QString::number(year);
    return (clientFolder ? *clientFolder + QStringLiteral(", ") : QString()) + numbers.join(QStringLiteral(", "));
}

QString usesExisting(const QString& client) {
    return QStringLiteral("Uses the existing ") + client + QStringLiteral(" folder");
}
QString newClient(const QString& client) { return QStringLiteral("New client: ") + client; }
QString newProjectRow(const QString& name) { return QStringLiteral("New project: ") + name; }

QString makesTopFolder(const QString& folder) {
    return QStringLiteral("Makes a new folder \u201C") + folder + QStringLiteral("\u201D on the top of the drive");
}

QString clockWarning(const CameraClock::Wrong& wrong) {
    const QString who = wrong.camera == Metadata::unknownCamera ? QStringLiteral("This camera")
                                                                : QStringLiteral("The ") + wrong.camera + QStringLiteral("'s");
    // Converted to local time before the date is taken; otherwise a time near midnight could be
    // shown as the neighbouring day.
    const QString says = QLocale().toString(wrong.says.toQDateTime().toLocalTime().date(), QStringLiteral("d MMM yyyy"));
    return who + QStringLiteral(" clock says ") + says +
           QStringLiteral(", so the date is today's. Check it's the day you shot.");
}

namespace {
QString shownDay(const QString& day) {
    // The C locale keeps the reading of this fixed form independent of the user's settings. Text
    // that isn't a valid date is shown as it came, so the sentence around it still has a day.
    const QDate d = QLocale::c().toDate(day, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QLocale().toString(d, QStringLiteral("d MMM yyyy")) : day;
}
}  // namespace

QString takesFiles(int64_t files, const QString& day, int64_t restFiles, int64_t restDays, const QString& restDay) {
    QString out = QStringLiteral("Takes this card's ") + Summary::counted(files, QStringLiteral("file")) +
                  QStringLiteral(" of ") + shownDay(day) + u'.';
    // With nothing left over, the first sentence stands alone.
    if (restFiles <= 0) return out;
    // A single other day is named if it is known. Several days, or one whose date is missing, are
    // given as a count.
    const QString when = restDays == 1 && !restDay.isEmpty()
                             ? shownDay(restDay)
                             : Summary::counted(restDays, QStringLiteral("other day"));
    return out + u' ' + Summary::counted(restFiles, QStringLiteral("file")) + QStringLiteral(" of ") + when +
           (restFiles == 1 ? QStringLiteral(" stays") : QStringLiteral(" stay")) +
           QStringLiteral(" for another project.");
}

QString camerasHeading(size_t cameras) {
    return cameras == 1 ? QStringLiteral("Camera on this card") : QStringLiteral("Cameras on this card");
}

QString addInstead(const QString& project) { return QStringLiteral("Add to ") + project + QStringLiteral(" instead…"); }
QString plugInToCreate(const QString& drive) {
    return QStringLiteral("Plug in ") + drive + QStringLiteral(" to create and copy");
}

QString dayLabel(const std::optional<QString>& day, const QDate& now) {
    // A missing or unreadable day gives an empty label, where shownDay() would show the raw text.
    // With now at 1 March 2024, "2024-02-29" is yesterday, since addDays() crosses the month's
    // end, and "2024-02-28" is written as day and month without the year.
    if (!day) return {};
    const QDate d = QLocale::c().toDate(*day, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return {};
    if (d == now) return today;
    if (d == now.addDays(-1)) return yesterday;
    return QLocale().toString(d, QStringLiteral("d MMM"));
}

QString clashHeading(size_t clashes) {
    return QString::number(clashes) + (clashes == 1 ? QStringLiteral(" file is") : QStringLiteral(" files are")) +
           QStringLiteral(" already in the folder");
}

QString clashLine(const QString& name, const QString& folder, bool unfinished) {
    QStringList p = pieces(folder);
    // Keeps the last three pieces, the ones nearest the file, so a deep path stays short:
    // "A/B/C/D/E" shows C, D and E.
    if (p.size() > 3) p = p.mid(p.size() - 3);
    const QString line = name + QStringLiteral("  \u2192  ") + p.join(separator);
    if (!unfinished) return line;
    return line + QStringLiteral(" \u2014 the one there is another size and was never checked: likely a copy cut "
                                 "short. Move it away, then copy again.");
}

QString copyOthers(size_t items) { return QStringLiteral("Copy the other ") + QString::number(items); }

QString addTo(const QString& project) { return QStringLiteral("Add to ") + project; }

QString newFolderEntry(const QString& name, bool existing) {
    return existing ? name : name + QStringLiteral(" (new folder)");
}

QString reasonLine(const QString& reason, bool isNew, const QString& folder) {
    QString first = reason;
    // Indexing the first character needs a non-empty string, hence the test. The reason should
    // come without a full stop, as one is added below in both cases.
    if (!first.isEmpty()) first[0] = first[0].toUpper();
    return first + (isNew ? QStringLiteral(". Creates ") + folder + QStringLiteral(" when you click below.") : QStringLiteral("."));
}

QString sameCamera(const QString& folder) { return QStringLiteral("Same camera \u2192 ") + folder; }
QString differentCamera(const QString& folder) { return QStringLiteral("Different camera \u2192 ") + folder; }
QString photosTo(const QString& destination) { return QStringLiteral("Photos \u2192 ") + destination; }
QString straightInto(const QString& project) { return QStringLiteral("straight into ") + project; }
QString inOwnDayFolder(const QString& dayFolder) {
    return QStringLiteral("in its own ") + dayFolder + QStringLiteral(" folder");
}

QString createNames(const QStringList& names) {
    // Every name is joined with "and": two give "Create A and B", three give "Create A and B and
    // C". An empty list falls back to "Create folders".
    return QStringLiteral("Create ") + (names.isEmpty() ? QStringLiteral("folders") : names.join(QStringLiteral(" and ")));
}

// The word is followed by "go", so it has to be a plural such as "photos".
QString dayNote(const QString& shortDay, const QString& ordinal, const QString& word, const QString& dayFolder) {
    return QStringLiteral("This card is from ") + shortDay + QStringLiteral(", the project's ") + ordinal +
           QStringLiteral(" day: its ") + word + QStringLiteral(" go in ") + dayFolder + u'.';
}

QString addFoldersHeading(const QString& label, const QString& shoot) {
    return QStringLiteral("Add ") + label + QStringLiteral(" to ") + shoot;
}

QString addFoldersExplained(const QString& label, const QString& shoot) {
    return QStringLiteral("This card's files go to ") + label + QStringLiteral(", but it isn't in ") + shoot +
           QStringLiteral(" any more.");
}

// Only a count of exactly 1 gets the singular; zero reads as "Empty folders".
QString emptyFoldersNote(size_t folders) {
    return QStringLiteral("Empty folder") + (folders == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" only. Nothing else in the project changes.");
}

QString createLabel(const QString& label) { return QStringLiteral("Create ") + label; }

}  // namespace ShootTexts
