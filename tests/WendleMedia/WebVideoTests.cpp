/*
 * Makes short clips with the ffmpeg program, exports them with WebVideo::makeWebVideo and measures
 * the copies independently through libavformat and libavcodec. The exporting tests work in a
 * temporary folder of their own: makeSource() or a hand-written file supplies the source,
 * readBack() gathers the copy's streams and timing, and soundOnsets() decodes its sound where the
 * position matters. Refused sources are told apart by the kind of WebVideo::Failure thrown, and
 * the folder is searched for partial files. The last two tests export from two threads at once,
 * first directly and then through Storage. The ffmpeg program must be on the path, with the
 * encoders named in the argument lists.
 */
#include "WendleMedia/WebVideo.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"

#include "Support/LoopMovies.h"
#include "Support/SpecialFiles.h"


#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

using namespace wendle;

namespace {

// A source clip made with the ffmpeg program from a test pattern (and a tone).
QString makeSource(const QTemporaryDir& dir, const QString& name, const QStringList& args) {
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    // The output path goes last because ffmpeg applies options to the file named after them. With
    // -y it overwrites instead of stopping to ask.
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args + QStringList{path});
    // The wait is limited to two minutes, and it also returns false when the program could not be
    // started.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded here and the empty path tells the caller to stop.
        ADD_FAILURE() << "ffmpeg could not make " << name.toStdString() << ": "
                      << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    return path;
}

// Gives only the input half of a command, so it must stand before any encoding options. For
// example, pattern("640x360", 8) asks for testsrc2=size=640x360:rate=30:duration=8.
QStringList pattern(const char* size, double seconds, const char* rate = "30") {
    return {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(size, rate).arg(seconds)};
}
QStringList tone(double seconds, int rate = 48000) {
    return {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds)};
}

// What a copy holds, read back with libavformat.
struct ReadBack {
    // Stays false when the file cannot be opened, and the other fields then keep their defaults.
    // Check it first, since zero streams or zero frames could otherwise pass for a measurement.
    bool opened = false;
    int videoStreams = 0, audioStreams = 0;
    AVCodecID videoCodec = AV_CODEC_ID_NONE, audioCodec = AV_CODEC_ID_NONE;
    // The size is that of the stored frames, before any display rotation is applied.
    int profile = 0, width = 0, height = 0;
    int64_t videoBitRate = 0, audioBitRate = 0;
    int channels = 0, sampleRate = 0;
    double duration = 0;
    double rotation = 0;  // degrees of the display matrix, 0 without one
    int frames = 0, keyFrames = 0, longestKeyGap = 0;  // in frames
    bool indexFirst = false;
};

// The offset of each top-level box type, to see the index (moov) before the media (mdat).
bool indexBeforeMedia(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    qint64 moov = -1, mdat = -1, at = 0;
    // Ends as soon as both boxes are found, or when fewer than the 8 bytes of a plain box header
    // remain.
    while (at + 8 <= f.size() && (moov < 0 || mdat < 0)) {
        f.seek(at);
        const QByteArray head = f.read(16);
        // A box opens with its length, four bytes with the highest first, and then its four-letter
        // type. The length counts the header too.
        quint64 size = (quint8(head[0]) << 24) | (quint8(head[1]) << 16) | (quint8(head[2]) << 8) | quint8(head[3]);
        const QByteArray type = head.mid(4, 4);
        // A length of 1 announces that the real one is in the eight bytes after the type, which is
        // why 16 bytes were read.
        if (size == 1) {
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | quint8(head[i]);
        }
        if (type == "moov") moov = at;
        if (type == "mdat") mdat = at;
        // Anything below 8 cannot cover its own header, and 0 would keep the loop on the same box
        // for ever. The type is noted before this check, so a final mdat with length 0 still
        // counts.
        if (size < 8) break;
        // From a box of 32 bytes at offset 0 the walk goes on to offset 32, without reading the
        // contents.
        at += static_cast<qint64>(size);
    }
    return moov >= 0 && mdat >= 0 && moov < mdat;
}

ReadBack readBack(const QString& path) {
    ReadBack r;
    AVFormatContext* in = nullptr;
    // On failure libavformat frees the context itself, so there is nothing to close before this
    // return.
    if (avformat_open_input(&in, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return r;
    // Looks into the packets for stream details the header may lack. The fields below are read
    // after it for that reason.
    r.opened = avformat_find_stream_info(in, nullptr) >= 0;
    // The container counts in units of AV_TIME_BASE, a million to the second: 2,000,000 becomes
    // 2.0.
    r.duration = static_cast<double>(in->duration) / AV_TIME_BASE;
    int videoIndex = -1;
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVCodecParameters* p = in->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++r.videoStreams;
            videoIndex = static_cast<int>(i);
            r.videoCodec = p->codec_id;
            r.profile = p->profile;
            r.width = p->width;
            r.height = p->height;
            r.videoBitRate = p->bit_rate;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            // Without a display matrix the pointer is null and the rotation stays 0.
            if (const auto* m = reinterpret_cast<const int32_t*>(
                    av_stream_get_side_data(in->streams[i], AV_PKT_DATA_DISPLAYMATRIX, nullptr)))
                r.rotation = av_display_rotation_get(m);
#pragma GCC diagnostic pop
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++r.audioStreams;
            r.audioCodec = p->codec_id;
            r.channels = p->ch_layout.nb_channels;
            r.sampleRate = p->sample_rate;
            r.audioBitRate = p->bit_rate;
        }
    }
    AVPacket* packet = av_packet_alloc();
    int sinceKey = 0;
    // Packets are counted without decoding, taking one video packet as one frame.
    while (av_read_frame(in, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            ++r.frames;
            if (packet->flags & AV_PKT_FLAG_KEY) {
                ++r.keyFrames;
                sinceKey = 0;
            }
            // Counting before comparing includes the key frame itself. With key frames at 0 and
            // 60, frames 0 to 59 bring the count to 60 and frame 60 starts again at 1. Frames
            // after the last key frame count as well, so a long tail without one is noticed.
            r.longestKeyGap = std::max(r.longestKeyGap, ++sinceKey);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&in);
    r.indexFirst = indexBeforeMedia(path);
    return r;
}

// The moments the copy's sound begins: first, then after each silence of at
// least 0.3 s; in seconds, decoded with libavcodec.
std::vector<double> soundOnsets(const QString& path) {
    // An empty list means either no sound or a file that could not be decoded. The caller compares
    // the number of onsets, so both fail where sound is expected.
    std::vector<double> onsets;
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return onsets;
    const int index = avformat_find_stream_info(in, nullptr) >= 0
                          ? av_find_best_stream(in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)
                          : -1;
    const AVCodec* codec = index >= 0 ? avcodec_find_decoder(in->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    // A missing stream, codec or context ends up here too, because each step above passes its
    // failure on as -1 or null. Freeing a null context is allowed.
    if (!decoder || avcodec_parameters_to_context(decoder, in->streams[index]->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&in);
        return onsets;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Time is taken from the number of samples decoded so far, not from timestamps. Silence
    // therefore has to be present as samples: if a one-second pause were only a jump in the
    // timestamps, sound due at 2 s would be found at 1 s.
    int64_t sample = 0, quietSince = 0;
    bool sounding = false, heard = false;
    const auto take = [&] {
        // One packet may yield no frame yet or several, so everything ready is taken before the
        // next is sent.
        while (avcodec_receive_frame(decoder, frame) == 0) {
            const auto* left = reinterpret_cast<const float*>(frame->extended_data[0]);  // AAC decodes to planar float
            for (int i = 0; i < frame->nb_samples; ++i, ++sample) {
                const float level = std::abs(left[i]);
                // Two thresholds keep a level between 0.02 and 0.1 from changing the state.
                if (level > 0.1f && !sounding) {
                    // A tone crosses zero twice in each cycle and looks quiet there for a moment.
                    // At 44,100 Hz only a pause of 13,230 samples counts, while half a cycle of
                    // 440 Hz is about 50. The first sound needs no pause before it, so a tone
                    // starting at once gives 0.
                    if (!heard || sample - quietSince >= frame->sample_rate * 3 / 10)
                        onsets.push_back(static_cast<double>(sample) / frame->sample_rate);
                    sounding = heard = true;
                } else if (level < 0.02f && sounding) {
                    sounding = false;
                    quietSince = sample;
                }
            }
        }
    };
    while (av_read_frame(in, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) take();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended, so it hands over the frames it
    // still holds. Without it the end of the sound could be missed.
    avcodec_send_packet(decoder, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&in);
    return onsets;
}

QStringList leftovers(const QTemporaryDir& dir) {
    // Hidden files are asked for as well, since a partial file whose name begins with a dot would
    // otherwise go unseen.
    return QDir(dir.path()).entryList(QStringList{"*.part"}, QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(WebVideo, FrameSizeFitsWithinTheWebFrameAndNeverEnlarges) {
    struct Row {
        int w, h, wantW, wantH;
    };
    // The longer side is held to 1280 and the shorter to 720, whichever way the picture lies. For
    // 4000 × 1000 the scale is 1280 / 4000 = 0.32, giving 320 rows; a square is bound by 720. Odd
    // sides go up to the next even number, so 641 × 361 becomes 642 × 362 and a single pixel 2 ×
    // 2.
    for (const Row& r : {Row{3840, 2160, 1280, 720}, Row{1920, 1080, 1280, 720}, Row{1080, 1920, 720, 1280},
                         Row{640, 360, 640, 360}, Row{641, 361, 642, 362}, Row{1, 1, 2, 2}, Row{4000, 1000, 1280, 320},
                         Row{1000, 1000, 720, 720}}) {
        EXPECT_EQ(WebVideo::frameSize(r.w, r.h), std::make_pair(r.wantW, r.wantH)) << r.w << "x" << r.h;
    }
}

// Every kind of source becomes the same kind of copy: H.264 High within the
// web frame, a key frame at least every 60 frames, the index first, AAC stereo
// 44.1 kHz when there is sound, and no longer than asked.
TEST(WebVideo, SourcesOfEveryKindBecomeTheWebCopy) {
    QTemporaryDir dir;
    struct Row {
        const char* what;
        QStringList args;
        double seconds;     // asked for
        int width, height;  // of the copy
        bool sound;
        double duration;    // of the copy
        double rotation;
    };
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    // Asking for 90 seconds leaves these short clips uncut; only the second row, 8 seconds with 2
    // asked for, tests the limit. The odd-sided source is stored as yuv444p, whose colour planes
    // are full size and so allow 641 × 361.
    const std::vector<Row> rows{
        {"4K with sound", pattern("3840x2160", 3) + tone(3) + x264 + QStringList{"-c:a", "aac", "-shortest"}, 90, 1280,
         720, true, 3, 0},
        {"longer than asked", pattern("640x360", 8) + tone(8, 22050) + x264 + QStringList{"-c:a", "aac", "-shortest"}, 2,
         640, 360, true, 2, 0},
        {"VP9 with Opus", pattern("640x360", 1) + tone(1) + QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime",
                                                                          "-cpu-used", "8", "-c:a", "libopus", "-shortest"},
         90, 640, 360, true, 1, 0},
        {"AV1, silent", pattern("320x240", 1, "10") + QStringList{"-c:v", "libaom-av1", "-cpu-used", "8", "-crf", "40"}, 90,
         320, 240, false, 1, 0},
        {"odd sides, lossless", {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=1,format=yuv444p,scale=641:361",
                                 "-c:v", "ffv1"},
         90, 642, 362, false, 1, 0},
    };
    // Paired with the rows by position, and the extension chooses the container ffmpeg writes. A
    // new row needs a name here, or the loop reads past the end.
    const char* names[] = {"4k.mp4", "long.mp4", "vp9.webm", "av1.mkv", "odd.mkv"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        const QString source = makeSource(dir, QString::fromLatin1(names[i]), row.args);
        ASSERT_FALSE(source.isEmpty());
        // Each row writes to its own name, so no row can be measured on an earlier row's copy.
        const QString copy = dir.filePath(QStringLiteral("copy-%1.mp4").arg(i));
        WebVideo::makeWebVideo(source, copy, row.seconds);
        const ReadBack r = readBack(copy);
        ASSERT_TRUE(r.opened);
        EXPECT_EQ(r.videoStreams, 1);
        EXPECT_EQ(r.videoCodec, AV_CODEC_ID_H264);
        EXPECT_EQ(r.profile, FF_PROFILE_H264_HIGH);
        EXPECT_EQ(r.width, row.width);
        EXPECT_EQ(r.height, row.height);
        EXPECT_TRUE(r.indexFirst);
        EXPECT_GE(r.keyFrames, 1);
        EXPECT_LE(r.longestKeyGap, 60);
        // The leeway allows for sound and picture ending on whole frames of different lengths.
        EXPECT_NEAR(r.duration, row.duration, 0.15);
        EXPECT_EQ(r.audioStreams, row.sound ? 1 : 0);
        if (row.sound) {
            EXPECT_EQ(r.audioCodec, AV_CODEC_ID_AAC);
            EXPECT_EQ(r.channels, 2);
            EXPECT_EQ(r.sampleRate, 44100);
            EXPECT_NEAR(static_cast<double>(r.audioBitRate), 128000, 40000);
        }
        // Of these rows only the 3-second one at 30 frames a second can reach 90. As key frames
        // may be at most 60 apart, 90 frames must hold two.
        if (r.frames >= 90) {
            // Enough pictures for the rate control to settle and a second key frame.
            EXPECT_GE(r.keyFrames, 2);
            EXPECT_NEAR(static_cast<double>(r.videoBitRate), 2'500'000, 1'250'000);
        }
    }
    EXPECT_TRUE(leftovers(dir).isEmpty());
}

// A phone's portrait clip is stored landscape with a turn in its matrix; the
// copy keeps both, so it still plays upright.
TEST(WebVideo, ARotatedClipKeepsItsTurn) {
    QTemporaryDir dir;
    const QString plain = makeSource(dir, "plain.mp4",
                                     pattern("1920x1080", 1) + QStringList{"-c:v", "libx264", "-preset", "ultrafast"});
    // Copies the coded frames unchanged and adds only the turn, so the stored size remains 1920 ×
    // 1080.
    const QString turned = makeSource(dir, "turned.mov", {"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    ASSERT_FALSE(turned.isEmpty());
    // The turn is measured from the source rather than written as 90, so the test does not depend
    // on the sign libavutil gives it.
    const double turn = readBack(turned).rotation;
    // If ffmpeg had dropped the rotation, source and copy would both read 0 and the last check
    // would prove nothing.
    ASSERT_NE(turn, 0);
    const QString copy = dir.filePath("copy.mp4");
    WebVideo::makeWebVideo(turned, copy, 90);
    const ReadBack r = readBack(copy);
    // Turning the pixels themselves would have given 720 × 1280.
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720);
    EXPECT_EQ(r.rotation, turn);
}

// Sound alone, or a file that is no movie, makes no copy and leaves nothing.
TEST(WebVideo, NoVideoOrNoMovieLeavesNothing) {
    QTemporaryDir dir;
    const QString sound = makeSource(dir, "sound.m4a", tone(1) + QStringList{"-c:a", "aac"});
    ASSERT_FALSE(sound.isEmpty());
    const QString copy = dir.filePath("copy.mp4");
    // Caught by hand rather than with EXPECT_THROW, because the kind and the path of the failure
    // are checked too.
    try {
        WebVideo::makeWebVideo(sound, copy, 90);
        ADD_FAILURE() << "a sound file made a copy";
    } catch (const WebVideo::Failure& f) {
        EXPECT_EQ(f.kind(), WebVideo::Failure::Kind::noVideo);
        EXPECT_EQ(f.path(), sound);
    }
    QFile junk(dir.filePath("junk.mov"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(WebVideo::makeWebVideo(junk.fileName(), copy, 90), WebVideo::Failure);
    // Both attempts above were given this same name, so one check covers them.
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(leftovers(dir).isEmpty());

    // A FIFO or a socket under a video's name is refused at once, never waited on.
    for (const SpecialFiles::Kind kind : {SpecialFiles::Kind::fifo, SpecialFiles::Kind::socket}) {
        const QString special = dir.filePath(SpecialFiles::name(kind)) + ".mov";
        ASSERT_TRUE(SpecialFiles::make(special, kind));
        // Opening a FIFO for reading normally waits for a writer, so a wrong export could hang the
        // test instead of failing it. This has to be in place before the call, and wasNeeded()
        // must still be false afterwards.
        SpecialFiles::Unstaller unstaller(special, 3);
        try {
            WebVideo::makeWebVideo(special, copy, 90);
            ADD_FAILURE() << SpecialFiles::name(kind) << " made a copy";
        } catch (const WebVideo::Failure& f) {
            EXPECT_EQ(f.kind(), WebVideo::Failure::Kind::unreadable);
        }
        EXPECT_FALSE(unstaller.wasNeeded()) << SpecialFiles::name(kind);
        EXPECT_FALSE(QFile::exists(copy));
    }
}

// A playlist under a video's name is no video: the export opens none of the
// files it names, so another of the user's videos never becomes the copy.
TEST(WebVideo, APlaylistNamingAnotherVideoIsNoVideo) {
    QTemporaryDir dir;
    // The named file is a real, playable video. An export that followed the playlist would thus
    // succeed and be caught.
    const QString other = makeSource(dir, "private.ts", pattern("320x240", 2) + QStringList{"-c:v", "libx264", "-preset",
                                                                                            "ultrafast", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(other.isEmpty());
    QFile playlist(dir.filePath("clip.mp4"));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.write("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" + QFile::encodeName(other) +
                   "\n#EXT-X-ENDLIST\n");
    // Closing writes out what QFile still buffers, so the export sees the whole playlist.
    playlist.close();
    const QString copy = dir.filePath("copy.mp4");
    try {
        WebVideo::makeWebVideo(playlist.fileName(), copy, 90);
        ADD_FAILURE() << "the playlist made a copy of the video it names";
    } catch (const WebVideo::Failure& f) {
        EXPECT_EQ(f.kind(), WebVideo::Failure::Kind::unreadable);
    }
    EXPECT_FALSE(QFile::exists(copy));
}

// Sound that turns from stereo to mono part way is all in the copy.
TEST(WebVideo, SoundThatChangesItsChannelsMidwayIsCopiedWhole) {
    QTemporaryDir dir;
    const QString source = LoopMovies::stereoThenMono(dir);
    ASSERT_FALSE(source.isEmpty());
    const QString copy = dir.filePath("copy.mp4");
    WebVideo::makeWebVideo(source, copy, 90);
    const ReadBack r = readBack(copy);
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.audioStreams, 1);
    // A stream with a single layout of two channels means that the mono part has to come out as
    // stereo too.
    EXPECT_EQ(r.channels, 2);
    EXPECT_NEAR(r.duration, 2, 0.15);
    EXPECT_TRUE(leftovers(dir).isEmpty());
}

// Sound that begins after the picture, or stops for a while part way, keeps
// its place beside the picture: what is missing is silence in the copy, so the
// client hears each word as the lips move.
TEST(WebVideo, SoundKeepsItsPlaceBesideThePicture) {
    QTemporaryDir dir;
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"};
    // A recorder's transport stream with a second of neither picture nor sound after its first.
    const auto part = [&](const char* name, const char* offset) {
        // The offset moves the timestamps of picture and sound alike: the first part covers 0 to 1
        // s and the second 2 to 3 s.
        return makeSource(dir, name, pattern("320x240", 1) + tone(1) + x264 +
                                         QStringList{"-output_ts_offset", offset, "-f", "mpegts"});
    };
    const QString first = part("first.ts", "0"), second = part("second.ts", "2");
    QFile a(first), b(second), joined(dir.filePath("gap.ts"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && joined.open(QIODevice::WriteOnly));
    // Transport streams can be joined by putting their bytes end to end, which an MP4 with its
    // single index would not allow.
    ASSERT_GT(joined.write(a.readAll() + b.readAll()), 0);
    joined.close();
    // In the first row -itsoffset applies only to the input after it, so the tone starts at 1.5 s
    // and the picture at 0. In the second the sound stops at 1 s and returns at 2 s, a pause well
    // over the 0.3 s that soundOnsets() needs.
    const struct {
        const char* what;
        QString source;
        std::vector<double> onsets;
    } cases[] = {
        {"sound from 1.5 s", makeSource(dir, "late.mp4", pattern("320x240", 4) + QStringList{"-itsoffset", "1.5"} +
                                                              tone(2) + x264),
         {1.5}},
        {"a second without either", joined.fileName(), {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.source.isEmpty());
        const QString copy = dir.filePath(QStringLiteral("copy.mp4"));
        // Both rows use one name; removing the file ensures that the sound heard belongs to this
        // row.
        QFile::remove(copy);
        WebVideo::makeWebVideo(c.source, copy, 90);
        const std::vector<double> heard = soundOnsets(copy);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(heard.size(), c.onsets.size());
        for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], c.onsets[i], 0.05) << i;
    }
}

// Two exports to one name at once: one complete copy, made once.
TEST(WebVideo, TwoExportsToOneNameGiveOneCompleteCopy) {
    QTemporaryDir dir;
    const QString source = makeSource(dir, "clip.mp4", pattern("1280x720", 2) + tone(2) +
                                                           QStringList{"-c:v", "libx264", "-preset", "ultrafast",
                                                                       "-c:a", "aac", "-shortest"});
    ASSERT_FALSE(source.isEmpty());
    const QString copy = dir.filePath("copy.mp4");
    // std::launch::async gives each export its own thread. The default policy may put the work off
    // until get(), and the two would then run one after the other.
    auto a = std::async(std::launch::async, [&] { WebVideo::makeWebVideo(source, copy, 90); });
    auto b = std::async(std::launch::async, [&] { WebVideo::makeWebVideo(source, copy, 90); });
    // get() rethrows what the export threw, so a failure in either thread fails the test.
    a.get();
    b.get();
    const ReadBack r = readBack(copy);
    EXPECT_TRUE(r.opened);
    EXPECT_NEAR(r.duration, 2, 0.15);
    EXPECT_EQ(r.audioStreams, 1);
    EXPECT_TRUE(leftovers(dir).isEmpty());
}

// The store's web copy made by the real export: two calls for one clip at once
// give one complete, marked copy in share-cache, and nothing half-written.
TEST(WebVideo, TheStoresTwoCallsAtOnceGiveOneCompleteCopy) {
    QTemporaryDir dir;
    const QString source = makeSource(dir, "clip.mp4", pattern("640x360", 2) + tone(2) +
                                                           QStringList{"-c:v", "libx264", "-preset", "ultrafast",
                                                                       "-c:a", "aac", "-shortest"});
    ASSERT_FALSE(source.isEmpty());
    Storage store(dir.filePath("veskar wendle"), dir.path(), std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    // Gives the store the real exporter, so this test covers the two working together.
    store.setWebVideoMaker(WebVideo::makeWebVideo);
    auto a = std::async(std::launch::async, [&] { return store.videoForWeb(source, 90); });
    auto b = std::async(std::launch::async, [&] { return store.videoForWeb(source, 90); });
    const QString copy = a.get();
    // Both callers must be given the same path, whichever of them had the copy made.
    EXPECT_EQ(b.get(), copy);
    const ReadBack r = readBack(copy);
    EXPECT_TRUE(r.opened);
    EXPECT_NEAR(r.duration, 2, 0.15);
    EXPECT_EQ(r.width, 640);
    // The listing must match exactly, hidden files included, so any extra file fails. entryList()
    // sorts by name, which puts the copy before its .ok mark.
    EXPECT_EQ(QDir(store.shareCacheFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{Storage::webVideoName(source), Storage::webVideoName(source) + ".ok"}));
}
