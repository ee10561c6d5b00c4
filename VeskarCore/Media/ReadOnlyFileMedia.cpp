#include "VeskarCore/Media/ReadOnlyFileMedia.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Media/MediaLog.h"
#include "VeskarCore/Media/MediaReading.h"
#include "VeskarCore/Media/Metadata.h"

#include <QDebug>

namespace ReadOnlyFile {

namespace {

// The facts a media reader gives for the regular file at `path`, or nothing.
// Throws WorkContext::Stopped when the work bound on this thread is asked to
// stop, before the request or while the reader is at it: the reader's answer
// is then none of the work's.
MediaReading::Facts ask(const QString& path, MediaReading::Kind kind, MediaReaderPool& pool) {
    if (WorkContext::threadStopRequested()) throw WorkContext::Stopped();
    // Only regular files are sent: a folder or link gives nothing anyway, and
    // opening a named pipe would stall the reader.
    const std::optional<Info> facts = info(path);
    if (!facts || facts->kind != Info::Kind::file) return {};
    std::optional<Claim> claim;
    try {
        claim.emplace(path);
    } catch (const ReadError&) {
        return {};  // its volume is being let go
    }
    // Every other outcome is logged by the pool with what went wrong.
    MediaReaderPool::Reply reply = pool.ask({kind, path}, *claim);
    if (reply.outcome == MediaReaderPool::Outcome::halted) throw WorkContext::Stopped();
    if (reply.outcome != MediaReaderPool::Outcome::answered) return {};
    return std::move(reply.facts);
}

}  // namespace

std::optional<ImageInfo> imageInfo(const QString& path) { return imageInfo(path, MediaReaderPool::shared()); }

std::optional<VideoInfo> videoInfo(const QString& path) { return videoInfo(path, MediaReaderPool::shared()); }

std::optional<ImageInfo> imageInfo(const QString& path, MediaReaderPool& pool) {
    const MediaReading::Facts facts = ask(path, MediaReading::Kind::picture, pool);
    const auto* picture = std::get_if<MediaReading::PictureFacts>(&facts);
    if (!picture) return std::nullopt;
    ImageInfo info;
    info.width = picture->width;
    info.height = picture->height;
    // The camera's clock as written, read in this computer's zone like every EXIF date.
    if (picture->date) info.dateOriginal = Metadata::parseExifDate(*picture->date);
    info.make = picture->make;
    info.model = picture->model;
    info.serial = picture->serial;
    return info;
}

std::optional<VideoInfo> videoInfo(const QString& path, MediaReaderPool& pool) {
    const MediaReading::Facts facts = ask(path, MediaReading::Kind::movie, pool);
    const auto* movie = std::get_if<MediaReading::MovieFacts>(&facts);
    if (!movie) return std::nullopt;
    VideoInfo info;
    info.width = movie->width;
    info.height = movie->height;
    info.duration = movie->duration;
    if (movie->created) info.creationDate = Metadata::parseInternetDate(*movie->created);
    info.make = movie->make;
    info.model = movie->model;
    return info;
}

}  // namespace ReadOnlyFile
