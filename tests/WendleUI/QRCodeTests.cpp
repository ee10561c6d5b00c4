// The QR code view: the text read back by zbarimg at one and two pixels a
// point, and the field-coloured square for a text no code can hold.
#include "QRCodeReading.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/PhoneViews/QRCode.h"

#include <QPixmap>
#include <gtest/gtest.h>

using namespace wendle;
using namespace PlanningFixture;

namespace {

TEST(QRCodeTest, TheTextReadsBackAtOneAndTwoPixelsAPoint) {
    const QString address = QStringLiteral("https://share.example.com/s/Vb3kQ9xLmP2sT7wYcR4nH8jD1fG6aZ0eK5uI3oB2vN9");
    QRCode code;
    code.resize(124, 124);
    code.setText(address);
    for (const qreal ratio : {1.0, 2.0}) {
        // At ratio 2 the pixmap is 248 pixels a side while the widget still draws in its 124
        // points, so each point covers two pixels.
        QPixmap picture(code.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        code.render(&picture);
        EXPECT_EQ(readCode(picture.toImage()), address) << ratio;
    }
    const std::optional<QImage> image = QRCode::image(address);
    // Stops the test here when there is no image, since the next line dereferences the optional.
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width() % QRCode::kModulePixels, 0);
}

TEST(QRCodeTest, ATextNoCodeCanHoldFillsTheSquare) {
    // The largest QR code holds 2953 bytes, and lower-case letters take a byte each, so 8000 of
    // them cannot fit.
    EXPECT_FALSE(QRCode::image(QString(8000, QLatin1Char('x'))).has_value());
    QRCode code;
    code.resize(124, 124);
    code.setText(QString(8000, QLatin1Char('x')));
    const QImage drawn = code.grab().toImage();
    const QColor fill = Planning::well().in(&code);
    // Two opposite corners and the centre; 123 is the last pixel of 124 when the grab has one
    // pixel a point.
    for (const QPoint p : {QPoint(0, 0), QPoint(62, 62), QPoint(123, 123)}) EXPECT_EQ(drawn.pixelColor(p), fill);
    ASSERT_TRUE(QRCode::image(QStringLiteral("https://share.example.com/s/abc")).has_value());
    EXPECT_EQ(QRCode::image(QStringLiteral("https://share.example.com/s/abc"))->width() % QRCode::kModulePixels, 0);
}

}  // namespace
