// Compiled on its own: the reader below is built into this test program as
// a plugin, the way an image-format package's plugin would reach Qt.
#define QT_STATICPLUGIN

#include "WendleMedia/OutsidePicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QtPlugin>
#include <atomic>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

// How many pictures the stand-in reader below has decoded.
std::atomic<int> decoded{0};

bool isStandIn(QIODevice* device) {
    const QByteArray head = device ? device->peek(12) : QByteArray();
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8) == "WEBP";
}

// Stands in for a reader that wraps an outside C library: it claims the
// pictures of its format and counts each one it is let decode.
class StandInHandler : public QImageIOHandler {
public:
    bool canRead() const override { return isStandIn(device()); }
    bool read(QImage* image) override {
        ++decoded;
        *image = QImage(8, 8, QImage::Format_RGB32);
        image->fill(Qt::red);
        return true;
    }
};

}  // namespace

class StandInPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "StandInPlugin.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override {
        if (format == "webp") return CanRead;
        return format.isEmpty() && isStandIn(device) ? CanRead : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray&) const override {
        auto* handler = new StandInHandler;
        handler->setDevice(device);
        handler->setFormat("webp");
        return handler;
    }
};

Q_IMPORT_PLUGIN(StandInPlugin)

namespace {

TEST(OutsidePicturePlugins, AReaderFromAnImageFormatPackageIsNeverLetAtTheBytes) {
    const QByteArray webp = QByteArray("RIFF\x20\0\0\0WEBPVP8 ", 16) + QByteArray(32, '\0');
    QBuffer bytes;
    bytes.setData(webp);
    bytes.open(QIODevice::ReadOnly);
    ASSERT_EQ(QImageReader::imageFormat(&bytes), "webp") << "the stand-in reader is loaded";
    decoded = 0;
    OutsidePicture picture(webp);
    EXPECT_FALSE(picture.readable());
    EXPECT_TRUE(picture.reader().read().isNull());
    EXPECT_EQ(decoded, 0);
}

}  // namespace

#include "OutsidePluginTests.moc"
