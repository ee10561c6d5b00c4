#include "VeskarMediaReader/FramePictures.h"
#include "VeskarMediaReader/MediaProbe.h"

#include <libraw/libraw.h>

#include <cstring>
#include <memory>

// A camera raw decoded whole in the media reader, for a raw whose own preview
// is too small: the sensor data developed with the camera's white balance at
// half size when that is still large enough, turned upright, sent as a JPEG.
namespace MediaProbe {

namespace {

struct RawFree {
    void operator()(libraw_data_t* raw) const { libraw_close(raw); }
};
struct RawPictureFree {
    void operator()(libraw_processed_image_t* picture) const { libraw_dcraw_clear_mem(picture); }
};

}  // namespace

QByteArray rawDecoded(const QString& path, int side) {
    std::unique_ptr<libraw_data_t, RawFree> raw(libraw_init(0));
    if (!raw) return {};
    const QByteArray file = path.toLocal8Bit();
    if (libraw_open_file(raw.get(), file.constData()) != LIBRAW_SUCCESS) return {};
    // Half the size is four times less work, and still enough for the side asked for.
    const int longest = std::max<int>(raw->sizes.width, raw->sizes.height);
    raw->params.half_size = longest >= 2 * side ? 1 : 0;
    raw->params.use_camera_wb = 1;
    raw->params.output_bps = 8;
    if (libraw_unpack(raw.get()) != LIBRAW_SUCCESS || libraw_dcraw_process(raw.get()) != LIBRAW_SUCCESS) return {};
    int error = 0;
    std::unique_ptr<libraw_processed_image_t, RawPictureFree> picture(libraw_dcraw_make_mem_image(raw.get(), &error));
    if (!picture || error != LIBRAW_SUCCESS || picture->type != LIBRAW_IMAGE_BITMAP || picture->colors != 3 ||
        picture->bits != 8 || picture->width == 0 || picture->height == 0)
        return {};

    FramePtr frame(av_frame_alloc());
    if (!frame) return {};
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = picture->width;
    frame->height = picture->height;
    if (av_frame_get_buffer(frame.get(), 0) != 0) return {};
    const std::size_t row = static_cast<std::size_t>(picture->width) * 3;
    for (int y = 0; y < picture->height; ++y)
        std::memcpy(frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0], picture->data + y * row, row);
    return jpegOf(frame.get(), side, kFrameQuantiser);
}

}  // namespace MediaProbe
