/*
 * Encodes a text with libqrencode into an image and paints that image scaled to the widget.
 * setText() does the encoding once and keeps the result, so a repaint or resize only draws.
 */
#include "WendleUI/PhoneViews/QRCode.h"

#include "WendleUI/Colours/PlanningPalette.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace wendle {

QRCode::QRCode(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("qrCode")); }

void QRCode::setText(const QString& text) {
    // A text whose encoding failed has no image, so setting it again tries once more.
    if (text == text_ && (image_ || text.isEmpty())) return;
    text_ = text;
    image_ = image(text);
    update();
}

std::optional<QImage> QRCode::image(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty()) return std::nullopt;
    // Version 0 lets the library choose the symbol size; the unique_ptr frees the code on every
    // way out.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    const int modules = code->width;
    QImage out(modules * kModulePixels, modules * kModulePixels, QImage::Format_RGB32);
    if (out.isNull()) return std::nullopt;
    out.fill(Qt::white);
    QPainter p(&out);
    // Rows follow each other without padding, and only a byte's lowest bit is the colour. In a
    // code 21 modules wide, x 2 and y 1 is data[23], painted from pixel (16, 8).
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                p.fillRect(x * kModulePixels, y * kModulePixels, kModulePixels, kModulePixels, Qt::black);
    return out;
}

void QRCode::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!image_) {
        p.fillRect(rect(), Planning::well().in(this));
        return;
    }
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin)), *image_);
}

}  // namespace wendle
