#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace VerifiedCopy::Volumes {

// What the copy engine needs to know of a mounted volume.
struct Facts {
    QString mountPoint;
    QString uuid;
    std::optional<int64_t> free;  // unknown when the file system does not answer
    QString fileSystem;
};

// The volume whose top folder is `mount`; nothing when none is mounted there or
// it cannot be read.
std::optional<Facts> at(const QString& mount);

// The bytes free on the volume whose top folder is `mount`, read just now
// through the copy's seam; nothing, with `error` set, when the file system
// does not answer.
std::optional<int64_t> freeSpace(const QString& mount, int* error);

// Whether a plan's bytes and the spare do not fit in what the volume has free.
// Free space that is not known never counts as short: the run reads it again.
bool tooLittleRoom(std::optional<int64_t> free, int64_t bytes);

}  // namespace VerifiedCopy::Volumes
