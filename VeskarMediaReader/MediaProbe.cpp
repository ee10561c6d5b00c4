#include "VeskarMediaReader/MediaProbe.h"

#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarMediaReader/MovieSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

// The picture library's headers still use std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace MediaProbe {

namespace {

// Picture formats exiv2 is meant for; its movie readers and anything else it
// may know are never asked.
bool isPictureFormat(int type) {
    namespace T = Exiv2::ImageType;
    switch (type) {
    case T::jpeg: case T::crw: case T::tiff: case T::mrw: case T::png: case T::cr2: case T::raf:
    case T::orf: case T::gif: case T::psd: case T::tga: case T::bmp: case T::jp2: case T::rw2:
    case T::pgf: case T::bmff: case T::webp:
        return true;
    default:
        return false;
    }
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

// A text of a fact, when it is no longer than any camera writes: a longer
// one is left out (MediaReading::longestText).
std::optional<QString> fitting(std::optional<QString> text) {
    if (text && text->size() > MediaReading::longestText) return std::nullopt;
    return text;
}

Exiv2::ExifData::const_iterator findTag(const Exiv2::ExifData& exif, const char* key) {
    try {
        return exif.findKey(Exiv2::ExifKey(key));
    } catch (const std::exception&) {
        return exif.end();
    }
}

// The tag's text when it is stored as text.
std::optional<QString> exifText(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto it = findTag(exif, key);
        if (it == exif.end() || it->typeId() != Exiv2::asciiString) return std::nullopt;
        return QString::fromStdString(it->toString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A serial number as text: text as stored, a number (Canon's) in decimal, bytes
// (Panasonic's) up to the first zero byte when they are printable.
std::optional<QString> serialText(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto it = findTag(exif, key);
        if (it == exif.end() || it->count() == 0) return std::nullopt;
        switch (it->typeId()) {
        case Exiv2::asciiString:
            return QString::fromStdString(it->toString());
        case Exiv2::unsignedByte: case Exiv2::unsignedShort: case Exiv2::unsignedLong:
        case Exiv2::signedShort: case Exiv2::signedLong: {
            const long v = it->toLong(0);
            if (v < 0) return std::nullopt;
            return QString::number(v);
        }
        case Exiv2::undefined: {
            std::string bytes(static_cast<size_t>(it->size()), '\0');
            it->copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::invalidByteOrder);
            bytes.resize(std::strlen(bytes.c_str()));
            for (const char c : bytes) {
                if (c < 0x20 || c > 0x7e) return std::nullopt;
            }
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        default:
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Where a body's serial number may stand, in order: the standard tags, then
// what the library reads from each maker's notes.
constexpr const char* kSerialTags[] = {
    "Exif.Photo.BodySerialNumber",    "Exif.Image.CameraSerialNumber",      "Exif.Canon.SerialNumber",
    "Exif.Nikon3.SerialNumber",       "Exif.Nikon3.SerialNO",               "Exif.Fujifilm.SerialNumber",
    "Exif.Panasonic.InternalSerialNumber", "Exif.OlympusEq.SerialNumber",  "Exif.Pentax.SerialNumber"};


// The picture library's input, reading through a Positional: never writes.
class PictureIo : public Exiv2::BasicIo {
public:
    explicit PictureIo(const QString& path) : path_(path), source_(Positional::open(path)) {}
    ~PictureIo() override { munmap(); }

    bool usable() const { return source_ != nullptr; }
    // The file as it was opened; none when it could not be.
    std::optional<PictureLine::Seen> seen() const { return source_ ? PictureLine::seenOf(source_->fd()) : std::nullopt; }

    // The library opens and closes its input several times while it reads; the
    // file itself is opened once and kept until the end.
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
    size_t size() const override { return source_ ? static_cast<size_t>(source_->size()) : 0; }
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

}  // namespace

void setUp() {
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

std::optional<MediaReading::PictureFacts> picture(const QString& path) {
    setUp();
    try {
        auto* input = new PictureIo(path);
        Exiv2::BasicIo::AutoPtr io(input);
        if (!input->usable()) return std::nullopt;
        // The type is told by the contents; only picture formats go further.
        if (!isPictureFormat(Exiv2::ImageFactory::getType(*io))) return std::nullopt;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (image.get() == nullptr) return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();

        MediaReading::PictureFacts facts;
        // The image's own size (a JPEG's frame header, a raw file's own record): the EXIF
        // dimension tags are only what some program wrote beside it, and are never taken.
        facts.width = std::max(image->pixelWidth(), 0);
        facts.height = std::max(image->pixelHeight(), 0);
        if (facts.width <= 0) return std::nullopt;  // no picture of its own that the reader understands

        facts.date = fitting(exifText(exif, "Exif.Photo.DateTimeOriginal"));
        if (!facts.date) facts.date = fitting(exifText(exif, "Exif.Image.DateTime"));
        if (auto make = exifText(exif, "Exif.Image.Make")) facts.make = fitting(Text::trimmed(*make));
        if (auto model = exifText(exif, "Exif.Image.Model")) facts.model = fitting(Text::trimmed(*model));

        // The first serial present is the one: a blank one is no serial, and
        // the later tags are not tried then.
        for (const char* key : kSerialTags) {
            if (const auto serial = serialText(exif, key)) {
                const QString trimmed = Text::trimmed(*serial);
                if (!trimmed.isEmpty()) facts.serial = fitting(trimmed);
                break;
            }
        }
        return facts;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<PreviewLine::Answer> preview(const PreviewLine::Request& request) {
    setUp();
    // Both libraries read the raw the program opened: never a file swapped
    // under its name since, nor a FIFO put there. The raw decoder reads it
    // through this descriptor of it.
    const SafeFiles::Fd raw = PictureLine::openedIfSeen(request.path, request.seen);
    if (!raw.ok()) return std::nullopt;
    try {
        auto* input = new PictureIo(request.path);
        Exiv2::BasicIo::AutoPtr io(input);
        if (input->seen() != request.seen) return std::nullopt;
        if (!isPictureFormat(Exiv2::ImageFactory::getType(*io))) return std::nullopt;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (image.get() == nullptr) return std::nullopt;
        image->readMetadata();
        int orientation = 1;
        if (const auto it = findTag(image->exifData(), "Exif.Image.Orientation"); it != image->exifData().end()) {
            const long value = it->toLong(0);
            if (value >= 1 && value <= 8) orientation = static_cast<int>(value);
        }
        // The largest JPEG preview, when it is long enough.
        Exiv2::PreviewManager previews(*image);
        std::optional<Exiv2::PreviewProperties> best;
        for (const Exiv2::PreviewProperties& p : previews.getPreviewProperties()) {
            if (p.mimeType_ != "image/jpeg") continue;
            if (!best || std::max(p.width_, p.height_) > std::max(best->width_, best->height_)) best = p;
        }
        if (best && static_cast<int>(std::max(best->width_, best->height_)) >= request.least) {
            const Exiv2::PreviewImage picture = previews.getPreviewImage(*best);
            if (picture.size() > 0)
                return PreviewLine::Answer{QByteArray(reinterpret_cast<const char*>(picture.pData()),
                                                      static_cast<qsizetype>(picture.size())),
                                           orientation, false};
        }
    } catch (const std::exception&) {
        // No preview to be had through the picture library: the raw data may still decode.
    }
    QByteArray whole = rawDecoded(QStringLiteral("/proc/self/fd/%1").arg(raw.get()), request.side);
    if (whole.isEmpty()) return std::nullopt;
    return PreviewLine::Answer{std::move(whole), 1, true};
}

namespace {

std::optional<QString> tag(const AVDictionary* dict, const char* key) {
    const AVDictionaryEntry* e = av_dict_get(dict, key, nullptr, 0);
    if (!e || !e->value) return std::nullopt;
    return QString::fromUtf8(e->value);
}

}  // namespace

std::optional<MediaReading::MovieFacts> movie(const QString& path, double timeLimitSeconds) {
    setUp();
    const std::optional<OpenedMovie> opened = openMovie(path, timeLimitSeconds);
    if (!opened) return std::nullopt;
    Demuxer& demuxer = *opened->demuxer;
    const AVStream* video = opened->video;

    MediaReading::MovieFacts facts;
    facts.width = std::abs(video->codecpar->width);
    facts.height = std::abs(video->codecpar->height);
    facts.duration = durationOf(demuxer.format, video);
    // A time base the file makes up may give no length at all.
    if (!std::isfinite(facts.duration) || facts.duration < 0) facts.duration = 0;

    facts.created = fitting(tag(demuxer.format->metadata, "creation_time"));
    if (!facts.created) facts.created = fitting(tag(video->metadata, "creation_time"));

    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(demuxer.format->metadata, "", e, AV_DICT_IGNORE_SUFFIX))) {
        const QByteArray key(e->key);
        const bool isModel = key == "com.apple.quicktime.model" || key == "model";
        const bool isMake = key == "com.apple.quicktime.make" || key == "make";
        if (!isModel && !isMake) continue;
        const QString value = trimSpaceAndControl(QString::fromUtf8(e->value));
        if (value.isEmpty() || value.size() > MediaReading::longestText) continue;
        if (isModel && !facts.model) facts.model = value;
        if (isMake && !facts.make) facts.make = value;
    }
    return facts;
}

}  // namespace MediaProbe

#pragma GCC diagnostic pop
