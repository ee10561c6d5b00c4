/*
 * Builds each test file from scratch with no encoder at work: the JPEG is laid down byte by byte
 * and gets its tags from Exiv2 afterwards, while the movie and the sound go through libavformat's
 * muxers with filler as their packets. Headers and metadata are therefore real, but the frames
 * hold no picture. Each writer makes the parent folders first and reports failure as false, which
 * may leave a partial file behind.
 */
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace MediaFixtures {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool writeJpeg(const QString& path, int width, int height, const std::map<std::string, std::string>& exif) {
    QByteArray jpeg;
    // JPEG numbers are big-endian: 320 goes out as 0x01 0x40. Only the low 16 bits are kept, so
    // sizes above 65535 wrap.
    auto u16 = [&](int v) { jpeg.append(char((v >> 8) & 0xff)).append(char(v & 0xff)); };
    jpeg.append("\xff\xd8", 2);                                     // start of image
    // The length 11 counts its own two bytes: 2 + precision 1 + height 2 + width 2 + component
    // count 1 + one component's 3. Height comes before width.
    jpeg.append("\xff\xc0", 2); u16(11); jpeg.append(char(8));      // baseline frame header
    u16(height); u16(width); jpeg.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    jpeg.append("\xff\xda", 2); u16(8);                             // start of scan
    jpeg.append(char(1)).append(char(1)).append(char(0)).append(char(0)).append(char(63)).append(char(0));
    jpeg.append(QByteArray(16, '\0'));
    jpeg.append("\xff\xd9", 2);                                     // end of image
    if (!writeFile(path, jpeg)) return false;
    if (exif.empty()) return true;
    try {
        // Exiv2 edits the file in place, so it must already be complete on disk. Its errors arrive
        // as exceptions, and the untagged JPEG then stays.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifData data;
        // The text is parsed into the tag's default type, so digits given for a numeric tag are
        // stored as a number.
        for (const auto& [key, value] : exif) data[key] = value;
        image->setExifData(data);
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool writeMovie(const QString& path, int width, int height, int frames,
                const std::map<std::string, std::string>& metadata, int frameBytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, nullptr, file.constData()) < 0) return false;
    bool ok = false;
    AVDictionary* options = nullptr;
    if (AVStream* st = avformat_new_stream(out, nullptr)) {
        st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        st->codecpar->codec_id = AV_CODEC_ID_MJPEG;
        st->codecpar->width = width;
        st->codecpar->height = height;
        st->time_base = AVRational{1, 25};
        for (const auto& [key, value] : metadata) av_dict_set(&out->metadata, key.c_str(), value.c_str(), 0);
        // Without this flag the muxer drops keys it has no field for, such as "model".
        av_dict_set(&options, "movflags", "use_metadata_tags", 0);
        if (avio_open(&out->pb, file.constData(), AVIO_FLAG_WRITE) >= 0 &&
            avformat_write_header(out, &options) >= 0) {
            ok = true;
            for (int i = 0; i < frames && ok; ++i) {
                AVPacket* pkt = av_packet_alloc();
                ok = pkt && av_new_packet(pkt, frameBytes) == 0;
                if (ok) {
                    memset(pkt->data, i & 0xff, size_t(frameBytes));
                    pkt->pts = pkt->dts = i;
                    pkt->duration = 1;
                    pkt->flags |= AV_PKT_FLAG_KEY;
                    pkt->stream_index = st->index;
                    // Writing the header may change the stream's time base. If it became 1/12800,
                    // frame 2 would move from 2 to 1024.
                    av_packet_rescale_ts(pkt, AVRational{1, 25}, st->time_base);
                    ok = av_interleaved_write_frame(out, pkt) >= 0;
                }
                av_packet_free(&pkt);
            }
            // The trailer holds the index of an MP4, and is written even after a failed frame; `&&
            // ok` keeps that failure.
            ok = av_write_trailer(out) >= 0 && ok;
        }
    }
    av_dict_free(&options);
    // Freeing the context does not close the file, so this comes first.
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

bool writeWav(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "wav", file.constData()) < 0) return false;
    bool ok = false;
    if (AVStream* st = avformat_new_stream(out, nullptr)) {
        st->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        st->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
        st->codecpar->sample_rate = 8000;
        av_channel_layout_default(&st->codecpar->ch_layout, 1);
        st->codecpar->bits_per_coded_sample = 16;
        st->codecpar->block_align = 2;
        st->time_base = AVRational{1, 8000};
        if (avio_open(&out->pb, file.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0) {
            AVPacket* pkt = av_packet_alloc();
            // One second in one packet: 8000 samples of 2 bytes.
            ok = pkt && av_new_packet(pkt, 16000) == 0;
            if (ok) {
                memset(pkt->data, 0, 16000);
                pkt->pts = pkt->dts = 0;
                pkt->duration = 8000;
                pkt->stream_index = st->index;
                ok = av_interleaved_write_frame(out, pkt) >= 0;
            }
            av_packet_free(&pkt);
            ok = av_write_trailer(out) >= 0 && ok;
        }
    }
    if (out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

}  // namespace MediaFixtures

#pragma GCC diagnostic pop
