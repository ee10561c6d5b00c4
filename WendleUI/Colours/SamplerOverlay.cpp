/*
 * Shows a still image of one screen over that screen and reports the colour of one clicked pixel.
 * The overlay owns itself: closing deletes it, and press, Escape and destruction all lead to
 * finish, which lets only the first answer through.
 */
#include "WendleUI/Colours/SamplerOverlay.h"

#include "WendleCore/Board/Palette.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace wendle {

void SamplerOverlay::pick(Done done) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer can lie in a gap between screens, where screenAt gives null.
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QImage grab = screen ? screen->grabWindow(0).toImage() : QImage();
    if (grab.isNull()) {
        done(std::nullopt);
        return;
    }
    auto* overlay = new SamplerOverlay(grab, std::move(done));
    overlay->setGeometry(screen->geometry());
    overlay->showFullScreen();
    overlay->activateWindow();
    overlay->grabKeyboard();
}

SamplerOverlay::SamplerOverlay(QImage grab, Done done) : grab_(std::move(grab)), done_(std::move(done)) {
    setObjectName(QStringLiteral("samplerOverlay"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
}

// Covers a window closed by other means; after a click or Escape done_ is already empty and this
// does nothing.
SamplerOverlay::~SamplerOverlay() { finish(std::nullopt); }

std::optional<QString> SamplerOverlay::colourAt(QPoint at) const {
    if (width() <= 0 || height() <= 0) return std::nullopt;
    // The grab is in device pixels, the overlay in logical ones: with a grab 3840 wide on an
    // overlay 1920 wide, x = 100 reads pixel 200.
    const QPoint pixel(at.x() * grab_.width() / width(), at.y() * grab_.height() / height());
    if (!grab_.valid(pixel)) return std::nullopt;
    const QColor c = grab_.pixelColor(pixel).toRgb();
    return Palette::hex(c.redF(), c.greenF(), c.blueF());
}

void SamplerOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(rect(), grab_);
}

void SamplerOverlay::mousePressEvent(QMouseEvent* event) {
    finish(event->button() == Qt::LeftButton ? colourAt(event->position().toPoint()) : std::nullopt);
    close();
}

void SamplerOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    finish(std::nullopt);
    close();
}

void SamplerOverlay::finish(std::optional<QString> hex) {
    if (!done_) return;
    releaseKeyboard();
    // Moved to a local and emptied before the call, so a callback that leads back here cannot be
    // run twice.
    const Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(hex));
}

}  // namespace wendle
