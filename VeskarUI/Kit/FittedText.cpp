/*
 * Measures text with font metrics and shrinks, cuts or wraps it to a width, working on copies
 * throughout. lines() does the wrapping: wordsBroken() uses it for a single long word, and it
 * hands the last line allowed to elidedLine(), which flattens line breaks through oneLine().
 */
#include "VeskarUI/Kit/FittedText.h"

#include "VeskarUI/Kit/LongWords.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>

FittedText FittedText::fit(const QString& text, QFont font, double room, double smallest) {
    const auto tooWide = [&] { return QFontMetricsF(font).horizontalAdvance(text) > room; };
    // pixelSize() is -1 for a font sized in points. From 13 pixels with a smallest of 11, the
    // sizes tried are 13, 12 and 11.
    if (font.pixelSize() > 0) {
        while (tooWide() && font.pixelSize() - 1 >= smallest) font.setPixelSize(font.pixelSize() - 1);
    } else {
        while (tooWide() && font.pointSizeF() - 0.5 >= smallest) font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, room))};
}

QString FittedText::elidedLine(const QString& text, const QFont& font, double room) {
    return QFontMetricsF(font).elidedText(oneLine(text), Qt::ElideRight, std::max(0.0, room));
}

QString FittedText::oneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    return line;
}

int FittedText::leftInOwnDirection(const QString& line) {
    return Qt::AlignLeft | Qt::AlignAbsolute | (line.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

QStringList FittedText::lines(const QString& text, const QFont& font, double width, int most) {
    // The pair \r\n is tried first, so it counts as one break and not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QStringList lines;
    qsizetype lastAt = 0;  // where the last line taken begins in `text`
    qsizetype from = 0;    // where the paragraph being laid out begins
    // Reaching text.size() still counts, so an empty text, or the end after a final break, gives
    // an empty line.
    while (from <= text.size()) {
        const QRegularExpressionMatch next = breaks.match(text, from);
        const qsizetype end = next.hasMatch() ? next.capturedStart() : text.size();
        const QString paragraph = text.mid(from, end - from);
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(longWordsWrapMode(paragraph));
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // This extra line exists only when text is left over, so text that fills exactly
            // `most` lines comes back uncut.
            if (most > 0 && lines.size() == most) {
                // More follows the last line there is room for: it ends where it is cut.
                layout.endLayout();
                lines.back() = elidedLine(text.mid(lastAt), font, width);
                return lines;
            }
            // textStart() counts within the paragraph; adding `from` makes it a position in the
            // whole text, where the cut line is taken from.
            lastAt = from + line.textStart();
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (!next.hasMatch()) break;
        from = next.capturedEnd();
    }
    return lines;
}

// A limit of 0 lets a long word take as many lines as it needs; splitting and joining on the same
// space keeps repeated spaces.
QString FittedText::wordsBroken(const QString& text, const QFont& font, double widest) {
    QStringList words = text.split(u' ');
    for (QString& word : words)
        if (QFontMetricsF(font).horizontalAdvance(word) > widest) word = lines(word, font, widest, 0).join(u'\n');
    return words.join(u' ');
}
