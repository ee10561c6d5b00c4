// One frame of a 54-point orb at two pixels a point (the popover's size):
// through OpenGL (Mesa on a private X server, llvmpipe where there is no
// graphics card) against clearing and reading back the same framebuffer, and
// on the processor against clearing and reading back the same picture, all
// in the same run. Goals: an OpenGL frame far inside a 60 Hz frame (at most a
// quarter of its 16.7 ms), and the processor's fallback inside 16.7 ms.
// Prints the shortest and the median of each, the ratios and the goals.
#include "BestTime.h"
#include "Support/PrivateXServer.h"
#include "VeskarUI/Orb/OrbGL.h"
#include "VeskarUI/Orb/OrbRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Times {
    double best = 0;
    double median = 0;
};

template <class F>
Times timed(int runs, F&& f) {
    using Clock = std::chrono::steady_clock;
    f();  // the first run builds what later runs reuse
    std::vector<double> all;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        all.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(all.begin(), all.end());
    return {all.front(), all[all.size() / 2]};
}

void line(const char* what, Times t) {
    std::printf("%-38s best %7.3f ms, median %7.3f ms\n", what, t.best * 1e3, t.median * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr double sixtyHz = 1.0 / 60;
    const PrivateXServer server("640x480x24");
    if (server.display().empty()) {
        std::printf("no private X server (%s): OpenGL is not measured\n", server.failure().c_str());
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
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
    std::printf("orb frame: 54 pt at 2 px a point (108 x 108), %d beads\n", beads);

    bool glMet = false;
    if (OrbGL* gl = renderer.gl()) {
        std::printf("OpenGL: %s\n", qPrintable(gl->description()));
        const Times frame = timed(200, [&] {
            u.time = clock += 0.016f;
            renderer.draw(target, u, beads);
        });
        const Times clear = timed(200, [&] { gl->clearAndRead(target); });
        line("OpenGL frame, read back:", frame);
        line("OpenGL clear and read back:", clear);
        glMet = frame.median <= sixtyHz / 4;
        std::printf("OpenGL ratio (median): %.1f; goal: a frame within 4.17 ms (a quarter of 60 Hz): %s\n",
                    frame.median / clear.median, glMet ? "met" : "missed");
    } else {
        std::printf("OpenGL: no context here; goal: not measured\n");
    }

    const Times frame = timed(30, [&] {
        u.time = clock += 0.016f;
        renderer.drawOnProcessor(target, u, beads);
        std::memcpy(readBack.data(), target.constBits(), readBack.size());
    });
    const Times clear = timed(30, [&] {
        target.fill(Qt::transparent);
        std::memcpy(readBack.data(), target.constBits(), readBack.size());
    });
    line("processor frame, read back:", frame);
    line("processor clear and read back:", clear);
    const bool cpuMet = frame.median <= sixtyHz;
    std::printf("processor ratio (median): %.0f; goal: a frame within 16.7 ms (60 Hz): %s\n",
                frame.median / clear.median, cpuMet ? "met" : "missed");
    return 0;
}
