#include "WendleMedia/OutsidePicture.h"

#include "WendleMedia/GifDecodeSize.h"
#include "WendleMedia/GifDecodeWork.h"
#include "WendleMedia/JpegDecodeCost.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <optional>

namespace wendle {

namespace {

// The most bytes a drawing is read into memory with.
constexpr qint64 kDrawingLimit = 16 * 1024 * 1024;

// The most a JPEG's decoder may keep of it beside its picture: the
// coefficients of a picture that comes in several scans. Qt's limit on a
// picture's own size does not reach them.
constexpr qint64 kJpegBufferLimit = qint64(256) << 20;

// The most blocks a JPEG's decoder may go over, every block once for each
// scan: about a second's decoding.
constexpr qint64 kJpegScanBlocks = qint64(1) << 28;

// The most a GIF's first picture may take decoded: its reader decodes it
// whole, at the size of the GIF's screen, before it can be scaled.
constexpr qint64 kGifLimit = qint64(64) << 20;

// Whether a reader may be let at a picture of `format` on `device`.
bool decodable(const QByteArray& format, QIODevice* device) {
    if (format == "gif") {
        const std::optional<QSize> size = GifDecodeSize::decodedSize(device);
        return size && 4 * qint64(size->width()) * size->height() <= kGifLimit && GifDecodeWork::bounded(device);
    }
    if (format != "jpeg" && format != "jpg") return true;
    const std::optional<qint64> kept = JpegDecodeCost::bufferBytes(device);
    if (!kept || *kept > kJpegBufferLimit) return false;
    if (*kept == 0) return true;
    const std::optional<qint64> passes = JpegDecodeCost::scanBlocks(device);
    return passes && *passes <= kJpegScanBlocks;
}

// Whether an attribute names something outside the drawing (anything but a
// part of the drawing itself, "#name").
bool namesOutside(const QXmlStreamAttribute& a) {
    return a.name() == u"href" && !a.value().trimmed().startsWith(u'#');
}

}  // namespace

OutsidePicture::OutsidePicture(QIODevice* device, Drawings drawings) { setUp(device, drawings); }

OutsidePicture::OutsidePicture(const QString& path, Drawings drawings) : file_(path) {
    if (file_.open(QIODevice::ReadOnly)) setUp(&file_, drawings);
}

OutsidePicture::OutsidePicture(const QByteArray& bytes, Drawings drawings) {
    bytes_.setData(bytes);
    if (bytes_.open(QIODevice::ReadOnly)) setUp(&bytes_, drawings);
}

bool OutsidePicture::isPixels(const QByteArray& format) {
    // Qt's own: PNG and the netpbm and BMP formats within Qt itself, GIF, JPEG and
    // icons in the plugins that come with it.
    static constexpr std::array<const char*, 10> kPixels = {"png", "jpeg", "jpg", "gif", "bmp",
                                                             "ico", "cur",  "pbm", "pgm", "ppm"};
    const QByteArray lower = format.toLower();
    return std::any_of(kPixels.begin(), kPixels.end(), [&](const char* f) { return lower == f; });
}

std::optional<QByteArray> OutsidePicture::ownShapes(const QByteArray& drawing) {
    if (drawing.startsWith("\x1f\x8b")) return std::nullopt;
    QXmlStreamReader xml(drawing);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    bool root = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // A picture is left out whole: its bytes may be another drawing.
            if (xml.name() == u"image") {
                xml.skipCurrentElement();
                break;
            }
            root = true;
            writer.writeStartElement(xml.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& n : xml.namespaceDeclarations())
                writer.writeAttribute(n.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + n.prefix().toString(),
                                      n.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (!namesOutside(a)) writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (xml.isCDATA())
                writer.writeCDATA(xml.text().toString());
            else
                writer.writeCharacters(xml.text().toString());
            break;
        default:  // declarations, entities, comments and instructions are left out
            break;
        }
    }
    if (xml.hasError() || !root) return std::nullopt;
    writer.writeEndDocument();
    return out;
}

void OutsidePicture::setUp(QIODevice* device, Drawings drawings) {
    reader_.setAutoDetectImageFormat(false);
    reader_.setDecideFormatFromContent(false);
    if (!device) return;
    const QByteArray format = QImageReader::imageFormat(device);
    if (isPixels(format)) {
        if (!decodable(format.toLower(), device)) return;
        reader_.setFormat(format);
        reader_.setDevice(device);
        readable_ = true;
        return;
    }
    if (drawings != Drawings::ownShapesOnly || !format.startsWith("svg")) return;
    const QByteArray whole = device->read(kDrawingLimit + 1);
    if (whole.size() > kDrawingLimit) return;
    const std::optional<QByteArray> shapes = ownShapes(whole);
    if (!shapes) return;
    drawing_.setData(*shapes);
    if (!drawing_.open(QIODevice::ReadOnly)) return;
    reader_.setFormat("svg");
    reader_.setDevice(&drawing_);
    readable_ = true;
}

}  // namespace wendle
