#include "VeskarUI/Intro/VeskarMark.h"

#include "VeskarUI/MenuBar/MenuBarIcon.h"

#include <QPainter>
#include <cmath>
#include <optional>

namespace {
std::optional<QImage>& kept() {
    static std::optional<QImage> image;
    return image;
}
// The side of the whole bitmap whose tile is `size` wide: the tile fills the
// middle 824 of its 1024 design units.
int fullSide(int size) { return static_cast<int>(std::lround(size * 1024.0 / 824.0)); }
}  // namespace

VeskarMark::VeskarMark(int size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("veskarMark"));
    setFixedSize(fullSide(size), fullSide(size));
    setAccessibleName(QString());
}

const QImage& VeskarMark::bitmap() {
    if (!kept()) kept() = maker ? maker(512) : MenuBarIcon::appIcon(512);
    return *kept();
}

void VeskarMark::forget() { kept().reset(); }

void VeskarMark::paintEvent(QPaintEvent*) {
    const QImage& image = bitmap();
    if (image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), image);
}
