#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// What the card page's file table shows, worked out from the card check alone:
// one row per group of the check (a camera's files of one day and one kind),
// opening onto one row per file (a raw file and its JPEG twin share a row), the
// group the page's target line speaks of, and the entries of the row menu.
namespace CardRows {

struct Row {
    QString id;    // "group|<camera>|<day>|<kind>" for a group; a file row's first card path
    QString name;
    std::optional<int64_t> count;  // a group's number of file rows; none for a file
    std::optional<QString> icon;   // a file's symbol, by its group's kind; none for a group
    QString date;                  // a file's capture as "d MMM, h:mm a"; empty for a group
    QString size;                  // bytes written as beside files (a group: its rows' sum)
    std::optional<Status> status;  // none: no dot
    QString statusText;
    std::optional<QString> note;   // a green file's copy on the working drive
    std::vector<Row> children;     // a group's file rows
    QStringList paths;             // a file row's card paths (a raw file and its twin); empty for a group

    bool isGroup() const { return count.has_value(); }
    bool operator==(const Row&) const = default;
};

// The kind of a group as its id says it ("video", "photo", "audio", "sidecar",
// "other") and as its name says it ("video", "photos", "audio", "Other files").
QString kindIdWord(MediaKind kind);
QString kindNameWord(MediaKind kind);
// The symbol of a file row, by its group's kind.
QString icon(MediaKind kind);

// "group|Cam A|2024-05-03|photo".
QString groupId(const Check1Result::Group& group);
// "Cam A photos · 3 May"; "Other files · 3 May", "Unknown camera · 3 May".
QString groupName(const Check1Result::Group& group);

// Every group row of the check, in the check's order, each holding its file rows.
std::vector<Row> rows(const Check1Result& check);

// A copy of the card under way, as the table follows it: the card paths of
// the copy's files in the order it copies them, how many of them it has
// passed, and whether it is on the one after those (not while it waits for
// its turn or gets ready).
struct CopyAlong {
    QStringList order;
    int passed = 0;
    bool onAFile = true;
    bool operator==(const CopyAlong&) const = default;
};

// The rows with the status the copy gives them. A file the copy passed reads
// "Copied, being checked" (no dot: it is safe only once the card is checked
// again), the one it is on "Copying…", one still to come keeps its red dot with
// "Waiting to copy"; a group holding any of them reads "Copying · N of M copied".
// Rows the copy does not touch keep what the check said.
std::vector<Row> followCopy(std::vector<Row> rows, const CopyAlong& copy);

// The tooltip on a row's name: "On <target>: <note>" for a row with a note, else empty.
QString nameTip(const Row& row, const QString& target);

// The group a row belongs to: the group whose row has this id, or whose files
// hold this card path; none when no group matches.
std::optional<Check1Result::Group> groupOf(const Check1Result& check, const QString& id);

// The group the page's target line speaks of: the selected row's group, else
// the first red group, else the first group; none when the card has no group.
std::optional<Check1Result::Group> focusGroup(const Check1Result& check, const std::optional<QString>& selected);

// The upper-case extensions of the files a row stands for (a group: all its
// files; a file row: its paths), empty ones dropped, each once, sorted.
QStringList extensions(const Check1Result& check, const QString& id);

// One entry of the row menu. `openBoth` carries the group to open side by side;
// `dontCount` the extension to ask about.
struct MenuEntry {
    enum class Kind { openBoth, separator, dontCount };
    Kind kind = Kind::separator;
    QString text;
    bool enabled = true;
    std::optional<Check1Result::Group> group;
    QString ext;
};

// The row menu of the selected row: for a red group "Open both in File Manager
// (this group)" (enabled only while the card is plugged in and the group has a
// suggested destination), then "Don't count .EXT files like this…" per
// extension, after a separator when the open entry is there. Empty when nothing
// is selected or no group matches.
std::vector<MenuEntry> menu(const Check1Result& check, const std::optional<QString>& selected, bool cardPluggedIn);

}  // namespace CardRows
