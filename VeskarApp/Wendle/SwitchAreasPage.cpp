/*
 * Builds the page as one column: a header, the pair of sidebar pictures and two feature rows. The
 * pair lays out its two pictures with a reserved gap and paints the arrows into that gap itself,
 * taking their place from the left picture's current geometry.
 */
#include "VeskarApp/Wendle/SwitchAreasPage.h"

#include "VeskarApp/Wendle/AreaFootPicture.h"
#include "VeskarApp/Wendle/WendleIntroParts.h"
#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Kept free by the layout and used again when painting, so the arrows stay in the gap.
constexpr int switchArrowsWidth = 30;

// The two pictures with the arrows between them, drawn in their gap so they
// are no element of their own.
class AreaFootPair : public QWidget {
public:
    explicit AreaFootPair(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("areaFeet"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        offload_ = new AreaFootPicture(false, SwitchAreasPage::offloadLabel, this);
        // Both pictures have a stretch of 1, so they share the spare width equally.
        row->addWidget(offload_, 1);
        row->addSpacing(switchArrowsWidth);
        row->addWidget(new AreaFootPicture(true, SwitchAreasPage::planningLabel, this), 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int px = 15;
        const QColor blue = Look::systemBlue(palette());
        // QRect::right() is one less than the true edge, hence the 1. Then come the layout's
        // spacing of 8 and (30 - 15) / 2 = 7.5, which centres the arrow in the reserved width.
        const double x = offload_->geometry().right() + 1 + 8 + (switchArrowsWidth - px) / 2.0;
        const double middle = height() / 2.0;
        const QPixmap right = Look::tinted(QStringLiteral("arrow.right"), blue, px, devicePixelRatioF());
        const QPixmap left = Look::tinted(QStringLiteral("arrow.left"), blue, px, devicePixelRatioF());
        // The arrows sit 3 above and 3 below the middle. The source is the whole pixmap, so it
        // fills the 15 × 15 square at any screen scale.
        p.drawPixmap(QRectF(x, middle - 3 - px, px, px), right, QRectF(right.rect()));
        p.drawPixmap(QRectF(x, middle + 3, px, px), left, QRectF(left.rect()));
    }

private:
    // Kept because paintEvent needs its geometry.
    QWidget* offload_;
};

}  // namespace

SwitchAreasPage::SwitchAreasPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("switchAreasPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(WendleIntroParts::header(
        QStringLiteral("ONE WINDOW, TWO PLACES"), [](const QWidget&) { return QStringLiteral("Switch any time."); },
        QStringLiteral("The button at the bottom of the sidebar takes you between your cards and your boards."), 5, this));
    column->addSpacing(6);
    column->addWidget(new AreaFootPair(this));
    column->addSpacing(6);
    column->addWidget(WendleIntroParts::featureRows(
        {{QStringLiteral("sidebar.left"), QStringLiteral("Same place in both."),
          QStringLiteral("Bottom of the sidebar, under Settings.")},
         {QStringLiteral("checkmark"), QStringLiteral("Nothing stops when you switch."),
          QStringLiteral("A copy keeps going while you're in boards.")}},
        12.5, 7, this));
}
