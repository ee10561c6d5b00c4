/*
 * Draws the suggestion rows by hand and turns a click's height back into a row index. top(),
 * rowHeight and pad set the geometry that the size hint, painting, hit test and rowCentre() share,
 * so a change to one has to suit the others. show() stores the content, and place() works out the
 * cut texts and their rectangles for painting.
 */
#include "VeskarUI/ShootSheets/SuggestionMenu.h"

#include "VeskarUI/Kit/Look.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int pad = 4;
constexpr int iconSize = 11;
}

SuggestionMenu::SuggestionMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("suggestions"));
    // The fixed vertical policy holds the menu to sizeHint()'s height in a layout, so its height
    // follows the rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// Takes new content without making the widget visible; the owner does that with setVisible().
void SuggestionMenu::show(const QString& heading, const std::vector<Row>& rows, int highlight) {
    // The height depends on the row count and on whether there is a heading, so other changes need
    // a repaint but no new layout. This has to be compared before the old values are overwritten.
    const bool resized = heading.isEmpty() != heading_.isEmpty() || rows.size() != rows_.size();
    heading_ = heading;
    rows_ = rows;
    highlight_ = highlight;
    setAccessibleName(heading);
    if (resized) updateGeometry();
    update();
}

// Where the first row starts: 4 + 18 = 22 under a heading, 4 without one.
int SuggestionMenu::top() const { return pad + (heading_.isEmpty() ? 0 : headingHeight); }

QPoint SuggestionMenu::rowCentre(int index) const {
    return QPoint(width() / 2, top() + index * rowHeight + rowHeight / 2);
}

// The index must be that of a row, as it isn't checked here. In a menu 200 wide the name starts at
// 4 + 6 + 11 + 6 = 27 and the right limit is 195 - 6 = 189, so the trailing text gets at most 81.
// One 40 wide leaves 189 - 46 - 27 = 116 for the name.
SuggestionMenu::Place SuggestionMenu::place(int index) const {
    const Row& r = rows_[size_t(index)];
    const QRect row(pad, top() + index * rowHeight, width() - 2 * pad, rowHeight);
    const int left = row.left() + 6 + iconSize + 6;
    int right = row.right() - 6;
    Place out;
    if (!r.trailing.isEmpty()) {
        // The years of a long-lived client take at most half the room: the name stays readable beside them.
        const QFontMetrics side(Look::font(10));
        out.shownTrailing = side.elidedText(r.trailing, Qt::ElideRight, std::max(0, (right - left) / 2));
        const int w = side.horizontalAdvance(out.shownTrailing);
        out.trailing = QRect(right - w, row.top(), w, row.height());
        right -= w + 6;
    }
    out.text = QRect(left, row.top(), std::max(0, right - left), row.height());
    out.shownText = QFontMetrics(Look::font(12)).elidedText(r.text, Qt::ElideRight, out.text.width());
    return out;
}

QRect SuggestionMenu::headingRect() const { return QRect(pad + 6, pad + 2, width() - 2 * pad - 12, headingHeight - 4); }

QString SuggestionMenu::shownHeading() const {
    // A long client name ends in "…" rather than at the menu's edge mid-letter.
    return QFontMetrics(Look::font(10)).elidedText(heading_, Qt::ElideRight, headingRect().width());
}

// With a heading and three rows the height is 22 + 72 + 4 = 98.
QSize SuggestionMenu::sizeHint() const { return QSize(200, top() + int(rows_.size()) * rowHeight + pad); }

void SuggestionMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    // Half a pixel in on each side, so the one-pixel border falls inside the widget and isn't cut
    // at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Look::ink(pal, 0.15), 1));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRoundedRect(box, 6, 6);
    if (!heading_.isEmpty()) {
        p.setFont(Look::font(10));
        p.setPen(Look::ink(pal, Look::secondary));
        p.drawText(headingRect(), Qt::AlignLeft | Qt::AlignVCenter, shownHeading());
    }
    const QColor blue = Look::systemBlue(pal);
    for (int i = 0; i < int(rows_.size()); ++i) {
        const Row& r = rows_[size_t(i)];
        const QRect row(pad, top() + i * rowHeight, width() - 2 * pad, rowHeight);
        const bool lit = i == highlight_;
        if (lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(blue);
            p.drawRoundedRect(row, 4, 4);
        }
        const QColor ink = lit ? QColor(Qt::white) : Look::ink(pal);
        // White on the highlight, where a blue folder would vanish into the fill.
        const QColor symbolInk = lit ? QColor(Qt::white) : r.existing ? blue : ink;
        p.drawPixmap(row.left() + 6, row.center().y() - iconSize / 2,
                     Look::tinted(r.existing ? QStringLiteral("folder.fill") : QStringLiteral("plus.circle"), symbolInk,
                                  iconSize, devicePixelRatioF()));
        const Place at = place(i);
        if (!at.shownTrailing.isEmpty()) {
            p.setFont(Look::font(10));
            QColor side = lit ? QColor(255, 255, 255, 204) : Look::ink(pal, Look::secondary);
            p.setPen(side);
            p.drawText(at.trailing, Qt::AlignVCenter, at.shownTrailing);
        }
        p.setFont(Look::font(12));
        p.setPen(ink);
        p.drawText(at.text, Qt::AlignVCenter | Qt::AlignLeft, at.shownText);
    }
}

void SuggestionMenu::mouseReleaseEvent(QMouseEvent* event) {
    const int y = int(event->position().y()) - top();
    // Division rounds toward zero, so without this a click up to 23 pixels above the rows, on the
    // heading say, would count as row 0.
    if (y < 0) return;
    const int index = y / rowHeight;
    // The padding under the last row can give an index equal to the row count, which is dropped
    // here.
    if (index < int(rows_.size())) emit picked(index);
}
