#pragma once
#include "WendleMedia/LoopPlayer.h"
#include "WendleMedia/LoopSound.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

// What the loop player's tests play and how they watch it: movies whose
// pictures name themselves, a clock moved by hand and a sound output that
// records what is asked of it.
namespace LoopMovies {

using wendle::LoopPlayer;
using wendle::SoundOutput;
using wendle::SoundRing;

// A movie made with the ffmpeg program: 50 pictures at 25 a second whose red
// level is 5 × the picture's number (green 128, so a black picture names none).
inline QString ffmpegMovie(const QTemporaryDir& dir, const QString& name, const QStringList& arguments);

inline QString numberedMovie(const QTemporaryDir& dir, const QString& name, const QStringList& more = {}) {
    return ffmpegMovie(dir, name,
                       QStringList{"-f", "lavfi", "-i", "color=c=black:s=64x48:r=25:d=2,format=rgb24,geq=r='5*N':g=128:b=0"} +
                           more + QStringList{"-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p", "-g", "12"});
}

// The picture's number by its red level; -1 for no picture or one not made by numberedMovie.
inline int pictureNumber(const QImage& image) {
    if (image.isNull()) return -1;
    const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
    if (std::abs(qGreen(pixel) - 128) > 8) return -1;
    return static_cast<int>(std::lround(qRed(pixel) / 5.0 + 0.3));  // the conversion reads a little low
}

// A clock the test moves by hand.
struct HandClock {
    double now = 0;
    LoopPlayer::Clock clock() {
        return [this] { return now; };
    }
};

// The sound seam, recording what the player asks of it.
struct SoundLog {
    int opened = 0;
    int closed = 0;
    bool refuse = false;
    std::shared_ptr<SoundRing> ring;
};

class RecordedSound final : public SoundOutput {
public:
    explicit RecordedSound(SoundLog& log) : log_(log) { ++log_.opened; }
    ~RecordedSound() override { ++log_.closed; }
    int rate() const override { return 48000; }
    int channels() const override { return 2; }
    bool start(std::shared_ptr<SoundRing> ring) override {
        if (log_.refuse) return false;
        log_.ring = std::move(ring);
        return true;
    }
    double unplayedSeconds() const override { return 0; }

private:
    SoundLog& log_;
};

inline LoopPlayer::Options handOptions(HandClock& clock, SoundLog* sound = nullptr) {
    LoopPlayer::Options options;
    options.clock = clock.clock();
    options.sound = [sound]() -> std::unique_ptr<SoundOutput> {
        if (!sound) return nullptr;
        return std::make_unique<RecordedSound>(*sound);
    };
    return options;
}

// The number shown once a picture is due at the clock's time.
inline int shownAt(LoopPlayer& player, HandClock& clock, double time) {
    clock.now = time;
    EXPECT_TRUE(player.waitForDue(20)) << "no picture due at " << time;
    return pictureNumber(player.frame());
}


// Any movie the ffmpeg program makes from `arguments` (the output path last).
inline QString ffmpegMovie(const QTemporaryDir& dir, const QString& name, const QStringList& arguments) {
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments + QStringList{path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": "
                      << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    return path;
}

// Two seconds of a transport stream whose sound turns from stereo to mono
// after the first (two streams joined end to end, as a recorder that changes
// its sound part way writes them).
inline QString stereoThenMono(const QTemporaryDir& dir) {
    const auto half = [&](const char* name, const char* colour, const char* channels, const char* offset) {
        return ffmpegMovie(dir, name,
                           {"-f", "lavfi", "-i", QStringLiteral("color=c=%1:s=64x48:r=25:d=1").arg(colour), "-f", "lavfi",
                            "-i", "sine=frequency=440:sample_rate=48000:duration=1", "-ac", channels, "-c:v", "libx264",
                            "-g", "12", "-c:a", "aac", "-output_ts_offset", offset, "-f", "mpegts"});
    };
    const QString stereo = half("stereo.ts", "black", "2", "0");
    const QString mono = half("mono.ts", "red", "1", "1");
    QFile first(stereo), second(mono), joined(dir.filePath("stereo-then-mono.ts"));
    if (stereo.isEmpty() || mono.isEmpty() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        !joined.open(QIODevice::WriteOnly) || joined.write(first.readAll() + second.readAll()) <= 0) {
        ADD_FAILURE() << "could not join the stereo and mono halves";
        return {};
    }
    return joined.fileName();
}

}  // namespace LoopMovies
