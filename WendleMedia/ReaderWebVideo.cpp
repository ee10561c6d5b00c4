// Linked into the media reader only: its "webvideo" requests are served by
// the web video export.
#include "VeskarMediaReader/MediaProbe.h"
#include "WendleMedia/WebVideo.h"

namespace {

[[maybe_unused]] const bool readerMakesWebVideos = [] {
    MediaProbe::setWebVideoMaker(&wendle::WebVideo::makeWebVideo);
    return true;
}();

}  // namespace
