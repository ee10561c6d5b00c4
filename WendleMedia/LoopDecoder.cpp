#include "WendleMedia/LoopDecoder.h"

#include "WendleMedia/LoopSource.h"
#include "WendleMedia/PlayerLog.h"
#include "WendleMedia/SoundInput.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace wendle {

namespace {

struct LoopCodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct LoopPictureFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct LoopPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct LoopScalerFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct LoopResamplerFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using LoopCodec = std::unique_ptr<AVCodecContext, LoopCodecFree>;
using LoopPicture = std::unique_ptr<AVFrame, LoopPictureFree>;

constexpr std::chrono::milliseconds kReadLimit{5000};
constexpr std::chrono::milliseconds kLookEvery{1000};
constexpr double kSameTime = 1e-6;

class LoopDecoding {
public:
    LoopDecoding(const QString& path, std::chrono::milliseconds openLimit, std::shared_ptr<LoopShared> shared)
        : path_(path), openLimit_(openLimit), shared_(std::move(shared)) {}

    void run(std::function<void(long)> reading) {
        reading_ = std::move(reading);
        if (openAll()) {
            if (reading_) reading_(0);
            while (!stopping() && !broken_) {
                takeSeek();
                if (!step()) break;
            }
        }
        std::lock_guard hold(shared_->lock);
        shared_->finished = true;
        shared_->tell(true);
    }

private:
    bool stopping() const { return shared_->stopping.load(); }

    void fail(Unplayable kind) {
        std::lock_guard hold(shared_->lock);
        if (!shared_->trouble) shared_->trouble = kind;
        shared_->tell(true);
    }

    bool openAll() {
        std::optional<Unplayable> trouble;
        source_ = LoopSource::open(path_, openLimit_, shared_->stopping, trouble);
        if (!source_) {
            if (!stopping()) {
                qCWarning(lcPlayer) << "cannot play" << path_ << "kind" << static_cast<int>(*trouble);
                fail(*trouble);
            }
            return false;
        }
        video_ = openCodec(source_->video());
        if (!video_) {
            fail(Unplayable::damaged);
            return false;
        }
        const AVStream* v = source_->video();
        const DisplayTurn shown = source_->displayTurn();
        turn_ = shown.turn;
        mirrored_ = shown.mirrored;
        const AVRational tb = v->time_base;
        origin_ = v->start_time != AV_NOPTS_VALUE ? static_cast<double>(v->start_time) * av_q2d(tb) : 0.0;
        const AVRational rate = av_guess_frame_rate(source_->format(), source_->video(), nullptr);
        interval_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
        packet_.reset(av_packet_alloc());
        picture_.reset(av_frame_alloc());
        if (!packet_ || !picture_) {
            fail(Unplayable::unreadable);
            return false;
        }
        std::lock_guard hold(shared_->lock);
        if (shared_->trouble) return false;  // given up on while the open stalled
        shared_->opened = true;
        shared_->duration = source_->duration();
        shared_->tell(true);
        return true;
    }

    LoopCodec openCodec(AVStream* stream) const {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) return nullptr;
        LoopCodec c(avcodec_alloc_context3(codec));
        if (!c || avcodec_parameters_to_context(c.get(), stream->codecpar) < 0) return nullptr;
        c->pkt_timebase = stream->time_base;
        c->thread_count = 2;
        c->max_pixels = static_cast<int64_t>(LoopSource::kLargestSide) * LoopSource::kLargestSide;
        if (avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
        return c;
    }

    // A seek asked for since the last packet: the newest wins.
    void takeSeek() {
        double target = 0;
        {
            std::lock_guard hold(shared_->lock);
            generation_ = shared_->generation;
            if (!shared_->seekTo) return;
            target = *shared_->seekTo;
            shared_->seekTo.reset();
        }
        source_->allow(kReadLimit);
        const AVStream* v = source_->video();
        const auto at = static_cast<int64_t>(std::llround((target + origin_) / av_q2d(v->time_base)));
        if (av_seek_frame(source_->format(), v->index, at, AVSEEK_FLAG_BACKWARD) < 0) seekToStart();
        avcodec_flush_buffers(video_.get());
        if (sound_) avcodec_flush_buffers(sound_.get());
        seeking_ = target;
        seekBack_ = 0;
        held_.reset();
        tail_.clear();
        passOffset_ = 0;
        lastTime_ = 0;
        picturesThisPass_ = 0;
        passStartNext_ = false;
    }

    // Reads and decodes one packet; false when the thread should end.
    bool step() {
        if (broken_) return false;
        soughtAgain_ = false;
        if (gone(false)) return false;
        source_->allow(kReadLimit);
        const int r = av_read_frame(source_->format(), packet_.get());
        const long read = ++shared_->packetsRead;
        if (reading_) reading_(read);
        if (stopping()) return false;
        if (r < 0) {
            if (source_->pastDeadline()) {
                qCWarning(lcPlayer) << "reading" << path_ << "stalled";
                fail(Unplayable::unreadable);
                return false;
            }
            if (gone(true)) return false;
            return endOfPass();
        }
        const int stream = packet_->stream_index;
        if (stream == source_->video()->index) {
            if (avcodec_send_packet(video_.get(), packet_.get()) >= 0) drainPictures();
        } else if (source_->sound() && stream == source_->sound()->index) {
            decodeSound();
        }
        av_packet_unref(packet_.get());
        return !stopping();
    }

    // The file is looked at again once a second while it is read, and whenever
    // a read fails: one deleted, replaced or on a drive pulled out is no longer
    // found, rather than played on from what was read of it.
    bool gone(bool now) {
        const auto at = LoopSource::Clock::now();
        if (!now && at - lookedAt_ < kLookEvery) return false;
        lookedAt_ = at;
        if (source_->stillThere()) return false;
        qCWarning(lcPlayer) << path_ << "is no longer there";
        fail(Unplayable::unreadable);
        return true;
    }

    void drainPictures() {
        while (avcodec_receive_frame(video_.get(), picture_.get()) >= 0) {
            picture(picture_.get());
            av_frame_unref(picture_.get());
            if (stopping() || broken_) return;
        }
    }

    // The end of the stream (or of what can be read of it): the pictures still
    // in the decoder come out, and the next pass starts where this one ends.
    bool endOfPass() {
        // The last pass's tail waits for this pass's first picture; when this
        // pass gave none before its end (a movie of fewer pictures than the
        // decoder holds back) it goes now, or no picture would ever be shown.
        queueTail();
        endingPass_ = true;
        avcodec_send_packet(video_.get(), nullptr);
        drainPictures();
        if (soughtAgain_ || (seeking_ && !held_ && picturesThisPass_ == 0 && seekEarlier())) {
            endingPass_ = false;
            return true;
        }
        // A seek at (or past) the last picture shows that picture at the target.
        std::optional<double> shownLast;
        if (seeking_ && held_) {
            show(held_.get(), *seeking_, false);
            shownLast = *seeking_;
        }
        endingPass_ = false;
        seeking_.reset();
        held_.reset();
        if (picturesThisPass_ == 0) {
            qCWarning(lcPlayer) << "no picture of" << path_ << "could be decoded";
            fail(Unplayable::damaged);
            return false;
        }
        const double length = lastTime_ + interval_;
        {
            // Told: a cut file's pass is shorter than its header says.
            std::lock_guard hold(shared_->lock);
            const bool learnt = std::abs(shared_->passLength - length) > kSameTime;
            shared_->passLength = length;
            if (learnt) shared_->tell(true);
        }
        passOffset_ += length;
        // The next pass starts a picture after it, never at the same time.
        if (shownLast && passOffset_ <= *shownLast + kSameTime) passOffset_ = *shownLast + interval_;
        lastTime_ = 0;
        picturesThisPass_ = 0;
        passStartNext_ = true;
        source_->allow(kReadLimit);
        if (!seekToStart()) {
            queueTail();
            fail(Unplayable::damaged);
            return false;
        }
        avcodec_flush_buffers(video_.get());
        if (sound_) avcodec_flush_buffers(sound_.get());
        return true;
    }

    // A seek in a stream without an index (a transport stream) can land past
    // the target, after the last key picture before it: nothing decodes up to
    // the target, or nothing at all before the end. It is tried again from
    // further back, twice as far each time, down to the start.
    bool seekEarlier() {
        if (!seeking_ || seekBack_ >= *seeking_) return false;
        seekBack_ = seekBack_ > 0 ? seekBack_ * 2 : 1.0;
        const double from = std::max(*seeking_ - seekBack_, 0.0);
        source_->allow(kReadLimit);
        const AVStream* v = source_->video();
        const auto at = static_cast<int64_t>(std::llround((from + origin_) / av_q2d(v->time_base)));
        if (av_seek_frame(source_->format(), v->index, at, AVSEEK_FLAG_BACKWARD) < 0 && !seekToStart()) return false;
        avcodec_flush_buffers(video_.get());
        if (sound_) avcodec_flush_buffers(sound_.get());
        picturesThisPass_ = 0;
        lastTime_ = 0;
        soughtAgain_ = true;
        return true;
    }

    bool seekToStart() {
        const AVStream* v = source_->video();
        const int64_t start = v->start_time != AV_NOPTS_VALUE ? v->start_time : 0;
        return av_seek_frame(source_->format(), v->index, start, AVSEEK_FLAG_BACKWARD) >= 0;
    }

    void picture(AVFrame* frame) {
        if (frame->width > LoopSource::kLargestSide || frame->height > LoopSource::kLargestSide) {
            fail(Unplayable::tooLarge);
            broken_ = true;
            return;
        }
        const int64_t pts = frame->best_effort_timestamp;
        const double t = pts != AV_NOPTS_VALUE
                             ? static_cast<double>(pts) * av_q2d(source_->video()->time_base) - origin_
                             : (picturesThisPass_ > 0 ? lastTime_ + interval_ : 0.0);
        ++picturesThisPass_;
        lastTime_ = std::max(lastTime_, t);
        if (seeking_) {
            // Forward to the picture on screen at the target: the last one at or before it.
            if (t <= *seeking_ + kSameTime) {
                held_.reset(av_frame_clone(frame));
                return;
            }
            if (!held_ && seekEarlier()) return;  // landed past the target
            const double target = *seeking_;
            seeking_.reset();
            if (!held_) {
                show(frame, target, false);
                return;
            }
            show(held_.get(), target, false);
            held_.reset();
        }
        show(frame, passOffset_ + t, std::exchange(passStartNext_, false));
    }

    // The width the picture is shown at: its coded width stretched by the
    // shape of its pixels (the container's where it gives one), so a camera's
    // anamorphic 1440 × 1080 is drawn 1920 wide. Pixels no camera writes (a
    // ratio beyond 1:10 or 10:1) count as square.
    int shownWidth(const AVFrame* frame) const {
        const AVRational shape = av_guess_sample_aspect_ratio(source_->format(), source_->video(),
                                                              const_cast<AVFrame*>(frame));
        if (shape.num <= 0 || shape.den <= 0) return frame->width;
        const double stretch = av_q2d(shape);
        if (!(stretch >= 0.1 && stretch <= 10)) return frame->width;
        return std::max(1, static_cast<int>(std::lround(frame->width * stretch)));
    }

    // The size the decoded picture is scaled to, before it is turned upright.
    QSize drawnSize(const AVFrame* frame) {
        QSize size;
        {
            std::lock_guard hold(shared_->lock);
            size = shared_->target;
        }
        if (size.isEmpty()) size = QSize(shownWidth(frame), frame->height);
        // (The size asked for is the upright picture's; the movie's own is the recorded one's.)
        else if (sideways()) size.transpose();
        const int longest = std::max(size.width(), size.height());
        if (longest > LoopShared::kLongest) {
            const double shrink = double(LoopShared::kLongest) / longest;
            const auto side = [shrink](int length) { return std::max(1, static_cast<int>(std::lround(length * shrink))); };
            size = QSize(side(size.width()), side(size.height()));
        }
        return size;
    }

    bool sideways() const { return turn_ == 90 || turn_ == 270; }

    // A picture to queue, scaled to the size it is drawn at. At the end of a
    // pass the decoder's last pictures, scaled already, wait until the next
    // pass's first is decoded, so the seek back to the start is done while
    // they and the queue still have pictures to show.
    void show(const AVFrame* frame, double due, bool passStart) {
        QImage image = scaled(frame);
        if (image.isNull()) return;
        if (endingPass_) {
            tail_.push_back(LoopFrame{std::move(image), due, generation_, passStart});
            return;
        }
        queueTail();
        queue(LoopFrame{std::move(image), due, generation_, passStart});
    }

    void queueTail() {
        for (LoopFrame& picture : tail_) queue(std::move(picture));
        tail_.clear();
    }

    QImage scaled(const AVFrame* frame) {
        const QSize size = drawnSize(frame);
        QImage image(size, QImage::Format_RGB32);
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                           static_cast<AVPixelFormat>(frame->format), size.width(),
                                           size.height(), AV_PIX_FMT_RGB32, SWS_AREA, nullptr, nullptr,
                                           nullptr));
        if (!scaler_ || image.isNull()) {
            fail(Unplayable::damaged);
            broken_ = true;
            return {};
        }
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
        // Upright, as the track says it is shown.
        if (turn_ != 0) image = image.transformed(QTransform().rotate(turn_));
        if (mirrored_) image = image.mirrored(true, false);
        return image;
    }

    void queue(LoopFrame picture) {
        std::unique_lock hold(shared_->lock);
        shared_->wake.wait(hold, [&] {
            return shared_->stop || shared_->generation != generation_ || shared_->queue.size() < shared_->room();
        });
        if (shared_->stop || shared_->generation != generation_) return;  // a newer seek drops it
        shared_->queue.push_back(std::move(picture));
        shared_->mostQueued = std::max(shared_->mostQueued, shared_->queue.size());
        ++shared_->framesMade;
        shared_->tell(false);
        if (std::exchange(shared_->wanting, false) && shared_->pictureNews) shared_->pictureNews();
    }

    // Sound is decoded only while someone listens.
    void decodeSound() {
        std::shared_ptr<SoundRing> ring;
        {
            std::lock_guard hold(shared_->lock);
            ring = shared_->sound;
        }
        if (!ring) {
            ring_.reset();
            return;
        }
        if (!sound_) sound_ = openCodec(source_->sound());
        if (!sound_) return;
        if (ring != ring_) {
            resampler_.reset();
            soundInput_.forget();  // made afresh for the new device
        }
        ring_ = ring;
        if (avcodec_send_packet(sound_.get(), packet_.get()) < 0) return;
        while (avcodec_receive_frame(sound_.get(), picture_.get()) >= 0) {
            // A stream may change its channels, rate or sample format part way:
            // the resampler reads the frame as it was made for.
            if (!soundInput_.sameAs(*picture_)) makeResampler(*ring_, *picture_);
            soundFrame(picture_.get());
            av_frame_unref(picture_.get());
        }
    }

    void makeResampler(const SoundRing& ring, const AVFrame& frame) {
        const bool copied = soundInput_.take(frame);
        AVChannelLayout out{};
        av_channel_layout_default(&out, ring.channels());
        SwrContext* raw = nullptr;
        const bool made = copied &&
                          swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, ring.rate(), soundInput_.layout(),
                                              soundInput_.format(), soundInput_.rate(), 0, nullptr) >= 0 &&
                          swr_init(raw) >= 0;
        av_channel_layout_uninit(&out);
        resampler_.reset(raw);
        if (!made) {
            resampler_.reset();
            qCWarning(lcPlayer) << "the sound of" << path_ << "cannot be converted for the device";
        }
    }

    void soundFrame(const AVFrame* frame) {
        if (seeking_ || !resampler_) return;
        const int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return;
        const double t = passOffset_ + static_cast<double>(pts) * av_q2d(source_->sound()->time_base) - origin_;
        const int most = swr_get_out_samples(resampler_.get(), frame->nb_samples);
        if (most <= 0) return;
        QByteArray out(static_cast<qsizetype>(most) * ring_->channels() * 2, Qt::Uninitialized);
        auto* into = reinterpret_cast<uint8_t*>(out.data());
        const int made = swr_convert(resampler_.get(), &into, most, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        if (made > 0) ring_->push(out.constData(), static_cast<qsizetype>(made) * ring_->channels() * 2, t);
    }

    const QString path_;
    const std::chrono::milliseconds openLimit_;
    std::shared_ptr<LoopShared> shared_;
    std::function<void(long)> reading_;
    std::unique_ptr<LoopSource> source_;
    LoopCodec video_;
    LoopCodec sound_;
    std::unique_ptr<AVPacket, LoopPacketFree> packet_;
    LoopPicture picture_;
    LoopPicture held_;
    std::unique_ptr<SwsContext, LoopScalerFree> scaler_;
    std::unique_ptr<SwrContext, LoopResamplerFree> resampler_;
    std::shared_ptr<SoundRing> ring_;
    SoundInput soundInput_;
    long generation_ = 0;
    double origin_ = 0;
    int turn_ = 0;  // clockwise degrees that show the pictures upright
    bool mirrored_ = false;  // then mirrored left to right
    double interval_ = 1.0 / 25;
    double passOffset_ = 0;
    double lastTime_ = 0;
    long picturesThisPass_ = 0;
    bool passStartNext_ = false;
    bool broken_ = false;
    bool endingPass_ = false;
    std::vector<LoopFrame> tail_;
    std::optional<double> seeking_;
    double seekBack_ = 0;       // how far before the target the seek was tried again
    bool soughtAgain_ = false;  // since the last packet read
    LoopSource::Clock::time_point lookedAt_{};
};

}  // namespace

void runLoopDecoder(const QString& path, std::chrono::milliseconds openLimit, std::shared_ptr<LoopShared> shared,
                    std::function<void(long)> reading) {
    LoopDecoding(path, openLimit, std::move(shared)).run(std::move(reading));
}

}  // namespace wendle
