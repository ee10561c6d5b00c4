#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <vector>

namespace Check1 {

// The key that groups a card's files.
struct GroupKey {
    QString camera;
    QString day;
    MediaKind kind = MediaKind::other;
    bool operator==(const GroupKey&) const = default;
};

// A card original as a result file: red, no note, its capture time (else its
// modification time), its camera (else "Unknown camera") and its own day.
Check1Result::File cardFile(const FileRecord& record);

// Sorts the files by capture, then path; gives them their shooting days (the
// small-hours rule); and returns their groups ordered by day, kind and camera,
// each with its counts and status, without suggestions.
std::vector<Check1Result::Group> orderAndGroup(std::vector<Check1Result::File>& files);

}  // namespace Check1
