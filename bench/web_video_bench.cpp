// A web copy of a 90-second 1080p clip with sound, made through the store
// (Storage::videoForWeb: naming, pruning, the export, the marker), against the
// ffmpeg program making the same copy with the same settings (H.264 High
// 2.5 Mb/s, a key frame every 60, 1280 × 720 bicubic, AAC stereo 44.1 kHz
// 128 kb/s, index first) in the same run. Goal: at most 1.2 times. Release
// build; prints both times and the ratio, and the reuse of the finished copy.
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"
#include "WendleMedia/WebVideo.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include "BestTime.h"

#include <chrono>
#include <cstdio>

using namespace wendle;

namespace {

bool ffmpeg(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString source = dir.filePath("clip.mp4");
    std::printf("making a 90 s 1080p clip...\n");
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=90", "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=48000:duration=90", "-c:v", "libx264", "-preset", "veryfast",
                 "-b:v", "12M", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", source}))
        return 1;

    int run = 0;
    const double ours = best(2, [&] {
        // A fresh store each run, so the copy is made rather than found.
        Storage store(dir.filePath(QStringLiteral("veskar wendle %1").arg(run++)), dir.path(),
                      std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
        store.setWebVideoMaker(WebVideo::makeWebVideo);
        store.videoForWeb(source, 90);
    });
    Storage kept(dir.filePath(QStringLiteral("veskar wendle 0")), dir.path(),
                 std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    kept.setWebVideoMaker(WebVideo::makeWebVideo);
    const double reuse = best(5, [&] { kept.videoForWeb(source, 90); });
    bool ok = true;
    const double theirs = best(2, [&] {
        ok = ok && ffmpeg({"-i", source, "-t", "90", "-map", "0:v:0", "-map", "0:a:0", "-vf",
                           "scale=1280:720:flags=bicubic", "-c:v", "libx264", "-profile:v", "high", "-pix_fmt",
                           "yuv420p", "-b:v", "2500k", "-g", "60", "-c:a", "aac", "-ac", "2", "-ar", "44100", "-b:a",
                           "128k", "-movflags", "+faststart", dir.filePath(QStringLiteral("ffmpeg-%1.mp4").arg(run++))});
    });
    if (!ok) return 1;
    const double ratio = ours / theirs;
    std::printf("web video copy, 90 s 1080p: videoForWeb %.2f s, ffmpeg %.2f s, ratio %.2f (goal <= 1.20)%s\n", ours,
                theirs, ratio, ratio <= 1.2 ? "" : "  ABOVE GOAL");
    std::printf("the finished copy found again: %.3f ms\n", reuse * 1000);
    return 0;
}
