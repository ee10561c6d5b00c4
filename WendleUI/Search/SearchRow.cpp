/*
 * Lays out and paints one hit as a clickable row. The text is broken into lines in one place,
 * shownLines, and both the height calculation and the painting use its result, so the space
 * reserved and the lines drawn agree. The two font helpers serve the same end: measuring and
 * drawing must use the same fonts. Hover, focus and press alter just the background, so none of
 * them changes the row's height.
 */
#include "WendleUI/Search/SearchRow.h"

#include "Common/Text.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Search/SearchWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QShortcut>
#include <QTextLayout>
#include <cmath>

namespace wendle {

namespace {

// The side margin comes off both edges: a row 380 wide leaves 380 - 2 * 12 = 356 for text.
constexpr int kSide = 12, kAbove = 7, kBetween = 2, kMostLines = 2;
constexpr int kWidth = 380;

QFont kindFont() { return planningFont(10.5, QFont::DemiBold); }

QFont textFont() { return planningFont(12.5); }

}  // namespace

SearchRow::SearchRow(const QString& kind, const QString& text, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), text_(text) {
    setObjectName(QStringLiteral("searchRow"));
    setAttribute(Qt::WA_Hover);
    // Reached with Tab, so the typing stays in the field after a click.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(SearchWords::rowName(kind, text));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The board takes Space and Return for itself unless a shortcut of the
    // focused row answers them first.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        auto* press = new QShortcut(QKeySequence(key), this);
        // Answers just while this very row has the focus, so many rows can each own the same three
        // keys without making them ambiguous.
        press->setContext(Qt::WidgetShortcut);
        connect(press, &QShortcut::activated, this, &QAbstractButton::click);
    }
}

QStringList SearchRow::shownLines(int width) const {
    // A row narrower than its two margins still gets a room of 1, so the layout is never handed a
    // zero or negative width.
    const double room = std::max(1, width - 2 * kSide);
    // Every break and control character a space, so no line runs onto the next.
    const QString flat = Text::oneLine(text_);
    QTextLayout layout(flat, textFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        // With two lines allowed, this holds on the second pass, when one line is already stored.
        // The rest is measured from that line's start to the end of the text, not to its own wrap,
        // so the "…" shows that more follows.
        if (lines.size() == kMostLines - 1) {
            // The last line allowed takes the rest, cut with "…" when it does not fit.
            const QString rest = flat.mid(line.textStart());
            lines << QFontMetricsF(textFont()).elidedText(rest, Qt::ElideRight, room);
            break;
        }
        // The space at which the line wrapped still belongs to it, and is trimmed off here.
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // At least one line is returned, so a row without text keeps the height of one.
    if (lines.isEmpty()) lines << QString();
    return lines;
}

int SearchRow::heightForWidth(int width) const {
    const double kindHeight = QFontMetricsF(kindFont()).height();
    const double lineHeight = QFontMetricsF(textFont()).height();
    // Rounded up, as a fraction lost would clip the last line. With a kind 14 high and two lines
    // of 17, the height is 7 + 14 + 2 + 34 + 7 = 64.
    return int(std::ceil(kAbove + kindHeight + kBetween + lineHeight * shownLines(width).size() + kAbove));
}

QSize SearchRow::sizeHint() const { return {kWidth, heightForWidth(width() > 0 ? width() : kWidth)}; }
QSize SearchRow::minimumSizeHint() const { return {2 * kSide, heightForWidth(kWidth)}; }

void SearchRow::enterEvent(QEnterEvent* event) {
    over_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SearchRow::leaveEvent(QEvent* event) {
    over_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SearchRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill is also the one sign of keyboard focus, since no focus frame is drawn.
    if (over_ || hasFocus() || isDown()) p.fillRect(rect(), Planning::well().in(this));
    const QFont kindLook = kindFont();
    const QFont textLook = textFont();
    const double kindHeight = QFontMetricsF(kindLook).height();
    const double lineHeight = QFontMetricsF(textLook).height();
    const double room = width() - 2 * kSide;
    p.setFont(kindLook);
    p.setPen(Planning::inkSoft().in(this));
    // The kind is kept to a single line, cut with "…", because heightForWidth counts one line for
    // it.
    p.drawText(QRectF(kSide, kAbove, room, kindHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(kindLook).elidedText(Text::oneLine(kind_), Qt::ElideRight, room));
    p.setFont(textLook);
    p.setPen(Planning::ink().in(this));
    double top = kAbove + kindHeight + kBetween;
    for (const QString& line : shownLines(width())) {
        p.drawText(QRectF(kSide, top, room, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineHeight;
    }
}

}  // namespace wendle
