#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "Common/Date.h"
#include "Common/Json.h"
#include "VeskarCore/Media/FolderNames.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// One physical camera: its model (the camera name the file was given) and, when
// it can be found, its serial number.
struct CameraBody {
    QString model;
    std::optional<QString> serial;

    // The running number a camera writes into its file names.
    struct ClipNumber {
        QString prefix;  // the stem in lower case with "#" for the number, or "dji_"
        int64_t number = 0;
        bool operator==(const ClipNumber&) const = default;
    };

    // A closed span of time in which a clip was recorded.
    using Span = std::pair<Date, Date>;

    // The model, or the model, "|" and the serial.
    QString key() const;
    // The model, or the model followed by " · serial …" and the serial's last four characters.
    QString label() const;
    bool isDrone() const { return model == QStringLiteral("Drone"); }
    bool operator==(const CameraBody&) const = default;

    static std::optional<ClipNumber> clipNumber(const QString& fileName);
    // The serial trimmed, or nothing when it is empty, all zeros or 4294967295.
    static std::optional<QString> realSerial(const std::optional<QString>& serial);

    // `folder` is the absolute folder holding `name`; `names` is that folder's
    // listing, made once for all its files. The companion is the first name in
    // the listing that is the clip's stem followed by "M01.XML", ignoring case.
    static std::optional<QString> serialOf(const QString& name, const QString& folder, const FolderNames& names,
                                           MediaKind kind);
    static std::optional<QString> modelOf(const QString& name, const QString& folder, const FolderNames& names);
    static std::optional<Span> recording(const QString& name, const QString& folder, const FolderNames& names);

    // The recording span a companion's text gives, if any.
    static std::optional<Span> recordingFromCompanion(const QString& text);
};

size_t qHash(const CameraBody& b, size_t seed = 0);
size_t qHash(const CameraBody::ClipNumber& c, size_t seed = 0);

template <>
struct std::hash<CameraBody> {
    size_t operator()(const CameraBody& b) const noexcept { return qHash(b); }
};

void to_json(Json&, const CameraBody&);
void from_json(const Json&, CameraBody&);
void to_json(Json&, const CameraBody::ClipNumber&);
void from_json(const Json&, CameraBody::ClipNumber&);
