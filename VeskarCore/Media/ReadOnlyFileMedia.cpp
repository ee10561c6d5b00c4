#include "VeskarCore/Media/ReadOnlyFileMedia.h"

#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Media/MediaLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/Metadata.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

// The picture library's headers still use std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>


extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace ReadOnlyFile {

namespace {

void setUpLibrariesOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
#ifdef EXV_ENABLE_BMFF
        Exiv2::enableBMFF(true);  // HEIC, AVIF and CR3
#endif
        av_log_set_level(AV_LOG_QUIET);
    });
}

bool isSpaceOrControl(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

QString trimSpaceAndControl(const QString& s) {
    qsizetype start = 0, end = s.size();
    while (start < end && isSpaceOrControl(s[start])) ++start;
    while (end > start && isSpaceOrControl(s[end - 1])) --end;
    return s.mid(start, end - start);
}

// The tag's text when it is stored as text.
std::optional<QString> exifText(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end() || it->typeId() != Exiv2::asciiString) return std::nullopt;
        return QString::fromStdString(it->toString());
    } catch (const std::exception&) {
        Log::missed(mediaLog(), QStringLiteral("reading the picture tag ") + QLatin1String(key));
        return std::nullopt;
    }
}

int exifWhole(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end() || it->count() == 0) return 0;
        const long v = it->toLong();
        return v > 0 && v <= INT_MAX ? static_cast<int>(v) : 0;
    } catch (const std::exception&) {
        Log::missed(mediaLog(), QStringLiteral("reading the picture tag ") + QLatin1String(key));
        return 0;
    }
}

// One card file opened through the read-only reader (so the open-file register
// and the read log see it), read at a position of our own, so the demuxer and
// the picture library can seek freely.
class Positional {
public:
    static std::optional<Positional> open(const QString& path) {
        try {
            auto reader = std::make_unique<Reader>(path);
            struct stat st {};
            if (::fstat(reader->fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
            return Positional(std::move(reader), st.st_size);
        } catch (const ReadError&) {
            Log::missed(mediaLog(), QStringLiteral("opening ") + path + QStringLiteral(" for its facts"));
            return std::nullopt;
        }
    }

    int fd() const { return reader_->fd(); }
    int64_t size() const { return size_; }
    int64_t position() const { return position_; }

    // Bytes read (0 at the end), or -1 on a failure (a volume being let go included).
    int64_t read(void* buffer, int64_t count) {
        if (count <= 0 || position_ >= size_) return 0;
        try {
            const int64_t n = reader_->read(buffer, count, position_);
            position_ += n;
            return n;
        } catch (const ReadError&) {
            Log::missed(mediaLog(), QStringLiteral("reading a file for its facts"));
            return -1;
        }
    }

    // The new position, or a negative number when it would lie before the start.
    int64_t seek(int64_t offset, int whence) {
        int64_t base = 0;
        if (whence == SEEK_CUR) base = position_;
        else if (whence == SEEK_END) base = size_;
        else if (whence != SEEK_SET) return -1;
        if (offset < 0 && base + offset < 0) return -1;
        position_ = base + offset;
        return position_;
    }

private:
    Positional(std::unique_ptr<Reader> reader, int64_t size) : reader_(std::move(reader)), size_(size) {}
    std::unique_ptr<Reader> reader_;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

// The picture library's input, reading through a Positional: never writes.
class PictureIo : public Exiv2::BasicIo {
public:
    explicit PictureIo(const QString& path) : path_(path) {
        if (auto s = Positional::open(path_)) source_ = std::make_unique<Positional>(std::move(*s));
    }
    ~PictureIo() override {
        munmap();
    }

    // The library opens and closes its input several times while it reads; the
    // file itself is opened once and kept until the end, so it counts as one open.
    int open() override {
        if (!source_) return 1;
        source_->seek(0, SEEK_SET);
        open_ = true;
        eof_ = false;
        return 0;
    }
    int close() override {
        munmap();
        open_ = false;
        return 0;
    }
    long write(const Exiv2::byte*, long) override { return 0; }
    long write(Exiv2::BasicIo&) override { return 0; }
    int putb(Exiv2::byte) override { return EOF; }
    Exiv2::DataBuf read(long count) override {
        Exiv2::DataBuf buf(count > 0 ? count : 0);
        const long n = read(buf.pData_, count);
        if (n < 0) throw Exiv2::Error(Exiv2::kerInputDataReadFailed);
        buf.size_ = n;
        return buf;
    }
    long read(Exiv2::byte* buffer, long count) override {
        if (!open_ || count <= 0) return 0;
        long total = 0;
        while (total < count) {
            const int64_t n = source_->read(buffer + total, count - total);
            if (n < 0) {
                error_ = 1;
                break;
            }
            if (n == 0) {
                eof_ = true;
                break;
            }
            total += static_cast<long>(n);
        }
        return total;
    }
    int getb() override {
        Exiv2::byte b = 0;
        return read(&b, 1) == 1 ? b : EOF;
    }
    void transfer(Exiv2::BasicIo&) override { throw Exiv2::Error(Exiv2::kerErrorMessage, "read-only"); }
    int seek(long offset, Position pos) override {
        if (!open_) return 1;
        const int whence = pos == beg ? SEEK_SET : pos == cur ? SEEK_CUR : SEEK_END;
        if (source_->seek(offset, whence) < 0 || source_->position() > source_->size()) return 1;
        eof_ = false;
        return 0;
    }
    Exiv2::byte* mmap(bool isWriteable) override {
        if (isWriteable || !open_) throw Exiv2::Error(Exiv2::kerCallFailed, path_.toStdString(), "mmap", "read-only");
        if (mapped_) return mapped_;
        if (source_->size() == 0) return nullptr;
        void* p = ::mmap(nullptr, static_cast<size_t>(source_->size()), PROT_READ, MAP_PRIVATE, source_->fd(), 0);
        if (p == MAP_FAILED) throw Exiv2::Error(Exiv2::kerCallFailed, path_.toStdString(), std::strerror(errno), "mmap");
        mapped_ = static_cast<Exiv2::byte*>(p);
        mappedSize_ = static_cast<size_t>(source_->size());
        return mapped_;
    }
    int munmap() override {
        if (mapped_) ::munmap(mapped_, mappedSize_);
        mapped_ = nullptr;
        mappedSize_ = 0;
        return 0;
    }
    long tell() const override { return open_ ? static_cast<long>(source_->position()) : 0; }
    size_t size() const override {
        return source_ ? static_cast<size_t>(source_->size()) : 0;
    }
    bool isopen() const override { return open_; }
    int error() const override { return error_; }
    bool eof() const override { return eof_; }
    std::string path() const override { return path_.toStdString(); }
#ifdef EXV_UNICODE_PATH
    std::wstring wpath() const override { return path_.toStdWString(); }
#endif

private:
    QString path_;
    std::unique_ptr<Positional> source_;
    Exiv2::byte* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    int error_ = 0;
    bool eof_ = false;
    bool open_ = false;
};

// Maker-specific serial numbers, tried when the standard body serial is missing.
constexpr const char* kAuxiliarySerials[] = {"Exif.Image.CameraSerialNumber", "Exif.Nikon3.SerialNumber",
                                             "Exif.Fujifilm.SerialNumber", "Exif.Olympus.SerialNumber",
                                             "Exif.OlympusEq.SerialNumber", "Exif.Pentax.SerialNumber",
                                             "Exif.Sony1.SerialNumber", "Exif.Sony2.SerialNumber"};

}  // namespace

std::optional<ImageInfo> imageInfo(const QString& path) {
    setUpLibrariesOnce();
    try {
        Exiv2::BasicIo::AutoPtr io(new PictureIo(path));
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (image.get() == nullptr) return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();

        ImageInfo info;
        info.width = image->pixelWidth() > 0 ? image->pixelWidth() : exifWhole(exif, "Exif.Photo.PixelXDimension");
        info.height = image->pixelHeight() > 0 ? image->pixelHeight() : exifWhole(exif, "Exif.Photo.PixelYDimension");
        if (info.width <= 0) return std::nullopt;  // not a picture the reader understands
        if (info.height < 0) info.height = 0;

        std::optional<QString> dateText = exifText(exif, "Exif.Photo.DateTimeOriginal");
        if (!dateText) dateText = exifText(exif, "Exif.Image.DateTime");
        if (dateText) info.dateOriginal = Metadata::parseExifDate(*dateText);

        if (auto make = exifText(exif, "Exif.Image.Make")) info.make = Text::trimmed(*make);
        if (auto model = exifText(exif, "Exif.Image.Model")) info.model = Text::trimmed(*model);

        std::optional<QString> serial = exifText(exif, "Exif.Photo.BodySerialNumber");
        for (const char* key : kAuxiliarySerials) {
            if (serial) break;
            serial = exifText(exif, key);
        }
        if (serial) {
            const QString trimmed = Text::trimmed(*serial);
            if (!trimmed.isEmpty()) info.serial = trimmed;
        }
        return info;
    } catch (const std::exception&) {
        Log::missed(mediaLog(), QStringLiteral("reading the picture facts of ") + path);
        return std::nullopt;
    }
}

namespace {

int readPacket(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<Positional*>(opaque);
    const int64_t n = source->read(buffer, size);
    if (n < 0) return AVERROR(EIO);
    if (n == 0) return AVERROR_EOF;
    return static_cast<int>(n);
}

int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<Positional*>(opaque);
    if (whence & AVSEEK_SIZE) return source->size();
    return source->seek(offset, whence & ~AVSEEK_FORCE);
}

struct Demuxer {
    Positional source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    explicit Demuxer(Positional s) : source(std::move(s)) {}
    ~Demuxer() {
        if (format) avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool open() {
        constexpr int kBufferSize = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        if (!buffer) return false;
        io = avio_alloc_context(buffer, kBufferSize, 0, &source, &readPacket, nullptr, &seekTo);
        if (!io) {
            av_free(buffer);
            return false;
        }
        format = avformat_alloc_context();
        if (!format) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
            format = nullptr;  // freed by the failed open
            return false;
        }
        return true;
    }

    const AVStream* firstVideo() const {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* s = format->streams[i];
            if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
                return s;
            }
        }
        return nullptr;
    }
};

double durationOf(const AVFormatContext* format, const AVStream* video) {
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
        return static_cast<double>(video->duration) * av_q2d(video->time_base);
    }
    return 0;
}

std::optional<QString> tag(const AVDictionary* dict, const char* key) {
    const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0);
    if (!e || !e->value) return std::nullopt;
    return QString::fromUtf8(e->value);
}

}  // namespace

std::optional<VideoInfo> videoInfo(const QString& path) {
    setUpLibrariesOnce();
    auto source = Positional::open(path);
    if (!source) return std::nullopt;
    Demuxer demuxer(std::move(*source));
    if (!demuxer.open()) return std::nullopt;

    const AVStream* video = demuxer.firstVideo();
    if (!video || video->codecpar->width == 0 || durationOf(demuxer.format, video) == 0) {
        // Containers without a full header (transport streams, some MXF) need a look at the packets.
        if (avformat_find_stream_info(demuxer.format, nullptr) < 0 && !video) return std::nullopt;
        video = demuxer.firstVideo();
    }
    if (!video) return std::nullopt;

    VideoInfo info;
    info.width = std::abs(video->codecpar->width);
    info.height = std::abs(video->codecpar->height);
    info.duration = durationOf(demuxer.format, video);

    std::optional<QString> created = tag(demuxer.format->metadata, "creation_time");
    if (!created) created = tag(video->metadata, "creation_time");
    if (created) info.creationDate = Metadata::parseInternetDate(*created);

    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(demuxer.format->metadata, "", e, AV_DICT_IGNORE_SUFFIX))) {
        const QByteArray key(e->key);
        const bool isModel = key == "com.apple.quicktime.model" || key == "model";
        const bool isMake = key == "com.apple.quicktime.make" || key == "make";
        if (!isModel && !isMake) continue;
        const QString value = trimSpaceAndControl(QString::fromUtf8(e->value));
        if (value.isEmpty()) continue;
        if (isModel && !info.model) info.model = value;
        if (isMake && !info.make) info.make = value;
    }
    return info;
}

}  // namespace ReadOnlyFile

#pragma GCC diagnostic pop
