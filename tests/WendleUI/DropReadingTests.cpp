#include "Support/BareGifs.h"
#include "WendleModel/OfferedPicture.h"
#include "WendleUI/Canvas/DropReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace wendle;

// What a drop offers, as the drop reader hands it to the board.
TEST(DropReading, OneTableOfRealOffers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QUrl> files;
    for (const char* name : {"b.jpg", "a.mov", "c.pdf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
        files << QUrl::fromLocalFile(f.fileName());
    }
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QUuid picture = QUuid::createUuid();

    struct Case {
        const char* what;
        std::function<void(QMimeData&)> offer;
        QList<QUrl> urls;
        std::optional<QUuid> picture;
        std::optional<QString> tool;
        int images;
    };
    const std::vector<Case> cases = {
        {"three local files offered twice: three, in order",
         [&](QMimeData& d) {
             QList<QUrl> twice = files;
             twice << QUrl::fromLocalFile(dir.filePath(QStringLiteral("x/../b.jpg"))) << files[1] << files[2];
             d.setUrls(twice);
         },
         files, std::nullopt, std::nullopt, 0},
        {"a web link: no files",
         [](QMimeData& d) { d.setUrls({QUrl(QStringLiteral("https://example.com/still.jpg"))}); }, {}, std::nullopt,
         std::nullopt, 0},
        {"a picture's payload with a malformed id: nothing",
         [](QMimeData& d) { d.setText(QStringLiteral("veskar-wendle-item:1234-not-an-id")); }, {}, std::nullopt,
         std::nullopt, 0},
        {"a picture's payload in braces: nothing",
         [&](QMimeData& d) { d.setText(DropReader::kPicturePrefix + picture.toString()); }, {}, std::nullopt,
         std::nullopt, 0},
        {"a picture's payload",
         [&](QMimeData& d) { d.setText(DropReader::kPicturePrefix + picture.toString(QUuid::WithoutBraces)); }, {},
         picture, std::nullopt, 0},
        {"an image without a file: its bytes", [&](QMimeData& d) { d.setImageData(red); }, {}, std::nullopt,
         std::nullopt, 1},
        {"a preset from the add bar: the tool",
         [](QMimeData& d) { d.setText(QStringLiteral("veskar-wendle-tool:preset:moodboard")); }, {}, std::nullopt,
         QStringLiteral("preset:moodboard"), 0},
        {"other text: nothing", [](QMimeData& d) { d.setText(QStringLiteral("Shoot at dawn")); }, {}, std::nullopt,
         std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        c.offer(data);
        const DroppedItems read = DropReader::readDroppedFiles(data);
        EXPECT_EQ(read.urls, c.urls);
        EXPECT_EQ(read.picture, c.picture);
        EXPECT_EQ(read.tool, c.tool);
        ASSERT_EQ(read.images.size(), c.images);
        if (c.images) {
            const QImage back = QImage::fromData(read.images.front());
            EXPECT_EQ(back.size(), red.size());
            EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
        }
    }
}

// A picture offered as its own PNG or JPEG bytes is handed on as those bytes,
// with the turn its camera wrote in them, not decoded and written again as a
// PNG without it on the GUI thread.
TEST(DropReading, APictureOfferedAsItsBytesKeepsThem) {
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, "jpeg");
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(writer.write(wide));
    }
    QMimeData data;
    data.setData(QStringLiteral("image/jpeg"), jpeg);
    data.setImageData(QImage::fromData(jpeg));  // what the platform decodes for us, unturned
    const DroppedItems read = DropReader::readDroppedFiles(data);
    ASSERT_EQ(read.images.size(), 1);
    EXPECT_EQ(read.images.front(), jpeg);
    QBuffer bytes;
    bytes.setData(read.images.front());
    QImageReader reader(&bytes);
    reader.setAutoTransform(true);
    EXPECT_EQ(reader.read().size(), QSize(20, 40));
}

namespace {

// Another program's offer as the platform hands it over: asked for the
// picture (imageData), it decodes whatever bytes were offered, whatever their
// kind, as the platform's own data does. Counts each decoding asked of it.
class PlatformOffer : public QMimeData {
    Q_OBJECT
public:
    PlatformOffer(QString type, QByteArray bytes) : type_(std::move(type)), bytes_(std::move(bytes)) {}
    bool hasFormat(const QString& type) const override { return type == type_ || type == kImage; }
    QStringList formats() const override { return {kImage, type_}; }
    int decoded() const { return decoded_; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == kImage) {
            ++decoded_;
            return QImage::fromData(bytes_);
        }
        return type == type_ ? QVariant(bytes_) : QVariant();
    }

private:
    static inline const QString kImage = QStringLiteral("application/x-qt-image");
    QString type_;
    QByteArray bytes_;
    mutable int decoded_ = 0;
};

QByteArray encoded(const char* format) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

}  // namespace

// Another program's picture on the clipboard or in a drop is handed on as its
// bytes, of a kind the intake takes in, for the media reader to decode; any
// other kind (a drawing, which may draw in files of this computer, or a kind
// only a format package reads) is refused unread, never decoded here on the
// GUI thread.
TEST(DropReading, AnotherProgramsPictureIsNeverDecodedHere) {
    const QByteArray drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                               R"(<rect width="8" height="8" fill="red"/></svg>)";
    ASSERT_FALSE(QImage::fromData(drawing).isNull()) << "a drawing reader is installed, as on a desktop";
    struct Case {
        const char* type;
        QByteArray bytes;
        bool taken;
    };
    for (const Case& c : {Case{"image/png", encoded("png"), true}, Case{"image/gif", BareGifs::gif({6, 4}, {6, 4}), true},
                          Case{"image/bmp", encoded("bmp"), true}, Case{"image/svg+xml", drawing, false}}) {
        SCOPED_TRACE(c.type);
        PlatformOffer offer(QString::fromLatin1(c.type), c.bytes);
        const std::optional<QByteArray> picture = offeredPicture(offer);
        EXPECT_EQ(offer.decoded(), 0);
        if (c.taken) EXPECT_EQ(picture, c.bytes) << "the bytes as offered";
        else EXPECT_FALSE(picture);
        EXPECT_EQ(DropReader::readDroppedFiles(offer).images.size(), c.taken ? 1 : 0);
    }
}

#include "DropReadingTests.moc"
