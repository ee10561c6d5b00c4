#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace VerifiedCopy::Volumes {

// What the copy engine needs to know of a mounted volume.
struct Facts {
    QString mountPoint;
    QString uuid;
    int64_t free = 0;
    QString fileSystem;
};

// The volume whose top folder is `mount`; nothing when none is mounted there or
// it cannot be read.
std::optional<Facts> at(const QString& mount);

}  // namespace VerifiedCopy::Volumes
