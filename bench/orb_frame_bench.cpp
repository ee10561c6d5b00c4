// One frame of a 54-point orb at two pixels a point (the popover's size),
// drawn on the processor, against clearing the same 108 × 108 picture and
// reading it back, in the same run. Goal: a frame inside the 16.7 ms of a
// 60 Hz screen. Prints both times and the ratio. Release build; offscreen.
#include "BestTime.h"
#include "VeskarUI/Orb/OrbRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    OrbRenderer& renderer = OrbRenderer::shared();
    const int beads = orbBeadCount(54);
    renderer.beads(beads);  // built once, before timing
    QImage target(108, 108, QImage::Format_ARGB32_Premultiplied);
    std::vector<uchar> readBack(size_t(target.sizeInBytes()));
    OrbRenderer::Uniforms u;
    u.amp = 0.8f;
    u.px = 1.6f;
    float clock = 3;
    const double frame = best(30, [&] {
        u.time = clock += 0.016f;
        renderer.draw(target, u, beads);
        std::memcpy(readBack.data(), target.constBits(), readBack.size());
    });
    const double clear = best(30, [&] {
        target.fill(Qt::transparent);
        std::memcpy(readBack.data(), target.constBits(), readBack.size());
    });
    std::printf("orb frame (54 pt, %d beads): %.3f ms\n", beads, frame * 1e3);
    std::printf("clear and read back:        %.3f ms\n", clear * 1e3);
    std::printf("ratio: %.0f; goal: a frame inside 16.7 ms (60 Hz): %s\n", frame / clear,
                frame < 1.0 / 60 ? "met" : "missed");
    return 0;
}
