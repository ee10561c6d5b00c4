/*
 * Draws one section preset as a row and turns mouse and keyboard input into either `chosen` or a
 * drag. A left press is just remembered: moving far enough turns it into a drag, and releasing
 * inside the row makes it a click. `available_` governs both outcomes as well as the wording,
 * cursor and dimming, so it should be changed through `setAvailable`. Height and painting share
 * the same line wrapping and must be kept in step.
 */
#include "WendleUI/Board/PresetRow.h"

#include "VeskarUI/Kit/FittedText.h"
#include "WendleUI/Board/AddBarWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/ToolBar/ToolColours.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// In pixels, measured in a straight line from the press: a move of 3 across and 2 down is about
// 3.6 and may still be a click, while 3 and 3 is about 4.2 and starts a drag.
constexpr double kPresetDragStart = 4;
constexpr double kThumbWidth = 72, kThumbHeight = 48;
// The row's padding: across, and above and below.
constexpr double kAcross = 4, kAbove = 6;
// 4 + 72 + 12 = 88, where the title and the lines under it begin.
constexpr double kTextLeft = kAcross + kThumbWidth + 12;

QFont titleFont() { return planningFont(12.5, QFont::DemiBold); }
QFont aboutFont() { return planningFont(11); }

}  // namespace

PresetRow::PresetRow(const SectionPreset& preset, QWidget* parent) : QWidget(parent), preset_(preset) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(preset.plan.title);
    // Sets the first tooltip, description and cursor, which would otherwise stay unset until the
    // panel's first update.
    setAvailable(true);
}

void PresetRow::setAvailable(bool available) {
    available_ = available;
    setToolTip(available ? AddBarWords::presetHelp() : AddBarWords::oneOnABoard(preset_.plan.title));
    setAccessibleDescription(aboutLine());
    // The second line has just changed its wording and may wrap onto a different number of lines,
    // so the layout must ask for the height again.
    updateGeometry();
    setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString PresetRow::aboutLine() const { return available_ ? preset_.about : AddBarWords::alreadyOnBoard(); }

std::unique_ptr<QMimeData> PresetRow::payload() const {
    if (!available_) return nullptr;
    auto data = std::make_unique<QMimeData>();
    // The payload carries the kind's name from the table, not the title shown to the user, so
    // rewording a title leaves it unchanged.
    data->setText(ToolButton::kPayloadPrefix + QStringLiteral("preset:") + QString::fromLatin1(JsonKit::nameOf(sectionKindNames, preset_.plan.kind)));
    return data;
}

QStringList PresetRow::aboutLines() const { return aboutLines(width()); }

// A row 298 wide leaves 298 - 88 - 4 = 206 pixels for the text. Painting uses the same margins, so
// the lines fit the room they were wrapped for.
QStringList PresetRow::aboutLines(int width) const {
    return FittedText::lines(aboutLine(), aboutFont(), width - kTextLeft - kAcross, 0);
}

// The taller of the drawing and the text decides. With font heights of 15 and 13, two lines need
// 15 + 2 + 26 = 43, so the drawing's 48 wins and the row is 60; three lines need 56 and make it
// 68. Rounding up keeps a fraction from being cut off.
int PresetRow::heightForWidth(int width) const {
    const double text = QFontMetricsF(titleFont()).height() + 2 +
                        QFontMetricsF(aboutFont()).height() * double(aboutLines(width).size());
    return int(std::ceil(std::max(kThumbHeight, text) + 2 * kAbove));
}

QSize PresetRow::sizeHint() const { return QSize(298, heightForWidth(298)); }

void PresetRow::enterEvent(QEnterEvent*) {
    over_ = true;
    update();
}

void PresetRow::leaveEvent(QEvent*) {
    over_ = false;
    update();
}

void PresetRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressAt_ = event->position();
}

void PresetRow::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF moved = event->position() - *pressAt_;
    if (std::hypot(moved.x(), moved.y()) < kPresetDragStart) return;
    // Forgotten before the drag runs, so the gesture can't also count as a click. On a dimmed row
    // the gesture ends here, as there is no payload.
    pressAt_.reset();
    std::unique_ptr<QMimeData> data = payload();
    if (!data) return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, hence `release`; keeping it in the smart pointer would
    // delete it twice.
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}

void PresetRow::mouseReleaseEvent(QMouseEvent* event) {
    // Sliding off the row before letting go cancels the click. The press is forgotten before
    // `chosen` is emitted, since a listener may close the panel at once.
    const bool click = pressAt_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressAt_.reset();
    if (click && available_) emit chosen(preset_.plan.kind);
}

void PresetRow::keyPressEvent(QKeyEvent* event) {
    // On a dimmed row these keys are not consumed here and go on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && available_) {
        emit chosen(preset_.plan.kind);
        return;
    }
    // The arrows go from row to row as Tab and Shift+Tab do.
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The keypad flag is let through above because macOS sets it on ordinary arrow keys.
        if (event->key() == Qt::Key_Down) focusNextChild();
        else focusPreviousChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PresetRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!available_) p.setOpacity(0.45);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    if ((over_ || hasFocus()) && available_) p.fillPath(shape, ToolColours::paleBlue().in(this));
    // A dimmed row is never lit: the keyboard on it is shown by a ring.
    if (hasFocus() && !available_) {
        p.save();
        // Full strength for the ring alone; `restore` brings back the dimming for the drawing and
        // text that follow.
        p.setOpacity(1);
        p.setPen(QPen(Planning::systemBlue(palette()), 1.5));
        // Moved in by 0.75, half the pen's width, so the whole stroke falls inside the row.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        p.restore();
    }
    // The drawing and the text block are each centred in this height. In a row 68 high it is 56,
    // so the 48-high drawing starts at 6 + 4 = 10.
    const double inside = height() - 2 * kAbove;
    paintThumb(p, QRectF(kAcross, kAbove + (inside - kThumbHeight) / 2, kThumbWidth, kThumbHeight));
    const double room = width() - kTextLeft - kAcross;
    const double titleHeight = QFontMetricsF(titleFont()).height();
    const double aboutHeight = QFontMetricsF(aboutFont()).height();
    const QStringList about = aboutLines();
    double top = kAbove + (inside - (titleHeight + 2 + aboutHeight * double(about.size()))) / 2;
    p.setFont(titleFont());
    p.setPen(Planning::ink().in(this));
    p.drawText(QRectF(kTextLeft, top, room, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, preset_.plan.title);
    top += titleHeight + 2;
    p.setFont(aboutFont());
    p.setPen(Planning::inkSoft().in(this));
    for (const QString& line : about) {
        p.drawText(QRectF(kTextLeft, top, room, aboutHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += aboutHeight;
    }
}

void PresetRow::paintThumb(QPainter& p, QRectF area) const {
    QPainterPath ground;
    ground.addRoundedRect(area, 4, 4);
    p.fillPath(ground, Planning::well().in(this));
    // The 72 by 48 drawing less 6 on each side leaves 60 by 36, which the fixed sizes below are
    // made to fit.
    const QRectF in = area.adjusted(6, 6, -6, -6);
    QColor block = Planning::inkSoft().in(this);
    block.setAlphaF(0.75f);
    QColor bar = Planning::inkFaint().in(this);
    bar.setAlphaF(0.6f);
    auto fill = [&](QRectF r, const QColor& c) { p.fillRect(r, c); };
    switch (preset_.plan.kind) {
        case SectionKind::hero: {
            QColor ink = Planning::ink().in(this);
            ink.setAlphaF(0.8f);
            fill(QRectF(in.left(), in.top(), in.width(), 18), ink);
            fill(QRectF(in.left(), in.top() + 21, 46, 3), bar);
            fill(QRectF(in.left(), in.top() + 27, 34, 3), bar);
            return;
        }
        case SectionKind::references:
        case SectionKind::moodboard: {
            const int columns = preset_.plan.kind == SectionKind::references ? 4 : 3;
            const int cells = columns * 2;
            // Gaps of 2 are taken off first: four columns get (60 - 6) / 4 = 13.5 each, three get
            // (60 - 4) / 3, about 18.7. The two rows end at 18 + 16 = 34 of the 36.
            const double width = (in.width() - 2 * (columns - 1)) / columns;
            for (int i = 0; i < cells; ++i)
                fill(QRectF(in.left() + (i % columns) * (width + 2), in.top() + (i / columns) * 18, width, 16),
                     i % 2 ? bar : block);
            return;
        }
        case SectionKind::logistics: {
            fill(QRectF(in.left(), in.top(), 13, in.height()), bar);
            const double widths[] = {40, 28, 40, 22};
            for (int i = 0; i < 4; ++i) fill(QRectF(in.left() + 16, in.top() + 5 + i * 8, widths[i], 3), block);
            return;
        }
        case SectionKind::budget: {
            const double third = (in.width() - 4) / 3;
            for (int i = 0; i < 3; ++i) fill(QRectF(in.left() + i * (third + 2), in.top(), third, 8), bar);
            fill(QRectF(in.left(), in.top() + 11, 30, 3), block);
            for (int i = 0; i < 3; ++i) {
                // Each line stops 3 pixels short of its amount: 60 - 15 = 45, with the amount
                // running from 48 to 60. The last line starts at 17 + 12 = 29 and ends at 32.
                fill(QRectF(in.left(), in.top() + 17 + i * 6, in.width() - 15, 3), bar);
                fill(QRectF(in.right() - 12, in.top() + 17 + i * 6, 12, 3), block);
            }
            return;
        }
        // Any kind without a drawing of its own gets three columns, so a new kind still shows
        // something. Each is (60 - 6) / 3 = 18 wide, with a block 31 high, a gap of 2 and a bar of
        // 3.
        default: {
            const double column = (in.width() - 6) / 3;
            for (int i = 0; i < 3; ++i) {
                fill(QRectF(in.left() + i * (column + 3), in.top(), column, in.height() - 5), block);
                fill(QRectF(in.left() + i * (column + 3), in.bottom() - 3, column, 3), bar);
            }
            return;
        }
    }
}

}  // namespace wendle
