#pragma once
#include "Common/Date.h"
#include "VeskarCore/Browse/BrowseRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

// Which change counters a drive's folder tree was built from, and for which
// wish: a tree without alsoOn notes is never current for a view that wants them.
struct DriveTreeKey {
    int64_t listing = 0;
    int64_t others = 0;  // the catalog-wide counter when the tree carries alsoOn notes, else 0
    bool alsoOn = false;
    bool operator==(const DriveTreeKey&) const = default;
};

// The last folder tree built for a drive.
struct DriveTree {
    std::vector<BrowseNode> nodes;
    int64_t items = 0;
    Date built;
    DriveTreeKey key;
    // The catalog could not be read: the tree is empty for that, not because
    // the drive holds nothing. Opening the browser again builds it again.
    bool failed = false;
    bool operator==(const DriveTree&) const = default;
};

// What keeps a drive's tree up to date: whether a browser wants it, and what
// the catalog's watch had told when it was built and last looked at.
struct DriveTreeUpkeep {
    std::optional<bool> wanted;            // a browser shows it; with alsoOn notes when true
    std::optional<DriveTreeKey> building;  // what the watch had told when the running build began
    std::optional<DriveTreeKey> builtFrom; // the same, for the tree built
    std::optional<DriveTreeKey> lastKey;   // what the watch had told at the last pass
    int64_t listingSeen = 0;               // reports of listing changes, as the watch told them
    std::optional<Date> builtAt;
    bool operator==(const DriveTreeUpkeep&) const = default;
};
