/*
 * Decodes a movie, scales its pictures, resamples its sound and writes an MP4 copy under a
 * temporary name, which becomes the destination once whole. makeWebVideo holds a lock per
 * destination and runs an Export, whose steps share its members: the input step settles tracks,
 * time limit and origin, the output step opens encoders to suit, and packets then go from decoder
 * to encoder to file. Sound waits in a queue on the way, since decoded and encoded frames differ
 * in length. Trouble that ends the export is thrown as Failure.
 */
#include "WendleMedia/WebVideo.h"

#include "Common/NameLock.h"
#include "Common/SafeFiles.h"
#include "WendleMedia/SoundInput.h"

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace wendle::WebVideo {

// One scale serves both sides, so the shape holds up to rounding: 1440 × 1080 gives min(0.889,
// 0.667) and so 960 × 720, while 853 × 480 keeps scale 1 and comes out as 854 × 480. A size of 0 ×
// 0 divides by nothing and gives 2 × 2.
std::pair<int, int> frameSize(int width, int height) {
    const double w = std::abs(static_cast<double>(width)), h = std::abs(static_cast<double>(height));
    const double longSide = std::max(w, h), shortSide = std::min(w, h);
    double scale = longSide > 0 ? kLongest / longSide : 1.0;
    if (shortSide >= 1) scale = std::min(scale, kShortest / shortSide);
    scale = std::min(scale, 1.0);
    const auto even = [scale](double side) {
        // H.264 in 4:2:0 keeps one colour sample for two pixels each way, so both sides must be
        // even.
        return std::max(2, static_cast<int>(2 * std::round(side * scale / 2)));
    };
    return {even(w), even(h)};
}

namespace {

// The containers a web copy is made from: those the media reader reads a
// movie's facts from (MP4/MOV and their kin, MXF, transport and program
// streams, AVI, Matroska/WebM, DV, WMV, RED and Phantom). No playlist or script
// is followed to the other files or addresses it names.
constexpr const char* kSourceDemuxers = "mov,mxf,mpegts,mpeg,avi,matroska,dv,asf,r3d,cine";

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// avformat_free_context leaves the file open, so it is closed here when an export stops early.
// After finish() `pb` is null already and nothing is closed twice.
struct OutputCloser {
    void operator()(AVFormatContext* c) const {
        if (c->pb) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrCloser {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoCloser {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;

// A gap in the sound up to this many samples (50 ms) is not filled.
constexpr int64_t kSoundSlack = kAudioRate / 20;
// Silence is queued this many samples at a time.
constexpr int kSilencePiece = 4096;

std::string avText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// One export per destination at a time.
NameLock::Names exporting;

// One export, used once. The owning members free everything when the object goes, also when a step
// throws, so no step cleans up after another.
class Export {
public:
    // `target` is the file written; `reportedTarget` is the name failures carry, so that a caller
    // hears of its own destination and not of the temporary file.
    Export(QString source, QString target, QString reportedTarget, double seconds)
        : source_(std::move(source)), target_(std::move(target)), reported_(std::move(reportedTarget)),
          seconds_(seconds) {}

    // The order is fixed: the output needs the tracks, the limit and the decoders' outcome from
    // the input, and the encoders may be drained only after the last frame has been pumped.
    void run() {
        openInput();
        openOutput();
        pumpAll();
        finish();
    }

private:
    [[noreturn]] void unreadable(const std::string& what) { throw Failure(Failure::Kind::unreadable, source_, what); }
    [[noreturn]] void cannotEncode(const std::string& what) {
        throw Failure(Failure::Kind::cannotEncode, reported_, what);
    }
    [[noreturn]] void cannotWrite(const std::string& what) { throw Failure(Failure::Kind::cannotWrite, reported_, what); }

    void openInput() {
        // Only a regular file is read (a FIFO in its place would stall the export), and the
        // library reads the very file checked, through its descriptor, as a plain file.
        const SafeFiles::Opened source =
            SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(source_).constData(),
                                      {.links = SafeFiles::Links::follow});
        if (source.error != 0) unreadable(std::string("cannot open: ") + std::strerror(source.error));
        // The library opens this path anew and so gets a descriptor of its own; `source` need only
        // last until avformat_open_input has returned.
        const std::string path = "file:/proc/self/fd/" + std::to_string(source.fd.get());
        AVFormatContext* raw = nullptr;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kSourceDemuxers, 0);
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened = avformat_open_input(&raw, path.c_str(), nullptr, &options);
        // The call leaves in the dictionary the options it did not use, so it is freed before
        // either outcome is acted on.
        av_dict_free(&options);
        if (opened < 0) unreadable("cannot open: " + avText(opened));
        in_.reset(raw);
        // Reads ahead into the movie, as some containers (transport streams, say) do not tell
        // sizes and formats in a header; the frame size in openOutput() rests on these facts.
        if (int e = avformat_find_stream_info(in_.get(), nullptr); e < 0) unreadable("no stream facts: " + avText(e));

        for (unsigned i = 0; i < in_->nb_streams; ++i) {
            AVStream* s = in_->streams[i];
            const auto type = s->codecpar->codec_type;
            // The first track of each kind is taken. Cover art is stored as a video track too, but
            // is a single attached picture and does not count as one.
            if (type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) && !vIn_) vIn_ = s;
            if (type == AVMEDIA_TYPE_AUDIO && !aIn_) aIn_ = s;
        }
        if (!vIn_) throw Failure(Failure::Kind::noVideo, source_, "no video track");

        // An unknown duration is a negative marker, so it becomes infinity and `seconds_` alone
        // decides. A movie of 12,500,000 units lasts 12.5 s; asked for 10 s, limit_ is 10.
        const double duration = in_->duration > 0 ? static_cast<double>(in_->duration) / AV_TIME_BASE
                                                  : std::numeric_limits<double>::infinity();
        limit_ = std::min(duration, seconds_);
        // Many movies do not start at zero: with a start of 1,400,000 units, a picture stamped 1.4
        // s belongs at 0 in the copy.
        origin_ = in_->start_time != AV_NOPTS_VALUE ? static_cast<double>(in_->start_time) / AV_TIME_BASE : 0.0;

        vDec_ = openDecoder(vIn_);
        if (aIn_) {
            try {
                aDec_ = openDecoder(aIn_);
            } catch (const Failure&) {
                // Every later step asks aIn_ before it touches sound, so clearing it here also
                // keeps the sound encoder and track from being made.
                aIn_ = nullptr;  // sound that cannot be read: a copy without sound
            }
        }
    }

    Codec openDecoder(AVStream* s) {
        const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
        if (!codec) unreadable("no decoder for the track");
        Codec c(avcodec_alloc_context3(codec));
        if (!c || avcodec_parameters_to_context(c.get(), s->codecpar) < 0) unreadable("decoder setup failed");
        // Tells the decoder the unit of the packets' timestamps; the parameters copied above do
        // not hold it.
        c->pkt_timebase = s->time_base;
        c->thread_count = kCodecThreads;
        if (int e = avcodec_open2(c.get(), codec, nullptr); e < 0) unreadable("decoder: " + avText(e));
        return c;
    }

    // Sets up both encoders before the file is created, so a missing encoder leaves nothing on
    // disk. Tracks and their side data must be complete before the header is written at the end.
    void openOutput() {
        AVFormatContext* raw = nullptr;
        const QByteArray path = QFile::encodeName(target_);
        // The format is named outright, as the temporary name ends in ".part" and would not tell
        // it.
        if (avformat_alloc_output_context2(&raw, nullptr, "mp4", path.constData()) < 0 || !raw)
            cannotWrite("no MPEG-4 writer");
        out_.reset(raw);

        // Video: H.264 High, 2.5 Mb/s, a key frame at least every 60 frames.
        const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
        if (!x264) cannotEncode("no H.264 encoder");
        vEnc_.reset(avcodec_alloc_context3(x264));
        // The stored size is used, not the turned one: a phone's upright movie stored as 1920 ×
        // 1080 stays lying here, and its display matrix turns it on playback.
        const auto [w, h] = frameSize(vIn_->codecpar->width, vIn_->codecpar->height);
        vEnc_->width = w;
        vEnc_->height = h;
        vEnc_->pix_fmt = AV_PIX_FMT_YUV420P;
        vEnc_->sample_aspect_ratio = vIn_->codecpar->sample_aspect_ratio;
        // The source's own unit, so its timestamps, even with uneven frame lengths, can be kept
        // without loss.
        vEnc_->time_base = vIn_->time_base;
        vEnc_->framerate = av_guess_frame_rate(in_.get(), vIn_, nullptr);
        vEnc_->bit_rate = kBitRate;
        vEnc_->gop_size = kKeyFrameInterval;
        vEnc_->thread_count = kCodecThreads;
        av_opt_set(vEnc_->priv_data, "profile", "high", 0);
        // MP4 keeps the encoder's parameter sets in the track's header instead of in the stream.
        // The flag must be set before the encoder is opened, and the track's parameters copied
        // after, when those sets exist.
        if (out_->oformat->flags & AVFMT_GLOBALHEADER) vEnc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int e = avcodec_open2(vEnc_.get(), x264, nullptr); e < 0) cannotEncode("H.264 encoder: " + avText(e));
        vOut_ = avformat_new_stream(out_.get(), nullptr);
        if (!vOut_ || avcodec_parameters_from_context(vOut_->codecpar, vEnc_.get()) < 0) cannotWrite("video track");
        // Only a wish: the writer may choose another unit when the header is written, which is why
        // encode() converts each packet's times.
        vOut_->time_base = vEnc_->time_base;
        copyDisplayMatrix();

        // Sound: AAC stereo 44.1 kHz 128 kb/s.
        if (aIn_) {
            const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
            if (!aac) cannotEncode("no AAC encoder");
            aEnc_.reset(avcodec_alloc_context3(aac));
            aEnc_->sample_fmt = AV_SAMPLE_FMT_FLTP;
            aEnc_->sample_rate = kAudioRate;
            av_channel_layout_default(&aEnc_->ch_layout, 2);
            aEnc_->bit_rate = kAudioBitRate;
            aEnc_->time_base = AVRational{1, kAudioRate};
            if (out_->oformat->flags & AVFMT_GLOBALHEADER) aEnc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (int e = avcodec_open2(aEnc_.get(), aac, nullptr); e < 0) cannotEncode("AAC encoder: " + avText(e));
            aOut_ = avformat_new_stream(out_.get(), nullptr);
            if (!aOut_ || avcodec_parameters_from_context(aOut_->codecpar, aEnc_.get()) < 0)
                cannotWrite("sound track");
            aOut_->time_base = aEnc_->time_base;
            // 4096 samples is the starting room; the queue grows by itself when more is written.
            fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 4096));
            if (!fifo_) cannotEncode("out of memory");
            // The limit in samples: 12.5 s gives 551,250. Infinity has no integer value, so it is
            // handled apart and becomes the largest one.
            audioLimit_ = std::isfinite(limit_) ? static_cast<int64_t>(std::llround(limit_ * kAudioRate))
                                                : std::numeric_limits<int64_t>::max();
        }

        if (int e = avio_open(&out_->pb, path.constData(), AVIO_FLAG_WRITE); e < 0)
            cannotWrite("cannot create the file: " + avText(e));
        AVDictionary* options = nullptr;
        // Has the writer move the index ahead of the media data when the trailer is written, so
        // playback can begin before the whole file has arrived.
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int e = avformat_write_header(out_.get(), &options);
        av_dict_free(&options);
        if (e < 0) cannotWrite("MPEG-4 header: " + avText(e));
    }

    // The source's rotation travels as the track's display matrix.
    void copyDisplayMatrix() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        size_t size = 0;
        const uint8_t* matrix = av_stream_get_side_data(vIn_, AV_PKT_DATA_DISPLAYMATRIX, &size);
        // The matrix is nine 32-bit numbers. A source without one, or with too short a one, gets a
        // copy without rotation; that is no failure.
        if (!matrix || size < 9 * sizeof(int32_t)) return;
        uint8_t* copy = av_stream_new_side_data(vOut_, AV_PKT_DATA_DISPLAYMATRIX, size);
        if (!copy) cannotWrite("display matrix");
        std::memcpy(copy, matrix, size);
#pragma GCC diagnostic pop
    }

    // A timestamp as seconds from the movie's start, negative before it: 135,000 in units of
    // 1/90,000 is 1.5 s, and with an origin of 1.4 s gives 0.1.
    double secondsOf(int64_t ts, AVRational base) const { return static_cast<double>(ts) * av_q2d(base) - origin_; }

    // Reads on until both tracks have reached the limit or the movie ends. One track may finish
    // long before the other; its further packets are then dropped undecoded. A read error ends the
    // export rather than passing off a cut-off movie as whole.
    void pumpAll() {
        Packet packet(av_packet_alloc());
        if (!packet) cannotEncode("out of memory");
        frame_.reset(av_frame_alloc());
        while (!(videoDone_ && (audioDone_ || !aIn_))) {
            const int e = av_read_frame(in_.get(), packet.get());
            if (e == AVERROR_EOF) break;
            if (e < 0) unreadable("read: " + avText(e));
            if (packet->stream_index == vIn_->index && !videoDone_) decode(vDec_.get(), packet.get(), true);
            else if (aIn_ && packet->stream_index == aIn_->index && !audioDone_) decode(aDec_.get(), packet.get(), false);
            av_packet_unref(packet.get());
        }
        // A null packet makes the decoder hand over the frames it still holds, which are the
        // movie's last ones. A track that reached the limit has no use for them.
        if (!videoDone_) decode(vDec_.get(), nullptr, true);
        if (aIn_ && !audioDone_) decode(aDec_.get(), nullptr, false);
    }

    // Serves both tracks. `packet` is null to drain the decoder, where a failure is final as no
    // next packet can make up for it.
    void decode(AVCodecContext* dec, const AVPacket* packet, bool video) {
        if (int e = avcodec_send_packet(dec, packet); e < 0 && e != AVERROR_EOF) {
            if (packet) return;  // one damaged packet: the decoder goes on with the next
            unreadable("decode: " + avText(e));
        }
        // A packet may yield no frame, one or several. Taking all of them leaves the decoder ready
        // to accept the next packet.
        for (;;) {
            const int e = avcodec_receive_frame(dec, frame_.get());
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
            if (e < 0) unreadable("decode: " + avText(e));
            if (video) takeVideo(frame_.get());
            else takeAudio(frame_.get());
            av_frame_unref(frame_.get());
            if (video ? videoDone_ : audioDone_) return;
        }
    }

    void takeVideo(AVFrame* f) {
        // The decoder's best estimate comes first, as it can fill in stamps that are missing or
        // broken; a picture with no time at all is left out.
        const int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        if (ts == AV_NOPTS_VALUE) return;
        const double t = secondsOf(ts, vIn_->time_base);
        if (t < 0) return;
        // The limit itself is outside: at 10 s, a picture due at 10.0 is dropped. Decoders give
        // pictures in display order, so none after it can be wanted.
        if (t >= limit_) {
            videoDone_ = true;
            return;
        }
        // Size or pixel format may change part way. Only the scaler is made anew; the encoder
        // keeps its size, so later pictures are fitted to the first one's frame.
        if (!sws_ || f->width != swsW_ || f->height != swsH_ || f->format != swsFormat_) {
            sws_.reset(sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), vEnc_->width,
                                      vEnc_->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
            if (!sws_) cannotEncode("no scaler for the picture format");
            swsW_ = f->width, swsH_ = f->height, swsFormat_ = f->format;
        }
        // A new frame each time, as the encoder may hold on to earlier ones. It carries no picture
        // type from the source, so the encoder places key frames itself.
        Frame scaled(av_frame_alloc());
        scaled->format = AV_PIX_FMT_YUV420P;
        scaled->width = vEnc_->width;
        scaled->height = vEnc_->height;
        if (av_frame_get_buffer(scaled.get(), 0) < 0) cannotEncode("out of memory");
        sws_scale(sws_.get(), f->data, f->linesize, 0, f->height, scaled->data, scaled->linesize);
        // Back from seconds to units, now counted from the copy's start; rounding removes the
        // error of the trip through double, so 4499.9999 becomes 4500.
        int64_t pts = std::llround(t / av_q2d(vEnc_->time_base));
        // The encoder needs times that rise strictly. Two pictures both at 300 become 300 and 301.
        if (lastVideoPts_ != AV_NOPTS_VALUE && pts <= lastVideoPts_) pts = lastVideoPts_ + 1;
        lastVideoPts_ = pts;
        scaled->pts = pts;
        encode(vEnc_.get(), scaled.get(), vOut_);
    }

    void takeAudio(AVFrame* f) {
        if (!swrIn_.sameAs(*f)) {
            // A stream may change its channels, rate or sample format part way:
            // what the old resampler holds goes first, then one for the new.
            if (swr_) convert(nullptr, 0);
            if (!swrIn_.take(*f)) cannotEncode("no resampler for the sound format");
            AVChannelLayout layout{};
            // Some sources tell only how many channels they have; the usual layout for that number
            // is assumed, stereo for two. swrIn_ keeps the layout as the frame gave it, so the
            // next such frame still matches.
            if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&layout, f->ch_layout.nb_channels);
            else av_channel_layout_copy(&layout, &f->ch_layout);
            SwrContext* raw = nullptr;
            const int e = swr_alloc_set_opts2(&raw, &aEnc_->ch_layout, AV_SAMPLE_FMT_FLTP, kAudioRate, &layout,
                                              static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&layout);
            // Owned before the check, so a resampler that fails to start is freed as well.
            swr_.reset(raw);
            if (e < 0 || swr_init(swr_.get()) < 0) cannotEncode("no resampler for the sound format");
        }
        const int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        // Sound without a timestamp simply follows what came before it.
        if (ts != AV_NOPTS_VALUE) {
            const double at = secondsOf(ts, aIn_->time_base);
            // A frame that reaches past the start is kept whole: 1024 samples at 48,000 Hz last
            // 21.3 ms, so one starting at -20 ms stays.
            if (at + static_cast<double>(f->nb_samples) / f->sample_rate <= 0) return;  // wholly before the start
            silenceUntil(at * kAudioRate);
            if (audioDone_) return;
        }
        convert(const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    }

    // Sound that starts after the picture, or stops for a while part way,
    // has silence in the copy until the sample due at `due` (counted from the
    // copy's start, never past its end), so what follows plays beside its
    // picture. A gap shorter than kSoundSlack is left: timestamps jitter by
    // that much. (Reckoned in double: a damaged timestamp may be far out.)
    void silenceUntil(double due) {
        // Counts what the resampler still holds besides what was queued; otherwise each such
        // remainder would look like part of a gap.
        const double reached = static_cast<double>(audioQueued_ + swr_get_delay(swr_.get(), kAudioRate));
        if (!(due - reached > static_cast<double>(kSoundSlack))) return;
        // Compared as doubles before the cast, since casting a value too large for the integer is
        // undefined.
        const int64_t until = due < static_cast<double>(audioLimit_) ? static_cast<int64_t>(due) : audioLimit_;
        convert(nullptr, 0);  // the sound before the gap goes first
        // One run of zeros stands for both channels. The queue's function takes pointers to
        // non-const data but only reads it.
        static const std::vector<float> quiet(kSilencePiece, 0.0f);
        void* planes[2] = {const_cast<float*>(quiet.data()), const_cast<float*>(quiet.data())};
        while (!audioDone_ && audioQueued_ < until) {
            // Sound that first starts at 1 s needs 44,100 samples: ten pieces of 4096 and one of
            // 3140. Encoding after each piece keeps the queue short however long the gap.
            const int n = static_cast<int>(std::min<int64_t>(until - audioQueued_, kSilencePiece));
            if (av_audio_fifo_write(fifo_.get(), planes, n) < n) cannotEncode("out of memory");
            audioQueued_ += n;
            if (audioQueued_ >= audioLimit_) audioDone_ = true;
            sendAudio(false);
        }
    }

    // Resamples into the queue, never past the time limit, and encodes whole frames.
    void convert(const uint8_t** data, int count) {
        // An upper bound that includes what the resampler holds from before. With null `data` and
        // a count of 0 the call below hands over that remainder alone.
        const int room = swr_get_out_samples(swr_.get(), count);
        if (room <= 0) return;
        uint8_t** buffer = nullptr;
        int lineSize = 0;
        if (av_samples_alloc_array_and_samples(&buffer, &lineSize, 2, room, AV_SAMPLE_FMT_FLTP, 0) < 0)
            cannotEncode("out of memory");
        const int made = swr_convert(swr_.get(), buffer, room, data, count);
        if (made > 0) {
            const int64_t left = audioLimit_ - audioQueued_;
            // With 551,000 of 551,250 samples queued and 1024 made, 250 are kept and the sound is
            // done.
            const int keep = static_cast<int>(std::min<int64_t>(made, std::max<int64_t>(left, 0)));
            if (keep > 0) av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(buffer), keep);
            audioQueued_ += keep;
            if (audioQueued_ >= audioLimit_) audioDone_ = true;
        }
        // The first pointer owns the samples of both channels, the second frees the array of
        // pointers. Both go before the failure below can be thrown.
        av_freep(&buffer[0]);
        av_freep(&buffer);
        if (made < 0) cannotEncode("resample failed");
        sendAudio(false);
    }

    // Encoders take sound in frames of a fixed length, and only the last may be shorter. With 2500
    // samples queued and a frame size of 1024, two frames go out and 452 samples wait, until
    // `last` sends them too.
    void sendAudio(bool last) {
        const int frameSize = aEnc_->frame_size > 0 ? aEnc_->frame_size : 1024;
        while (av_audio_fifo_size(fifo_.get()) >= frameSize || (last && av_audio_fifo_size(fifo_.get()) > 0)) {
            const int n = std::min(frameSize, av_audio_fifo_size(fifo_.get()));
            Frame f(av_frame_alloc());
            f->nb_samples = n;
            f->format = AV_SAMPLE_FMT_FLTP;
            f->sample_rate = kAudioRate;
            av_channel_layout_copy(&f->ch_layout, &aEnc_->ch_layout);
            if (av_frame_get_buffer(f.get(), 0) < 0) cannotEncode("out of memory");
            av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(f->data), n);
            // The encoder's time unit is one sample, so the count of samples sent before is the
            // frame's time.
            f->pts = audioSent_;
            audioSent_ += n;
            encode(aEnc_.get(), f.get(), aOut_);
        }
    }

    // Sends one frame, or null to drain the encoder, and writes whatever packets are ready. An
    // encoder may keep frames back to look ahead, so a packet need not belong to the frame just
    // sent.
    void encode(AVCodecContext* enc, AVFrame* f, AVStream* stream) {
        if (int e = avcodec_send_frame(enc, f); e < 0 && e != AVERROR_EOF) cannotEncode("encode: " + avText(e));
        Packet packet(av_packet_alloc());
        for (;;) {
            const int e = avcodec_receive_packet(enc, packet.get());
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
            if (e < 0) cannotEncode("encode: " + avText(e));
            av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The writer orders the packets of both tracks by time and takes over the packet's
            // data, leaving it blank for the next round.
            if (int w = av_interleaved_write_frame(out_.get(), packet.get()); w < 0) cannotWrite("write: " + avText(w));
        }
    }

    void finish() {
        // No resampler exists when the sound track never yielded a frame that was used.
        if (aIn_ && swr_) {
            // What the resampler still holds, then the last short frame.
            if (!audioDone_) convert(nullptr, 0);
            sendAudio(true);
        }
        // Both encoders are drained before the trailer, as the index must list every packet.
        encode(vEnc_.get(), nullptr, vOut_);
        if (aEnc_) encode(aEnc_.get(), nullptr, aOut_);
        if (lastVideoPts_ == AV_NOPTS_VALUE) unreadable("no picture could be read");
        if (int e = av_write_trailer(out_.get()); e < 0) cannotWrite("MPEG-4 index: " + avText(e));
        // Closed here and not left to OutputCloser, which ignores the result: the last buffered
        // bytes may fail to be written, on a full disk for one.
        if (int e = avio_closep(&out_->pb); e < 0) cannotWrite("close: " + avText(e));
    }

    QString source_, target_, reported_;
    double seconds_;
    double limit_ = 0;
    double origin_ = 0;
    std::unique_ptr<AVFormatContext, InputCloser> in_;
    std::unique_ptr<AVFormatContext, OutputCloser> out_;
    // Borrowed: in_ and out_ own the tracks these point to.
    AVStream* vIn_ = nullptr;
    AVStream* aIn_ = nullptr;
    AVStream* vOut_ = nullptr;
    AVStream* aOut_ = nullptr;
    Codec vDec_, aDec_, vEnc_, aEnc_;
    // Shared by both decoders and emptied after each frame, so nothing may keep it past
    // takeVideo() or takeAudio().
    Frame frame_;
    std::unique_ptr<SwsContext, SwsCloser> sws_;
    int swsW_ = 0, swsH_ = 0, swsFormat_ = -1;
    std::unique_ptr<SwrContext, SwrCloser> swr_;
    SoundInput swrIn_;  // what swr_ was made for
    std::unique_ptr<AVAudioFifo, FifoCloser> fifo_;
    // All in samples at kAudioRate: where the sound must end, how many have entered the queue
    // (silence included) and how many have left it for the encoder.
    int64_t audioLimit_ = 0, audioQueued_ = 0, audioSent_ = 0;
    int64_t lastVideoPts_ = AV_NOPTS_VALUE;
    bool videoDone_ = false, audioDone_ = false;
};

// The file's bytes reach the disk before its name does.
bool syncFile(const QString& path) {
    // A descriptor opened for reading is enough: fsync writes out the file's data whoever wrote
    // it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void makeWebVideo(const QString& source, const QString& destination, double seconds) {
    // The libraries' own chatter (encoder settings, stream notes) stays off
    // the program's standard error; their errors still show.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    NameLock lock(exporting, destination);
    // If the export before failed, there is no file and this call makes its own attempt. Without a
    // wait, an existing file is replaced.
    if (lock.waited() && QFileInfo::exists(destination)) return;  // the export before this one made it

    const QFileInfo target(destination);
    // In the same folder, since a rename cannot cross file systems. The 16 random hexadecimal
    // digits keep exports by other processes apart.
    const QString temporary = target.dir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                                  QLatin1Char('0')));
    try {
        // The Export is gone at the end of this statement, so its file is closed before it is
        // synced, or removed after a failure.
        Export(source, temporary, destination, seconds).run();
        if (!syncFile(temporary)) throw Failure(Failure::Kind::cannotWrite, destination, "sync failed");
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) != 0)
            throw Failure(Failure::Kind::cannotWrite, destination, "rename failed");
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

}  // namespace wendle::WebVideo
