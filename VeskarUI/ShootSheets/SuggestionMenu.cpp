#include "VeskarUI/ShootSheets/SuggestionMenu.h"

#include "VeskarUI/Kit/Look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int pad = 4;
}

SuggestionMenu::SuggestionMenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("suggestions"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SuggestionMenu::show(const QString& heading, const std::vector<Row>& rows, int highlight) {
    const bool resized = heading.isEmpty() != heading_.isEmpty() || rows.size() != rows_.size();
    heading_ = heading;
    rows_ = rows;
    highlight_ = highlight;
    setAccessibleName(heading);
    if (resized) updateGeometry();
    update();
}

int SuggestionMenu::top() const { return pad + (heading_.isEmpty() ? 0 : headingHeight); }

QPoint SuggestionMenu::rowCentre(int index) const {
    return QPoint(width() / 2, top() + index * rowHeight + rowHeight / 2);
}

QSize SuggestionMenu::sizeHint() const { return QSize(200, top() + int(rows_.size()) * rowHeight + pad); }

void SuggestionMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Look::ink(pal, 0.15), 1));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRoundedRect(box, 6, 6);
    if (!heading_.isEmpty()) {
        p.setFont(Look::font(10));
        p.setPen(Look::ink(pal, Look::secondary));
        p.drawText(QRect(pad + 6, pad + 2, width() - 2 * pad - 12, headingHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                   heading_);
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
        const QColor symbolInk = lit ? QColor(Qt::white) : r.existing ? blue : ink;
        const int icon = 11;
        p.drawPixmap(row.left() + 6, row.center().y() - icon / 2,
                     Look::tinted(r.existing ? QStringLiteral("folder.fill") : QStringLiteral("plus.circle"), symbolInk,
                                  icon, devicePixelRatioF()));
        int right = row.right() - 6;
        if (!r.trailing.isEmpty()) {
            p.setFont(Look::font(10));
            QColor side = lit ? QColor(255, 255, 255, 204) : Look::ink(pal, Look::secondary);
            p.setPen(side);
            const int w = p.fontMetrics().horizontalAdvance(r.trailing);
            p.drawText(QRect(right - w, row.top(), w, row.height()), Qt::AlignVCenter, r.trailing);
            right -= w + 6;
        }
        p.setFont(Look::font(12));
        p.setPen(ink);
        const QRect textRect(row.left() + 6 + icon + 6, row.top(), right - (row.left() + 6 + icon + 6), row.height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(r.text, Qt::ElideRight, textRect.width()));
    }
}

void SuggestionMenu::mouseReleaseEvent(QMouseEvent* event) {
    const int y = int(event->position().y()) - top();
    if (y < 0) return;
    const int index = y / rowHeight;
    if (index < int(rows_.size())) emit picked(index);
}
