#include "WendleUI/FormatStrip/SwatchPicker.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Colours/SwatchDot.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace wendle {

namespace {

// One swatch: its dot 22 points across over its name, one line within 64 points.
class SwatchCell final : public QAbstractButton {
public:
    SwatchCell(const SwatchPicker::Item& item, QWidget* parent) : QAbstractButton(parent), hex_(item.hex) {
        setText(item.name);
        setAccessibleName(item.name);
        setFont(planningFont(10));
        // The dot, 4 points, then one line of the name, descenders and all.
        setFixedSize(64, kNameTop + int(std::ceil(QFontMetricsF(font()).height())));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Return picks the swatch the keyboard reached, as Space does.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!enter || event->modifiers() & ~Qt::KeypadModifier) return QAbstractButton::keyPressEvent(event);
        event->accept();
        click();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF dot((width() - 22) / 2.0, 0, 22, 22);
        p.drawPixmap(dot, swatchDot(hex_, 4.0), QRectF());
        // The dot's own outline is dark, lost with a dark swatch (the usual
        // ink) on a dark popup: a faint rim of the appearance shows its edge.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Planning::inkFaint().in(this), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setFont(font());
        p.setPen(Planning::inkSoft().in(this));
        const QRect line(0, kNameTop, width(), height() - kNameTop);
        p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, p.fontMetrics().elidedText(text(), Qt::ElideRight, width()));
        if (hasFocus()) {
            p.setPen(QPen(Planning::systemBlue(palette()), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF((width() - 26) / 2.0, -2, 26, 26));
        }
    }

private:
    static constexpr int kNameTop = 26;
    std::optional<QString> hex_;
};

}  // namespace

SwatchPicker::SwatchPicker(std::vector<Item> items, std::function<void(const std::optional<QString>&)> pick,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("swatchPicker"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* cell = new SwatchCell(items[i], this);
        const std::optional<QString> key = items[i].key;
        connect(cell, &QAbstractButton::clicked, this, [pick, key] { pick(key); });
        grid->addWidget(cell, int(i / 3), int(i % 3), Qt::AlignHCenter);
    }
}

}  // namespace wendle
