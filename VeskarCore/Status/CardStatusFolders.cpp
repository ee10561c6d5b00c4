// Folders in words, the copy button and the lines about what cannot be copied.
#include "Common/Text.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Folders/FolderScan.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Status/CardStatus.h"
#include "Common/StatusWords.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>

namespace {

// Compared as a whole folder name and with case, so "client work" or "Client work 2" does not mark
// a client.
const QString kClientWork = QStringLiteral("Client work");

// Empty parts are dropped, so leading, trailing and doubled slashes don't shift the indexes the
// functions below compute: "/Acme//Launch/" gives the two parts Acme and Launch.
QStringList partsOf(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

// The first `count` parts joined, when a layout is given, is deeper than its levels
// by at least `count` − levels, and takes those parts for a project folder.
bool layoutFits(const std::optional<FolderTemplate>& layout, const QStringList& parts, qsizetype available) {
    if (!layout) return false;
    const qsizetype levels = static_cast<qsizetype>(layout->levels.size());
    // The project folder sits at index `levels`, right below the layout's levels, so at least
    // levels + 1 parts must be available. With 2 levels and 3 parts, parts 0 to 2 are tested.
    // Callers rely on this check when they index parts[levels] after a true result.
    if (levels >= available) return false;
    return layout->describes(parts.mid(0, levels + 1).join(u'/'));
}

// The index of the first part that begins with a date, looking at the first `count` parts.
std::optional<qsizetype> firstDated(const QStringList& parts, qsizetype count) {
    // `count` must not exceed parts.size(), as the parts are indexed without a check. A caller
    // whose path ends in a file name passes one less, so that a dated file name is not taken for a
    // folder.
    for (qsizetype i = 0; i < count; ++i)
        if (FolderScan::leadingDate(parts[i])) return i;
    return std::nullopt;
}

// The part after the first "Client work" among the first `count` parts, when one
// of those parts follows it.
std::optional<QString> afterClientWork(const QStringList& parts, qsizetype count) {
    const qsizetype at = parts.indexOf(kClientWork);
    // The search covers all parts, so `at` may lie at or beyond `count`; the bound rejects that as
    // well as a "Client work" with nothing counted after it.
    if (at < 0 || at + 1 >= count) return std::nullopt;
    return parts[at + 1];
}

// The name under which copiesFolder counts one file's path, whose last part is the file itself.
// The clues are tried from strongest to weakest: the layout, the part after "Client work", the
// folder above the first dated one, then the file's own folder. "Acme/2024-05-03 Launch/A7S/x.mp4"
// without a layout gives Acme.
std::optional<QString> folderKey(const QString& path, const std::optional<FolderTemplate>& layout) {
    const QStringList parts = partsOf(path);
    const qsizetype parents = parts.size() - 1;
    // A bare file name has no folder to count, and parts[parents - 1] below needs at least one.
    if (parents < 1) return std::nullopt;
    if (layoutFits(layout, parts, parents)) {
        // A layout without a client level falls back to index `levels`, the project folder. Both
        // indexes are in range because layoutFits has shown that levels < parents.
        const qsizetype at = layout->clientIndex().value_or(static_cast<int>(layout->levels.size()));
        return parts[at];
    }
    // Only folders count: a file lying straight in "Client work" names no client.
    if (auto client = afterClientWork(parts, parents)) return client;
    // A dated folder at the very top has no parent, so it stands for itself.
    if (auto dated = firstDated(parts, parents)) return parts[*dated == 0 ? 0 : *dated - 1];
    return parts[parents - 1];
}

// True when every item that isn't an XML companion is a video. The clashes count too, because the
// button's text covers them as well as the items.
bool allClips(const VerifiedCopy::Plan& plan) {
    for (const auto* list : {&plan.items, &plan.clashes})
        for (const VerifiedCopy::Item& item : *list)
            if (!item.xmlFor && MediaRules::kind(item.source) != MediaKind::video) return false;
    return true;
}

// " · <last two folders>" of the group's destination: its suggestion when red,
// else its home; empty without one.
QString groupTail(const Check1Result::Group& group, const std::optional<QString>& home) {
    const std::optional<QString>& folder = group.status == Status::red ? group.suggest : home;
    if (!folder) return {};
    const QStringList parts = partsOf(*folder);
    if (parts.isEmpty()) return {};
    // The clamp keeps a one-part folder whole. "Client work/Acme/Launch" ends the line with Acme ›
    // Launch.
    return Summary::dot + parts.mid(std::max<qsizetype>(parts.size() - 2, 0)).join(Summary::chevron);
}

}  // namespace

namespace Summary {

std::optional<QString> copiesFolder(const QStringList& paths, const std::optional<FolderTemplate>& layout) {
    std::map<QString, int, decltype(&Text::plainLess)> counts(&Text::plainLess);
    // Paths without a folder get no vote, so they can't outweigh a folder that was found.
    for (const QString& path : paths)
        if (auto key = folderKey(path, layout)) ++counts[*key];
    std::optional<QString> best;
    int bestCount = 0;
    for (const auto& [key, count] : counts)  // in plain order, so the first of equals stays
        if (count > bestCount) { best = key; bestCount = count; }
    return best;
}

QString folderWords(const QString& path, const std::optional<FolderTemplate>& layout) {
    const QStringList parts = partsOf(path);
    if (parts.isEmpty()) return path;
    QStringList pieces;
    // The path is itself a folder, so all its parts count here, whereas folderKey leaves out the
    // last one.
    if (layoutFits(layout, parts, parts.size())) {
        if (auto client = layout->clientIndex()) pieces << parts[*client];
        pieces << parts[static_cast<qsizetype>(layout->levels.size())];
    } else {
        const auto dated = firstDated(parts, parts.size());
        if (auto client = afterClientWork(parts, parts.size())) pieces << *client;
        else if (dated) pieces << parts[*dated == 0 ? 0 : *dated - 1];
        // Skips the dated folder when it has just been added, either as the top folder or as the
        // part right after "Client work".
        if (dated && (pieces.isEmpty() || pieces.last() != parts[*dated])) pieces << parts[*dated];
    }
    // A path that ends at the project would otherwise name it twice: "Acme/2024-05-03 Launch"
    // reads Acme › 2024-05-03 Launch.
    if (pieces.isEmpty() || pieces.last() != parts.last()) pieces << parts.last();
    return pieces.join(Summary::chevron);
}

QString groupStatus(const Check1Result::Group& group, int64_t red, int64_t total, const QString& target,
                    const std::optional<QString>& home, bool checked) {
    if (!checked) return QStringLiteral("Not checked yet");
    const QString tail = groupTail(group, home);
    if (group.status == Status::green) return QStringLiteral("on ") + target + tail;
    // With nothing copied yet the total is left out: 10 red of 10 reads "10 files to copy", 3 of
    // 10 reads "3 of 10 to copy".
    if (total == red) return Summary::counted(red, QStringLiteral("file")) + QStringLiteral(" to copy") + tail;
    return Summary::number(red) + QStringLiteral(" of ") + Summary::number(total) + QStringLiteral(" to copy") + tail;
}

QString heldOn(const Check1Result& result, const std::vector<const Check1Result::File*>& files) {
    QStringList drives;
    const auto add = [&](const QString& name) {
        if (!drives.contains(name)) drives << name;
    };
    for (const Check1Result::File* file : files) {
        // A match on the target wins over copies elsewhere, and a file with neither list also
        // counts for the target, so each file names at least one drive. The drives keep the order
        // in which the files first bring them up.
        if (!file->matches.isEmpty() || file->elsewhere.isEmpty()) {
            add(result.target);
            continue;
        }
        for (const QString& name : file->elsewhere) add(name);
    }
    return drives.isEmpty() ? result.target : Summary::list(drives);
}

QString groupStatus(const Check1Result& result, const Check1Result::Group& group, const std::optional<QString>& home) {
    const QSet<QString> members(group.files.begin(), group.files.end());
    int64_t checking = 0;
    // Borrowed pointers into result.files, used only during this call.
    std::vector<const Check1Result::File*> held;
    for (const Check1Result::File& file : result.files) {
        if (!members.contains(file.path)) continue;
        if (file.status == Status::red && file.checking) ++checking;
        held.push_back(&file);
    }
    if (result.checked() && group.status == Status::green)
        return groupStatus(group, group.red, group.total, heldOn(result, held), home, true);
    // Every red file must be under a fingerprint check. With 3 red files and 2 of them checking,
    // the line falls through to the plain count, since one file still has to be copied.
    if (result.checked() && group.status == Status::red && checking > 0 && checking == group.red)
        return Summary::counted(checking, QStringLiteral("file")) + u' ' + Summary::plural(checking, "looks", "look") +
               QStringLiteral(" copied") + Summary::dot + QStringLiteral("checking fingerprints") + groupTail(group, home);
    return groupStatus(group, group.red, group.total, result.target, home, result.checked());
}

QString copyButton(const VerifiedCopy::Plan& plan, const std::optional<FolderTemplate>& layout) {
    // What the click goes on to: the files to copy and those it asks about (a
    // name already taken in their folder), with their bytes and folders.
    const int n = plan.fileCount();
    // A set, so that many items bound for one folder count as a single destination and the button
    // can name it.
    std::set<QString> folderSet;
    int64_t bytes = plan.bytes;
    for (const VerifiedCopy::Item& item : plan.items) folderSet.insert(item.folder);
    for (const VerifiedCopy::Item& item : plan.clashes) {
        folderSet.insert(item.folder);
        bytes += item.size;
    }
    // A plan without items or clashes leaves `where` empty, and the text then goes straight on to
    // the drive.
    const QStringList folders(folderSet.begin(), folderSet.end());
    QString where;
    if (folders.size() == 1) where = QStringLiteral(" to ") + folderWords(folders.first(), layout);
    else if (folders.size() > 1) where = QStringLiteral(" to ") + Summary::counted(folders.size(), QStringLiteral("folder"));
    QString count;
    if (plan.xmlCount() == 0) count = Summary::counted(n, QStringLiteral("file"));
    else if (allClips(plan))
        count = n == 1 ? QStringLiteral("1 clip and its XML file")
                       : Summary::number(n) + QStringLiteral(" clips and their XML files");
    else count = Summary::counted(n, QStringLiteral("file")) + QStringLiteral(" and the clips' XML files");
    // Summary::bytes has to be qualified, because the local `bytes` hides the function.
    return QStringLiteral("Copy ") + count + Summary::dot + Summary::bytes(bytes) + where + QStringLiteral(" on ") +
           plan.target.name;
}

// Without a layout, folderWords goes by "Client work" and leading dates alone.
QString copyButton(const VerifiedCopy::Plan& plan) { return copyButton(plan, std::nullopt); }

std::optional<QString> leftOver(int64_t files) {
    if (files < 1) return std::nullopt;
    // Not "the other": it follows a sentence whose "other" counts other files.
    return Summary::counted(files, QStringLiteral("file")) + u' ' + Summary::plural(files, "has", "have") +
           QStringLiteral(" nowhere to go yet.");
}

QString notAProject(const QString& folder, const QString& drive, const FolderTemplate& layout) {
    return Summary::openQuote + folder + Summary::closeQuote + QStringLiteral(" isn't a project on ") + drive +
           QStringLiteral(", so Veskar can't copy into it. On ") + drive + QStringLiteral(", projects go in ") +
           layout.summary() + QStringLiteral(". Pick a project's folder (or one inside it), make a new project for "
                                             "this card, or change how ") +
           drive + QStringLiteral("'s folders are set up in Settings") + Summary::chevron + QStringLiteral("Drives") +
           Summary::chevron + QStringLiteral("Folder setup") + Summary::ellipsis;
}

QString secondCopyAsk() {
    // Begins in lower case, so the caller has to supply the start of the sentence.
    return QStringLiteral("copy it to a backup drive or an SSD too. Veskar says Safe to format once it sees it there.");
}

}  // namespace Summary
