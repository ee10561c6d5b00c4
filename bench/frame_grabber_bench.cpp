// The frames of many moments in order through a long-GOP movie (a key frame
// every 40 s, as screen recorders and some phones and cameras write), as a
// frame search's samples and scene frames ask for them: one grabber reading
// on through the movie, against the old way in the same run, which sought
// back to the key frame before each moment and decoded from there (a grabber
// of its own for each moment, whose first grab seeks). Both must give the
// same frames. Goal: reading on takes at most half the old way's time.
// Release build; prints the figures and the goal.
#include "VeskarMediaReader/FrameGrabber.h"
#include "VeskarMediaReader/MediaProbe.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSeconds = 160;
constexpr int kKeyInterval = 1000;  // frames: 40 s at 25 a second
constexpr double kApart = 4;        // seconds between moments: more than the grabber reads on for alone

bool makeMovie(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             QStringLiteral("testsrc2=size=640x360:rate=25:duration=%1").arg(kSeconds), "-c:v", "libx264", "-preset",
             "veryfast", "-g", QString::number(kKeyInterval), "-keyint_min", QString::number(kKeyInterval),
             "-sc_threshold", "0", "-pix_fmt", "yuv420p", path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "frame grabber bench: ffmpeg failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The times of the frames found for the moments (-1 for none), and the seconds it took.
struct Run {
    std::vector<double> times;
    double seconds = 0;
};

Run grabAll(const QString& path, const std::vector<double>& moments, bool oneGrabber) {
    Run run;
    std::optional<MediaProbe::OpenedMovie> movie = MediaProbe::openMovie(path, 600);
    if (!movie) return run;
    const auto start = Clock::now();
    std::optional<MediaProbe::FrameGrabber> grabber;
    for (const double at : moments) {
        if (!grabber || !oneGrabber) grabber.emplace(*movie);
        const auto grab = grabber->grab(at, 0);
        run.times.push_back(grab ? grab->time : -1);
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

}  // namespace

int main() {
    MediaProbe::setUp();
    QTemporaryDir dir;
    const QString movie = dir.filePath("long-gop.mp4");
    std::printf("frame grabber bench: making %d s of 640 × 360 with a key frame every %d frames…\n", kSeconds,
                kKeyInterval);
    if (!makeMovie(movie)) return 1;
    std::vector<double> moments;
    for (double at = kApart / 2; at < kSeconds; at += kApart) moments.push_back(at);

    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        const Run readOn = grabAll(movie, moments, true);
        const Run seeking = grabAll(movie, moments, false);
        if (readOn.times != seeking.times || readOn.times.size() != moments.size() ||
            std::count(readOn.times.begin(), readOn.times.end(), -1.0) > 0) {
            std::fprintf(stderr, "frame grabber bench: the two ways gave different frames, or none\n");
            return 1;
        }
        best[0] = std::min(best[0], readOn.seconds);
        best[1] = std::min(best[1], seeking.seconds);
        std::printf("  round %d: reading on %.3f s, seeking for each %.3f s\n", round + 1, readOn.seconds,
                    seeking.seconds);
    }
    const double ratio = best[0] / best[1];
    std::printf("frame grabber: %zu moments %.0f s apart, key frames %d frames apart: reading on %.3f s, seeking "
                "for each %.3f s, ratio %.2f (goal <= 0.50) %s\n",
                moments.size(), kApart, kKeyInterval, best[0], best[1], ratio, ratio <= 0.5 ? "ok" : "OVER");
    return 0;
}
