#pragma once
#include "Common/Date.h"

#include <QString>
#include <optional>

// Picture and video facts of the read-only file layer: plain records read from a
// picture's image properties and a movie's container metadata. Neither writes
// anything; both give nothing for a file they cannot read.
namespace ReadOnlyFile {

struct ImageInfo {
    int width = 0;   // pixels; 0 when the properties have none
    int height = 0;
    std::optional<Date> dateOriginal;  // EXIF date taken, else the TIFF date, in the current time zone
    std::optional<QString> make;       // trimmed; may be empty text
    std::optional<QString> model;      // trimmed; may be empty text
    std::optional<QString> serial;     // trimmed; absent when empty
    bool operator==(const ImageInfo&) const = default;
};

struct VideoInfo {
    int width = 0;   // of the first video track
    int height = 0;
    double duration = 0;  // seconds
    std::optional<Date> creationDate;
    std::optional<QString> make;   // trimmed, absent when empty
    std::optional<QString> model;  // trimmed, absent when empty
    bool operator==(const VideoInfo&) const = default;
};

std::optional<ImageInfo> imageInfo(const QString& path);
// Reads the file through the read-only reader, so its opens are registered.
std::optional<VideoInfo> videoInfo(const QString& path);

}  // namespace ReadOnlyFile
