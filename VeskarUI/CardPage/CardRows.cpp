/*
 * Builds the card table's rows from a check result and answers questions about a row by its id.
 * Rows are made in two steps: rows() turns each group and its files into finished text, and
 * followCopy() then lays a running copy's progress over such rows without reading the check again.
 * The selection travels as an id, which may be a group's or a file's, and groupOf() resolves both
 * kinds for focusGroup(), extensions() and menu(). Nothing is kept between calls, so each answer
 * depends on its arguments alone.
 */
#include "VeskarUI/CardPage/CardRows.h"

#include "VeskarCore/Checks/Check1Rows.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarUI/Kit/Texts.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace CardRows {

namespace {

// Starts each group id and is also how extensions() tells a group from a file, so both uses must
// share this one constant.
const QString groupPrefix = QStringLiteral("group|");

// The folder a copy lies in: its path without the last component (the top
// folder, empty, for a copy at the top).
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

using Files = QHash<QString, const Check1Result::File*>;

Row fileRow(const Check1Result& check, const Check1Result::Row& row, MediaKind kind, const Files& files) {
    Row out;
    out.id = row.id();
    out.paths = row.paths;
    out.name = row.name;
    out.icon = icon(kind);
    out.date = Texts::dayTimeText(row.capture.toQDateTime().toLocalTime());
    out.size = Texts::sizeText(row.size);
    // Before the check is done the status stays unset, so the row shows no dot rather than a
    // colour nobody has worked out.
    if (!check.checked()) {
        out.statusText = QStringLiteral("Not checked yet");
    } else if (row.status == Status::green) {
        out.status = Status::green;
        // Where the copies are: a file may be green for a copy on another drive alone.
        std::vector<const Check1Result::File*> held;
        // Paths the check has no file for are skipped, so heldOn() gets no null pointers.
        for (const QString& path : row.paths)
            if (const Check1Result::File* file = files.value(path)) held.push_back(file);
        out.statusText = QStringLiteral("On ") + Summary::heldOn(check, held);
    } else {
        out.status = row.status;
        out.statusText = row.note.value_or(QStringLiteral("Not on ") + check.target);
    }
    // Only the first match is kept, and nameTip() shows it.
    if (row.status == Status::green && !row.matches.isEmpty()) out.note = row.matches.first();
    return out;
}

}  // namespace

// These words go into ids, so each kind needs its own: video and sidecar share a display name and
// an icon, yet groups of the two for one camera and day must not get the same id.
QString kindIdWord(MediaKind kind) {
    switch (kind) {
    case MediaKind::video: return QStringLiteral("video");
    case MediaKind::photo: return QStringLiteral("photo");
    case MediaKind::audio: return QStringLiteral("audio");
    case MediaKind::sidecar: return QStringLiteral("sidecar");
    case MediaKind::other: break;
    }
    return QStringLiteral("other");
}

QString kindNameWord(MediaKind kind) {
    switch (kind) {
    case MediaKind::photo: return QStringLiteral("photos");
    case MediaKind::audio: return QStringLiteral("audio");
    case MediaKind::other: return QStringLiteral("Other files");
    case MediaKind::video:
    case MediaKind::sidecar: break;
    }
    return QStringLiteral("video");
}

QString icon(MediaKind kind) {
    switch (kind) {
    case MediaKind::photo: return QStringLiteral("photo");
    case MediaKind::audio: return QStringLiteral("waveform");
    case MediaKind::other: return QStringLiteral("doc");
    case MediaKind::video:
    case MediaKind::sidecar: break;
    }
    return QStringLiteral("film");
}

QString groupId(const Check1Result::Group& group) {
    return groupPrefix + group.camera + QLatin1Char('|') + group.day + QLatin1Char('|') + kindIdWord(group.kind);
}

// Names may repeat: without a known camera, a photo group and a video group of the same day both
// read "Unknown camera". Tell groups apart by groupId(), not by this text.
QString groupName(const Check1Result::Group& group) {
    const QString day = Texts::shortDayText(group.day);
    if (group.camera != Metadata::unknownCamera) return group.camera + QLatin1Char(' ') + kindNameWord(group.kind) + QStringLiteral(" · ") + day;
    if (group.kind == MediaKind::other) return QStringLiteral("Other files · ") + day;
    return QStringLiteral("Unknown camera · ") + day;
}

std::vector<Row> rows(const Check1Result& check) {
    std::vector<Row> out;
    out.reserve(check.groups.size());
    Files files;
    files.reserve(qsizetype(check.files.size()));
    // The map points into check.files rather than copying, which holds because it is used only
    // during this call.
    for (const Check1Result::File& file : check.files) files.insert(file.path, &file);
    for (const Check1Result::Group& group : check.groups) {
        const std::vector<Check1Result::Row> fileRows = check.rows(group);
        Row row;
        row.id = groupId(group);
        row.name = groupName(group);
        // Counts rows, not paths: a row made of two paths adds one.
        row.count = static_cast<int64_t>(fileRows.size());
        int64_t bytes = 0;
        row.children.reserve(fileRows.size());
        for (const Check1Result::Row& file : fileRows) {
            bytes += file.size;
            row.children.push_back(fileRow(check, file, group.kind, files));
        }
        row.size = Texts::sizeText(bytes);
        if (check.checked()) row.status = group.status;
        // The first file's first match stands for the whole group. Unset means that file has no
        // match, while an empty folder means the match lies at the top.
        std::optional<QString> home;
        if (!fileRows.empty() && !fileRows.front().matches.isEmpty()) home = folderOf(fileRows.front().matches.first());
        row.statusText = Summary::groupStatus(check, group, home);
        out.push_back(std::move(row));
    }
    return out;
}

// Pass the rows as rows() made them: those outside the copy keep the text they come with, so
// progress text from an earlier copy would stay on them.
std::vector<Row> followCopy(std::vector<Row> rows, const CopyAlong& copy) {
    // Where each card path stands in the copy: -1 passed, 0 being copied, 1 to come.
    QHash<QString, int> place;
    // With four paths, passed = 1 and onAFile true, the places are -1, 0, 1, 1; with onAFile false
    // the second is 1 as well.
    for (qsizetype i = 0; i < copy.order.size(); ++i) {
        place.insert(copy.order[i], i < copy.passed ? -1 : i == copy.passed && copy.onAFile ? 0 : 1);
    }
    for (Row& group : rows) {
        int64_t inCopy = 0, passed = 0;
        for (Row& file : group.children) {
            // Stays unset when none of the row's paths are in the copy. A row with one path passed
            // (-1) and one to come (1) ends at 1 and still reads "Waiting to copy".
            std::optional<int> at;
            for (const QString& p : file.paths) {
                const auto found = place.constFind(p);
                if (found == place.constEnd()) continue;
                at = at ? std::max(*at, *found) : *found;  // a row is as far as its last file
            }
            if (!at) continue;
            ++inCopy;
            if (*at < 0) {
                ++passed;
                file.status.reset();
                file.statusText = QStringLiteral("Copied, being checked");
            } else if (*at == 0) {
                file.status.reset();
                file.statusText = QStringLiteral("Copying\u2026");
            } else {
                file.status = Status::red;
                file.statusText = QStringLiteral("Waiting to copy");
            }
        }
        // A group the copy doesn't touch keeps its checked status. Otherwise only rows in the copy
        // are counted: of five rows with three in the copy and one passed, it reads "1 of 3
        // copied".
        if (inCopy == 0) continue;
        group.status.reset();
        group.statusText = QStringLiteral("Copying \u00B7 ") + QString::number(passed) + QStringLiteral(" of ") +
                           QString::number(inCopy) + QStringLiteral(" copied");
    }
    return rows;
}

QString nameTip(const Row& row, const QString& target) {
    if (!row.note) return {};
    return QStringLiteral("On ") + target + QStringLiteral(": ") + *row.note;
}

// A file's id is searched for among the group's paths. The group is returned as a copy, so it may
// outlive the check.
std::optional<Check1Result::Group> groupOf(const Check1Result& check, const QString& id) {
    for (const Check1Result::Group& group : check.groups) {
        if (groupId(group) == id || group.files.contains(id)) return group;
    }
    return std::nullopt;
}

std::optional<Check1Result::Group> focusGroup(const Check1Result& check, const std::optional<QString>& selected) {
    if (selected) {
        // A selected id that this check no longer has falls through to the first red group, then
        // to the first group.
        if (auto group = groupOf(check, *selected)) return group;
    }
    for (const Check1Result::Group& group : check.groups) {
        if (group.status == Status::red) return group;
    }
    if (!check.groups.empty()) return check.groups.front();
    return std::nullopt;
}

QStringList extensions(const Check1Result& check, const QString& id) {
    QStringList paths;
    if (id.startsWith(groupPrefix)) {
        if (auto group = groupOf(check, id)) paths = group->files;
    } else {
        // The id itself serves as the path unless a row with that id is found, whose paths then
        // all count.
        paths = QStringList{id};
        if (auto group = groupOf(check, id)) {
            for (const Check1Result::Row& row : check.rows(*group)) {
                if (row.id() == id) {
                    paths = row.paths;
                    break;
                }
            }
        }
    }
    QStringList out;
    for (const QString& path : paths) {
        // The extension as the don't-count rules see it: a name such as ".hidden" has none.
        const QString ext = MediaRules::pathExtension(path).toUpper();
        // Upper case comes first so that a.mov and b.MOV give a single MOV.
        if (!ext.isEmpty() && !out.contains(ext)) out.push_back(ext);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<MenuEntry> menu(const Check1Result& check, const std::optional<QString>& selected, bool cardPluggedIn) {
    std::vector<MenuEntry> out;
    if (!selected) return out;
    const std::optional<Check1Result::Group> group = groupOf(check, *selected);
    if (!group) return out;
    // The group's status decides, so a green file in a red group offers this entry too. It is
    // shown but disabled while the card is unplugged or the group has no suggestion.
    if (group->status == Status::red) {
        MenuEntry open;
        open.kind = MenuEntry::Kind::openBoth;
        open.text = QStringLiteral("Open both in File Manager (this group)");
        open.enabled = cardPluggedIn && group->suggest.has_value();
        open.group = group;
        out.push_back(std::move(open));
    }
    const QStringList exts = extensions(check, *selected);
    if (exts.isEmpty()) return out;
    // A separator only between entries: a menu never starts with one.
    if (!out.empty()) out.push_back(MenuEntry{});
    // A red group holding MOV and JPG files ends with four entries: open both, the separator, JPG,
    // MOV.
    for (const QString& ext : exts) {
        MenuEntry entry;
        entry.kind = MenuEntry::Kind::dontCount;
        entry.text = Texts::dontCountText(ext) + QStringLiteral(" like this…");
        entry.ext = ext;
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace CardRows
