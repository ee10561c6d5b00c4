#pragma once
#include "VeskarCore/Media/MediaReading.h"
#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/PictureLine.h"
#include "VeskarMediaReader/PreviewLine.h"
#include "VeskarMediaReader/SceneLine.h"
#include "VeskarMediaReader/WebVideoLine.h"
#include "Platform/VolumeProbeLine.h"

#include <QString>
#include <functional>
#include <optional>

// The media reader's own reading of a card file's facts, in this process:
// exiv2 for pictures, libavformat for movies. Only the helper program
// veskar-media-reader (and the benchmark that measures it) reads this way; the
// engine asks a helper (MediaReaderPool), because these libraries can crash or
// spin on a damaged or odd file.
//
// Each library is asked only about what it is meant for: exiv2 only about files
// whose contents are a picture format (never its movie readers: QuickTime/MP4,
// ASF, RIFF/AVI, Matroska), libavformat only through the demuxers of the video
// containers cameras write, with probing limits and a time limit.
//
// Files are opened through ReadOnlyFile::Reader, read-only. Stamps a library
// turns from numbers into text (the clock of a legacy Canon raw) come out in
// this process's time zone: the helper runs in UTC, so they read as the camera
// wrote them, like every other EXIF date text.
namespace MediaProbe {

// Library settings, once per process (called by the readers themselves too).
void setUp();

std::optional<MediaReading::PictureFacts> picture(const QString& path);
// Gives up (nothing) when the demuxer is still busy after `timeLimitSeconds`.
std::optional<MediaReading::MovieFacts> movie(const QString& path, double timeLimitSeconds);
// The movie's facts and the frame asked for, decoded and shrunk to a JPEG;
// nothing when the file is no movie the reader can open. Gives up on the frame
// (the facts without a picture) once `timeLimitSeconds` have passed.
std::optional<FrameLine::Answer> frame(const FrameLine::Request& request, double timeLimitSeconds);
// The movie's scenes and the sharpest frame of each, the frames and the
// progress said through `say` as news lines on the way (SceneLine); gives up
// once `timeLimitSeconds` have passed, with what is found by then.
SceneLine::ScenesEnd scenes(const SceneLine::ScenesRequest& request, double timeLimitSeconds,
                            const std::function<void(const QByteArray&)>& say);
// The pictures of a short loop said through `say`, one news line each.
SceneLine::LoopEnd loop(const SceneLine::LoopRequest& request, double timeLimitSeconds,
                        const std::function<void(const QByteArray&)>& say);

// A camera raw's picture: its largest embedded preview when that is at least
// `least` pixels long, else the raw data decoded whole (LibRaw); nothing when
// neither gives a picture.
std::optional<PreviewLine::Answer> preview(const PreviewLine::Request& request);
// The raw data decoded whole, upright, within side × side, as JPEG bytes; empty on failure.
QByteArray rawDecoded(const QString& path, int side);

// The maker of videos' web copies this helper serves "webvideo" requests with
// (it throws when no copy can be made). The planning area's export links it
// into the helper program; without one every such request is refused.
using WebVideoMaker = void (*)(const QString& source, const QString& destination, double seconds);
void setWebVideoMaker(WebVideoMaker maker);
bool webVideo(const WebVideoLine::Request& request);

// The decoder of pictures from outside this helper serves "picture" requests
// with (nothing for a file it does not read). The planning area's picture
// readers link it into the helper program; without one every such request
// gives no picture.
using PictureMaker = std::optional<PictureLine::Answer> (*)(const PictureLine::Request& request);
void setPictureMaker(PictureMaker maker);
std::optional<PictureLine::Answer> outsidePicture(const PictureLine::Request& request);

// What the superblock of a block device says of its file system (libblkid);
// `opened` is false when the device cannot be opened.
VolumeProbeLine::Answer volume(const QString& device);

// Says it is ready, then answers requests read from `in` (card facts, movie
// frames) with answers written to `out`, one line each, until `in` ends. The
// helper's whole life.
int serve(int in, int out);

}  // namespace MediaProbe
