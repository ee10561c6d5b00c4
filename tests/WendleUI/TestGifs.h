#pragma once
#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

// GIF files written byte by byte for the tests: a palette of 128 colours,
// each frame's pixels as palette indices, its own graphics control block or
// none, and the file looped for ever.
namespace TestGifs {

struct Frame {
    QSize size{1, 1};
    QPoint at;
    std::vector<unsigned char> pixels;  // size.width() × size.height() indices below 128; empty: all 1
    std::optional<int> delay;           // hundredths; none: no graphics control block
    int disposal = 0;                   // 0 none, 1 keep, 2 background, 3 previous
};

QByteArray gif(QSize screen, const std::vector<Frame>& frames);
// `count` frames of one colour each (index = frame mod 127 + 1), with the delays in turn.
QByteArray flat(QSize size, int count, const std::vector<std::optional<int>>& delays);

}  // namespace TestGifs
