#pragma once
#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <vector>

namespace wendle {

// The frames of one animated picture at one size, composed and scaled once,
// each with how long it stays up.
struct LoopFrameSet {
    std::vector<QImage> images;
    std::vector<int> delays;  // milliseconds, one a frame
    QSize screen;             // the picture's own size

    std::size_t count() const { return images.size(); }
    // Bytes held, at least 1.
    qint64 cost() const {
        qint64 bytes = 1;
        for (const QImage& image : images) bytes += image.sizeInBytes();
        return bytes;
    }
};

}  // namespace wendle
