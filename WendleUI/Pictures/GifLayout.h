#pragma once
#include <QByteArray>
#include <QSize>
#include <optional>
#include <vector>

namespace wendle {

// What a GIF's blocks say before any pixel is decoded: its logical screen,
// and for each image the delay of its graphics control block (hundredths of
// a second; none without one). Every length is checked against the bytes;
// a file cut off gives the images whose blocks it holds whole.
struct GifLayout {
    QSize screen;
    std::vector<std::optional<int>> delays;
    bool whole = false;  // the trailer was reached

    // None when the bytes are not a GIF.
    static std::optional<GifLayout> read(const QByteArray& bytes);
};

}  // namespace wendle
