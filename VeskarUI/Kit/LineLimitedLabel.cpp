/*
 * Breaks plain text into at most a given number of lines and draws them itself instead of leaving
 * that to QLabel. limitedLines() does the breaking and shortening; the painting, the height for a
 * width and the tip all start from its result through shownLines(), so they agree on what is
 * visible. followTip() runs on each paint and resize, and tipIsText_ remembers whether the present
 * tip is the label's own.
 */
#include "VeskarUI/Kit/LineLimitedLabel.h"

#include "Common/Text.h"
#include "VeskarUI/Kit/Look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

LineLimitedLabel::LineLimitedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(std::max(lines, 1)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth() by way of the size policy, so the flag has to be set here.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList LineLimitedLabel::shownLines(int width) const { return limitedLines(text(), font(), width, lines_); }

QStringList LineLimitedLabel::limitedLines(const QString& text, const QFont& font, double width, int lines,
                                           const QPaintDevice* device) {
    QStringList shown;
    if (text.isEmpty() || width <= 0) return shown;
    const int most = std::max(lines, 1);
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // A line break of the text starts a new line, as in the label's own
    // drawing; on a single line it reads as a space, as every one-line text.
    QString all = most == 1 ? Text::oneLine(text) : text;
    // QTextLayout breaks at a line separator, not at a newline. One character replaces one, so
    // positions stay the same.
    all.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(all, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const int start = line.textStart();
        if (shown.size() + 1 == most) {
            // The last line allowed: when more text follows, it ends in "…" —
            // after its own words where the text breaks the line there, else
            // wherever the width runs out.
            QString own = all.mid(start, line.textLength());
            // A line that starts at 10 and holds 12 characters ends a text of 22; in a text of 23
            // there is more.
            const bool more = start + line.textLength() < all.size();
            if (!more) {
                shown << own.trimmed();
            } else if (own.endsWith(QChar::LineSeparator)) {
                own.chop(1);
                // elidedText() shortens only when the words and their mark are wider than the
                // line.
                shown << metrics.elidedText(own.trimmed() + QChar(0x2026), Qt::ElideRight, width);
            } else {
                QString rest = all.mid(start);
                rest.replace(QChar::LineSeparator, u' ');
                // The whole rest is handed over, not just this line's words, so that the cut can
                // fall inside a word and fill the width.
                shown << metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
            }
            break;
        }
        shown << all.mid(start, line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return shown;
}

int LineLimitedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // A text that is not empty gets at least one line, also at a width of 0 or less, where
    // limitedLines() gives none.
    const int lines = std::max<int>(int(shownLines(width - m.left() - m.right()).size()), text().isEmpty() ? 0 : 1);
    return lines * QFontMetrics(font()).lineSpacing() + m.top() + m.bottom();
}

QSize LineLimitedLabel::sizeHint() const {
    // As wide as the text's longest line, up to a comfortable reading width.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& part : (lines_ == 1 ? Text::oneLine(text()) : text()).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    // The spare pixel absorbs rounding, which could otherwise push the last word onto a new line.
    const int width = std::min(widest + 1, 520);
    return {width, heightForWidth(width)};
}

QSize LineLimitedLabel::minimumSizeHint() const {
    return {QFontMetrics(font()).averageCharWidth() * 12, QFontMetrics(font()).lineSpacing()};
}

void LineLimitedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const int spacing = QFontMetrics(font()).lineSpacing();
    const QStringList shown = shownLines(area.width());
    followTip(isCut(shown));
    // The lines stand where the label's alignment puts them (at the top left unless told otherwise).
    const int room = area.height() - int(shown.size()) * spacing;
    // Two lines of 16 in a height of 60 leave 28 over: centred text starts 14 down, bottom text 28
    // down.
    int y = area.top() + (alignment() & Qt::AlignVCenter ? room / 2 : alignment() & Qt::AlignBottom ? room : 0);
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask ? alignment() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    for (const QString& line : shown) {
        painter.drawText(QRect(area.left(), y, area.width(), spacing), across | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += spacing;
    }
}

bool LineLimitedLabel::isCut(const QStringList& shown) const {
    return !shown.isEmpty() && shown.last().endsWith(QChar(0x2026)) && !text().endsWith(QChar(0x2026));
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    followTip(isCut(shownLines(contentsRect().width())));
}

void LineLimitedLabel::followTip(bool cut) {
    // A tip that is present while tipIsText_ is false was set by other code and is left alone.
    if (!toolTip().isEmpty() && !tipIsText_) return;
    const QString whole = Look::plainTip(text());
    if (cut && toolTip() != whole) setToolTip(whole);
    // Only a tip the label gave itself is taken away.
    if (!cut && tipIsText_) setToolTip({});
    tipIsText_ = cut;
}
