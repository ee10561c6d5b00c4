#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "Common/Json.h"
#include "VeskarCore/Media/CameraBody.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What one card holds for one shoot day: photos, sound, and per camera body its
// clips (with clip numbers and recording spans) and its photos.
struct CardMedia {
    struct Camera {
        CameraBody body;
        QStringList files;
        std::vector<CameraBody::ClipNumber> clips;  // of the files that have one, in file order
        std::vector<CameraBody::Span> recordings;   // one per file for video; empty for photos
        bool operator==(const Camera&) const = default;
    };

    QString day;
    QStringList photos;
    std::vector<Camera> cameras;  // bodies that recorded video
    QStringList audio;
    std::vector<Camera> photoCameras;  // bodies that took photos

    CardMedia() = default;
    // Without `photoCameras`, all photos go to one "Unknown camera" entry (none when there are no photos).
    CardMedia(QString day, QStringList photos, std::vector<Camera> cameras, QStringList audio,
              std::optional<std::vector<Camera>> photoCameras = std::nullopt);

    // Builds the media of the chosen check groups. `cardMount` is the card's mount
    // point, or nothing when it is not mounted (then nothing is read from it).
    // `goOn`, when given, is asked before each file's facts are read (its path
    // on the card): false stops the build there, which throws WorkContext::Stopped.
    static CardMedia from(const Check1Result& result, const std::vector<Check1Result::Group>& groups,
                          const std::optional<QString>& cardMount,
                          const std::function<bool(const QString& path)>& goOn = {});

    // One camera folder name per entry of `cameras` / `photoCameras`, in order:
    // the short name, with " A", " B", … where one model has several bodies.
    QStringList newShootFolders(const QHash<QString, QString>& names) const;
    QStringList newShootFolders() const { return newShootFolders({}); }
    QStringList newShootPhotoFolders(const QHash<QString, QString>& names) const;

    bool operator==(const CardMedia&) const = default;
};

void to_json(Json&, const CardMedia::Camera&);
void from_json(const Json&, CardMedia::Camera&);
void to_json(Json&, const CardMedia&);
void from_json(const Json&, CardMedia&);
