// Eight board video players of a 1080p H.264 loop, drawn at 480 × 270, for
// 10 s of real time (the GUI side takes the newest due picture of each every
// 8 ms), against eight plain decodes of the same file to nothing, each
// decoding as many pictures as its player made, in the same run. Goals: the
// players' CPU time at most 1.3 times the plain decodes', no picture at the
// loop's seam shown later than one frame interval after it was due, at most 3
// queued pictures per player. Release build; prints the figures and the goals.
#include "WendleMedia/LoopPlayer.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace wendle;

namespace {

// Sets both the number of players and the number of decode threads, so stats[i] and fine[i] belong
// to the same pair in main.
constexpr int kPlayers = 8;
// Pictures a second, used both to make the movie and to work out the allowed lateness at the seam:
// 1 / 30 s, about 33.3 ms.
constexpr double kRate = 30;

bool makeLoop(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=4").arg(kRate), "-c:v", "libx264", "-preset",
             "veryfast", "-b:v", "10M", "-pix_fmt", "yuv420p", path});
    // The wait has no time limit. It returns false when ffmpeg could not be started, and the exit
    // code catches a run that started but failed.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// User plus system time of the whole process, summed over its threads, so work on decoder threads
// counts too. The ffmpeg child is not included. Only the difference of two calls is meaningful.
double cpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Decodes `pictures` pictures of the file, starting again at its end; to nothing.
bool plainDecode(const QByteArray& path, long pictures) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.constData(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(format, nullptr);
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Without a video stream the index is negative, so codec and decoder stay null and ok becomes
    // false. The loop is then skipped and the free calls below accept the null decoder.
    const AVCodec* codec = video >= 0 ? avcodec_find_decoder(format->streams[video]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = decoder && avcodec_parameters_to_context(decoder, format->streams[video]->codecpar) >= 0;
    if (ok) {
        decoder->thread_count = 2;
        ok = avcodec_open2(decoder, codec, nullptr) >= 0;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long made = 0;
    while (ok && made < pictures) {
        const int r = av_read_frame(format, packet);
        if (r < 0) {
            // At the end of the file a null packet makes the decoder give out the pictures it
            // still holds. After that it takes no more input until it is flushed, so the flush
            // must come before the next pass. A pass yields 4 s × 30 = 120 pictures: for 300, the
            // file is read twice in full and a third time for the last 60.
            avcodec_send_packet(decoder, nullptr);
            while (avcodec_receive_frame(decoder, frame) >= 0) ++made;
            avcodec_flush_buffers(decoder);
            ok = av_seek_frame(format, video, 0, AVSEEK_FLAG_BACKWARD) >= 0;
            continue;
        }
        if (packet->stream_index == video && avcodec_send_packet(decoder, packet) >= 0) {
            while (avcodec_receive_frame(decoder, frame) >= 0) ++made;
        }
        // Each successful read hands over a reference to packet data, which has to be dropped
        // before the packet is reused.
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return ok;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString loop = dir.filePath("loop.mp4");
    std::printf("making a 4 s 1080p loop...\n");
    if (!makeLoop(loop)) return 1;

    // Taken before the players exist, so opening the file counts for them as it does inside
    // plainDecode.
    const double cpu0 = cpuSeconds();
    std::vector<std::unique_ptr<LoopPlayer>> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_unique<LoopPlayer>(loop));
        players.back()->setFrameSize(QSize(480, 270));
        players.back()->open();
    }
    const auto begin = std::chrono::steady_clock::now();
    auto next = begin;
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(10)) {
        for (auto& player : players) player->frame();
        // The next wake-up is counted from the previous target, not from now, so a slow pass does
        // not shift the later ones. Ten seconds give about 1,250 passes.
        next += std::chrono::milliseconds(8);
        std::this_thread::sleep_until(next);
    }
    std::vector<LoopPlayer::Stats> stats;
    for (auto& player : players) {
        stats.push_back(player->stats());
        if (player->unplayable()) {
            std::fprintf(stderr, "a player could not play the loop\n");
            return 1;
        }
    }
    // The stats are copied out first, since the players end here. Their teardown falls within
    // their own CPU time.
    players.clear();
    const double ours = cpuSeconds() - cpu0;

    const double cpu1 = cpuSeconds();
    std::vector<std::thread> decodes;
    // Chars rather than bools: vector<bool> packs its elements into shared bits, which threads
    // could not write at the same time without a race.
    std::vector<char> fine(kPlayers, 0);
    const QByteArray path = loop.toLocal8Bit();
    // The index is captured by value because the loop moves on while the threads run. The rest is
    // captured by reference and outlives the joins.
    for (int i = 0; i < kPlayers; ++i)
        decodes.emplace_back([&, i] { fine[i] = plainDecode(path, stats[i].framesMade) ? 1 : 0; });
    for (auto& t : decodes) t.join();
    const double theirs = cpuSeconds() - cpu1;
    // A decode that stopped early would have used too little CPU time for the ratio to mean
    // anything.
    if (std::count(fine.begin(), fine.end(), 0) > 0) return 1;

    long made = 0, shown = 0;
    double seam = 0, any = 0;
    std::size_t queued = 0;
    for (const auto& s : stats) {
        made += s.framesMade;
        shown += s.framesShown;
        // The worst player decides: lateness and queue length are maxima over the players, while
        // the picture counts are sums.
        seam = std::max(seam, s.latestSeam);
        any = std::max(any, s.latestAny);
        queued = std::max(queued, s.mostQueued);
    }
    const double ratio = ours / theirs;
    const double interval = 1 / kRate;
    std::printf("eight loop players, 1080p H.264 drawn at 480 x 270 for 10 s: %ld pictures made, %ld shown\n", made,
                shown);
    std::printf("CPU time: players %.2f s, plain decodes of as many pictures %.2f s, ratio %.2f (goal <= 1.30)%s\n",
                ours, theirs, ratio, ratio <= 1.3 ? "" : "  ABOVE GOAL");
    std::printf("latest picture at the seam: %.1f ms after it was due (goal <= %.1f ms)%s\n", seam * 1000,
                interval * 1000, seam <= interval ? "" : "  ABOVE GOAL");
    std::printf("latest of any picture: %.1f ms (the machine's own lateness, for comparison)\n", any * 1000);
    std::printf("most pictures queued by a player: %zu (goal <= 3)%s\n", queued, queued <= 3 ? "" : "  ABOVE GOAL");
    // A missed goal is only marked in the output. The exit code is 1 just when the movie, a player
    // or a decode failed.
    return 0;
}
