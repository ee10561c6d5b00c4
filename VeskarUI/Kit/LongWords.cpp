#include "VeskarUI/Kit/LongWords.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Far past any word of any language, and short enough that measuring one to
// its end for each of its lines stays quick.
constexpr qsizetype kLongWord = 1000;

// Whether `text` holds kLongWord characters in a row where no line may break.
bool holdsLongWord(const QString& text) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        if (i - start >= kLongWord) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.constData() + start, i - start);
            qsizetype last = 0;
            for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
                if (at - last >= kLongWord) return true;
                last = at;
            }
        }
        start = i + 1;
    }
    return false;
}

// Whether a paragraph from the one holding `from` to the one holding `to` does.
bool holdsLongWord(const QTextDocument& document, int from, int to) {
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next())
        if (holdsLongWord(block.text())) return true;
    return false;
}

void wrapAnywhere(QTextDocument& document, bool anywhere) {
    QTextOption option = document.defaultTextOption();
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (option.wrapMode() == mode) return;
    option.setWrapMode(mode);
    document.setDefaultTextOption(option);
}

}  // namespace

QTextOption::WrapMode longWordsWrapMode(const QString& text) {
    return holdsLongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void wrapLongWordsAnywhere(QTextDocument& document) {
    wrapAnywhere(document, holdsLongWord(document, 0, document.characterCount()));
    // Told of a change before the layout follows it. A change can only bring
    // a long word into the paragraphs it touched; once one is there, the whole
    // text is looked at again, as the change may have taken it away.
    QObject::connect(&document, &QTextDocument::contentsChange, &document, [&document](int from, int, int added) {
        const bool anywhere = document.defaultTextOption().wrapMode() == QTextOption::WrapAnywhere;
        wrapAnywhere(document, anywhere ? holdsLongWord(document, 0, document.characterCount())
                                        : holdsLongWord(document, from, from + added));
    });
}

QString withBreaksInLongRuns(const QString& text, int run) {
    QString out;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    int length = 0;
    for (qsizetype at = characters.toNextBoundary(); at != -1; at = characters.toNextBoundary()) {
        const QStringView piece = QStringView(text).mid(from, at - from);
        length = piece.size() == 1 && piece.front().isSpace() ? 0 : length + 1;
        if (length > run) out += QChar(0x200B);
        out += piece;
        from = at;
    }
    return out;
}
