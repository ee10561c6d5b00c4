#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "Common/Date.h"

#include <QHash>
#include <QString>
#include <QTimeZone>
#include <optional>

// When and with which camera a file was made, worked out of whatever the card
// offers; the camera-name clean-up; and the day text files are filed under.
namespace Metadata {

inline const QString unknownCamera = QStringLiteral("Unknown camera");
inline const QString drone = QStringLiteral("Drone");

struct Result {
    Date capture;    // never absent: the modification time stands in
    QString camera;  // cleaned up; "Unknown camera" when no source named one
    bool operator==(const Result&) const = default;
};

// Capture time and camera of the file `mountPoint` + "/" + `path`. `cardPaths`
// maps every lower-cased card path to the path as written (companion look-ups go
// through it); `sonySystems` maps Sony roots to the system their catalogue names.
// Reads only through the read-only file layer; never fails.
Result describe(const QString& path, const QString& mountPoint, Date mtime, MediaKind kind,
                const QHash<QString, QString>& cardPaths, const QHash<QString, QString>& sonySystems);

// ILCE-7M4 → A7 IV, NIKON Z 6_3 → Nikon Z6 III, FC3582 → Drone, absent → Unknown camera.
QString friendlyName(const std::optional<QString>& raw);

// "yyyy-MM-dd" of the date in the system's current time zone (or the zone given).
QString dayKey(Date date);
QString dayKey(Date date, const QTimeZone& zone);

// An internet date-time such as 2024-05-01T10:20:30+02:00 or …30.5Z; the zone is
// required and fixes the instant.
std::optional<Date> parseInternetDate(const QString& text);
// The 14 digits of a dated DJI file name (yyyyMMddHHmmss) in the current time zone.
std::optional<Date> parseDJIDigits(const QString& digits);
// An EXIF date text "yyyy:MM:dd HH:mm:ss" in the current time zone.
std::optional<Date> parseExifDate(const QString& text);

}  // namespace Metadata
