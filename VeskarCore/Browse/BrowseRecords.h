#pragma once
#include "Common/Date.h"
#include "Common/Json.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// One folder of a catalogued drive, with a header about the drive. Built from the
// catalog alone, so it serves drives that are not plugged in as well.
struct BrowseResult {
    // One entry of a folder: a sub-folder or a counted file.
    struct Item {
        QString name;
        QString path;  // relative to the drive's root
        bool isFolder = false;
        int64_t size = 0;        // a folder: all counted files beneath it
        int64_t fileCount = 0;   // 1 for a file
        std::optional<Date> modified;
        std::optional<Date> lastBackedUp;
        QStringList alsoOn;  // drives holding every file of the entry; empty when a note is given
        std::optional<QString> alsoOnNote;

        const QString& id() const { return path; }
        bool operator==(const Item&) const = default;
    };

    QString drive;
    QString uuid;
    bool pluggedIn = false;
    Date lastSeen;
    int64_t capacity = 0;
    int64_t free = 0;
    QString path;  // the folder listed; empty for the root and for a header alone
    std::vector<Item> items;

    // capacity minus free, never below 0.
    int64_t used() const { return capacity > free ? capacity - free : 0; }
    bool operator==(const BrowseResult&) const = default;
};

// One node of a drive's whole folder tree.
struct BrowseNode {
    BrowseResult::Item item;
    // Absent for a file; for a folder its sub-folders first, then its files.
    std::optional<std::vector<BrowseNode>> children;

    const QString& id() const { return item.path; }
    bool operator==(const BrowseNode&) const = default;
};

// Look-ups by path in a tree's top level. The pointers point into `nodes`.
namespace BrowseNodes {
// The folder at the path (components compared exactly); null when there is none.
const BrowseNode* folder(const std::vector<BrowseNode>& nodes, const QString& path);
// The folder or file whose path is exactly the given one; null when there is none.
const BrowseNode* node(const std::vector<BrowseNode>& nodes, const QString& path);
}  // namespace BrowseNodes

void to_json(Json&, const BrowseResult::Item&);
void from_json(const Json&, BrowseResult::Item&);
void to_json(Json&, const BrowseResult&);
void from_json(const Json&, BrowseResult&);
