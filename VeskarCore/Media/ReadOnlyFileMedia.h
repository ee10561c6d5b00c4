#pragma once
#include "Common/Date.h"

#include <QString>
#include <optional>

class MediaReaderPool;

// Picture and video facts of the read-only file layer: plain records read from a
// picture's image properties and a movie's container metadata. Neither writes
// anything; both give nothing for a file they cannot read.
//
// Card files are outside input, so the reading itself happens in a media reader
// (MediaReaderPool), never in this process. Here a request is refused when the
// path lies under a volume being let go, counted as an open reader (letGo waits
// for it, and stops it) and recorded in the bound read log. A file that crashes
// the reader or takes longer than the time limit gives nothing. Work bound on
// the calling thread (WorkContext::Binding) that is asked to stop ends the
// request at once: both throw WorkContext::Stopped.
namespace ReadOnlyFile {

struct ImageInfo {
    int width = 0;   // pixels; 0 when the properties have none
    int height = 0;
    std::optional<Date> dateOriginal;  // EXIF date taken, else the TIFF date, as a time of the current zone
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

// Through the process's own pool of media readers.
std::optional<ImageInfo> imageInfo(const QString& path);
std::optional<VideoInfo> videoInfo(const QString& path);

// Through the pool given.
std::optional<ImageInfo> imageInfo(const QString& path, MediaReaderPool& pool);
std::optional<VideoInfo> videoInfo(const QString& path, MediaReaderPool& pool);

}  // namespace ReadOnlyFile
