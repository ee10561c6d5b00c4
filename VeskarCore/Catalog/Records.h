#pragma once
#include "Common/Date.h"
#include "Common/Json.h"
#include "VeskarCore/Files/MediumType.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The use the user gave a drive.
enum class DriveRole { card, working, backup, ignore, unassigned };
// What a file is.
enum class MediaKind { video, photo, audio, sidecar, other };

namespace DriveRoles {
inline constexpr std::array<DriveRole, 5> allCases{DriveRole::card, DriveRole::working, DriveRole::backup,
                                                   DriveRole::ignore, DriveRole::unassigned};
QString text(DriveRole);
// Exactly the five words, letter case included; anything else gives nothing.
std::optional<DriveRole> fromText(const QString&);
}  // namespace DriveRoles

namespace MediaKinds {
inline constexpr std::array<MediaKind, 5> allCases{MediaKind::video, MediaKind::photo, MediaKind::audio,
                                                   MediaKind::sidecar, MediaKind::other};
QString text(MediaKind);
std::optional<MediaKind> fromText(const QString&);
}  // namespace MediaKinds

namespace MediumTypes {
inline constexpr std::array<MediumType, 3> allCases{MediumType::ssd, MediumType::hdd, MediumType::unknown};
QString rawValue(MediumType);
// "SSD", "HDD" or "Drive".
QString label(MediumType);
std::optional<MediumType> fromText(const QString&);
}  // namespace MediumTypes

void to_json(Json&, DriveRole);
void from_json(const Json&, DriveRole&);
void to_json(Json&, MediaKind);
void from_json(const Json&, MediaKind&);
void to_json(Json&, MediumType);
void from_json(const Json&, MediumType&);

// One row of the drives table.
struct DriveRecord {
    QString uuid;
    QString name;
    DriveRole role = DriveRole::unassigned;
    QString fileSystem;
    int64_t capacity = 0;
    int64_t free = 0;
    Date lastSeen;
    QString lastMount;
    int64_t filesTotal = 0;
    int64_t filesHashed = 0;
    MediumType medium = MediumType::unknown;
    std::optional<Date> added;
    // When a scan last read the whole drive; none before the first. A record
    // written without one keeps the catalog's.
    std::optional<Date> readAt;

    QString title() const { return name; }
    // A scan has read the drive, however few files it found; a drive the
    // catalog holds counted files of was read (or written to by a copy).
    bool wasRead() const { return readAt.has_value() || filesTotal > 0; }
    // A folder on this computer standing in for a drive (file system "Mac folder").
    bool isComputerFolder() const;
    bool operator==(const DriveRecord&) const = default;
};

// One row of the files table.
struct FileRecord {
    QString drive;
    QString path;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    MediaKind kind = MediaKind::other;
    bool counts = false;
    std::optional<QString> reason;
    std::optional<Date> capture;
    std::optional<QString> camera;
    std::optional<QString> hash;
    std::optional<Date> hashedAt;
    std::optional<Date> born;
    // The status-change time (nanoseconds since 1970) of the file whose size
    // and time the row holds; a file found with another one has changed even
    // when its size and times were put back.
    std::optional<int64_t> ctimeNs;

    // The last component of the path.
    QString name() const;
    // The path without its last component; empty at the top of the drive.
    QString folder() const;
    bool operator==(const FileRecord&) const = default;
};

void to_json(Json&, const DriveRecord&);
void from_json(const Json&, DriveRecord&);
void to_json(Json&, const FileRecord&);
void from_json(const Json&, FileRecord&);
