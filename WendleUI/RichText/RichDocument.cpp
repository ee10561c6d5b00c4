#include "WendleUI/RichText/RichDocument.h"

#include "WendleCore/Board/Palette.h"
#include "WendleUI/Small/UndoStepEnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <vector>

namespace wendle::RichDocument {

namespace {

using Size = RichText::Para::Size;

// Point sizes that lay out at the given pixel sizes: a document without a
// paint device measures at the primary screen's logical resolution.
double pointsFor(double pixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The resolution is rounded to a whole number, and 96 is taken when there is no screen. At 96
    // dpi, 22 pixels become 16.5 points.
    const double dpi = screen ? double(qRound(screen->logicalDotsPerInchY())) : 96.0;
    return pixels * 72.0 / dpi;
}

// A hex the palette cannot read gives white, so the caller always has a colour to paint with.
QColor swatchColour(const QString& hex) {
    const auto rgb = Palette::rgb(hex);
    return rgb ? QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b)) : QColor(Qt::white);
}

// Text on a highlight is dark in both appearances: the highlights are light.
const QColor kOnHighlight(0x1D, 0x1D, 0x1F);

// A property of another type counts as absent; an empty string is still a value.
std::optional<QString> stringProperty(const QTextFormat& format, int key) {
    if (!format.hasProperty(key)) return std::nullopt;
    const QVariant value = format.property(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

// What stands in a document for a stored character the document would take
// for its own, given the character after it (none at a paragraph's end); none
// for every other character. A carriage return is a line break, but none of
// its own where a line feed or the paragraph's end breaks the line anyway.
QChar standIn(QChar c, QChar next) {
    // In "a\rb" the return shows as a line separator. In "a\r" and "a\r\n" it shows as a
    // zero-width space, which holds its place without a second break.
    switch (c.unicode()) {
    case u'\r': return next.isNull() || next == u'\n' ? QChar(0x200B) : QChar(QChar::LineSeparator);
    case QChar::ParagraphSeparator: return QChar(QChar::LineSeparator);
    case 0xFDD0:
    case 0xFDD1:
    case QChar::ObjectReplacementCharacter: return QChar(QChar::ReplacementCharacter);
    default: return QChar();
    }
}

// A note may hold these characters as its own text, so a match means something only in looks that
// carry keptKey.
bool isStandIn(QChar c) {
    return c == QChar(0x200B) || c == QChar(QChar::LineSeparator) || c == QChar(QChar::ReplacementCharacter);
}

// False becomes absent, so a run without the look carries no flag at all.
std::optional<bool> onlyTrue(bool flag) { return flag ? std::optional(true) : std::nullopt; }

// The stored characters of a fragment's text in these looks: a stand-in gives
// the character it carries back. Pictures and other objects have no place in
// a note.
QString storedOf(const QTextCharFormat& f, QString text) {
    text.remove(QChar::ObjectReplacementCharacter);
    if (const auto kept = stringProperty(f, keptKey); kept && kept->size() == 1 && !standIn(kept->front(), {}).isNull())
        for (QChar& c : text)
            if (isStandIn(c)) c = kept->front();
    return text;
}

// The paragraph of a block, or of its words from `from` to `to`.
RichText::Para readBlock(const QTextBlock& block, int from = 0, int to = std::numeric_limits<int>::max()) {
    RichText::Para para;
    QTextBlock::iterator it = block.begin();
    // The size comes from the block's first fragment even when `from` lies further on; a block
    // without characters has only its own character format to tell it.
    const QTextCharFormat first = it.atEnd() ? block.charFormat() : it.fragment().charFormat();
    para.size = sizeOf(first);
    para.centred = onlyTrue(block.blockFormat().alignment().testFlag(Qt::AlignHCenter));
    const bool boldFace = para.size == Size::title || para.size == Size::heading;
    for (; !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        // Positions count from the document's start. For a fragment at 10 of length 5, with `from`
        // 12 and `to` 14, the piece is mid(2, 2).
        const int start = std::max(from, fragment.position());
        const int end = std::min(to, fragment.position() + fragment.length());
        if (start >= end) continue;
        const QTextCharFormat f = fragment.charFormat();
        RichText::Run run = runOf(f, boldFace);
        run.text = storedOf(f, fragment.text().mid(start - fragment.position(), end - start));
        para.runs.push_back(std::move(run));
    }
    return para;
}

}  // namespace

// The run comes back without text, which readBlock fills in. The painted foreground and background
// are not looked at, only their keys.
RichText::Run runOf(const QTextCharFormat& f, bool boldFace) {
    return RichText::Run(QString(), boldFace ? std::nullopt : onlyTrue(f.fontWeight() >= QFont::Bold),
                         onlyTrue(f.fontItalic()), onlyTrue(f.fontUnderline()), onlyTrue(f.fontStrikeOut()),
                         stringProperty(f, colourKey), stringProperty(f, markKey));
}

QFont baseFont(Size size) {
    // The face is the application's; weight, italic and spacing are set outright, so nothing of
    // the application font's own style shows in a note.
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    switch (size) {
    case Size::title:
        font.setPointSizeF(pointsFor(22));
        font.setWeight(QFont::Bold);
        break;
    case Size::heading:
        font.setPointSizeF(pointsFor(16.5));
        font.setWeight(QFont::DemiBold);
        break;
    case Size::body:
        font.setPointSizeF(pointsFor(13.5));
        font.setWeight(QFont::Normal);
        break;
    case Size::small:
        font.setPointSizeF(pointsFor(11.5));
        font.setWeight(QFont::Normal);
        break;
    }
    font.setItalic(false);
    return font;
}

QTextCharFormat runFormat(const RichText::Run& run, Size size, bool, const RichInk& ink) {
    QTextCharFormat f;
    QFont font = baseFont(size);
    // Bold only raises the weight: a heading's DemiBold becomes Bold, and a run without it keeps
    // the weight of its size.
    if (run.b.value_or(false)) font.setWeight(QFont::Bold);
    font.setItalic(run.i.value_or(false));
    // Setting all font properties also writes the font's own underline and strike-out, so the
    // run's flags must be set after it.
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    f.setFontUnderline(run.u.value_or(false));
    f.setFontStrikeOut(run.s.value_or(false));
    const auto word = Palette::word(run.colour);
    // A colour key the palette does not know paints in the paragraph's ink, while the key itself
    // is still kept below.
    f.setForeground(word ? swatchColour(word->hex) : size == Size::small ? ink.soft : ink.ink);
    f.setProperty(sizeKey, RichText::Para::name(size));
    if (run.colour) f.setProperty(colourKey, *run.colour);
    if (const auto mark = Palette::mark(run.mark)) {
        f.setProperty(markKey, mark->key);
        f.setBackground(swatchColour(mark->hex));
        // A run with a colour key keeps the foreground set above, even on a highlight.
        if (!run.colour) f.setForeground(kOnHighlight);
    }
    return f;
}

// An empty run still carries the size key, which is how a paragraph without characters keeps its
// size.
QTextCharFormat emptyRunFormat(Size size, bool centred, const RichInk& ink) {
    return runFormat(RichText::Run(), size, centred, ink);
}

QTextBlockFormat paraFormat(bool centred) {
    QTextBlockFormat f;
    f.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeading);
    f.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    return f;
}

std::optional<Size> sizeOf(const QTextFormat& format) {
    const auto name = stringProperty(format, sizeKey);
    const auto size = name ? RichText::Para::sizeFromName(*name) : std::nullopt;
    // Body reads as no size, so a paragraph written as body equals one that has no size key.
    if (size == Size::body) return std::nullopt;
    return size;
}

Size sizedOf(const QTextFormat& format) { return sizeOf(format).value_or(Size::body); }

void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format, QChar after) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar stand = standIn(text[i], i + 1 < text.size() ? text[i + 1] : after);
        if (stand.isNull()) continue;
        if (i > from) cursor.insertText(text.mid(from, i - from), format);
        QTextCharFormat kept = format;
        kept.setProperty(keptKey, QString(text[i]));
        cursor.insertText(QString(stand), kept);
        from = i + 1;
    }
    if (from < text.size()) cursor.insertText(text.mid(from), format);
}

QTextCharFormat typingFormat(QTextCharFormat format) {
    format.clearProperty(keptKey);
    return format;
}

namespace {

// The looks of the character at `position`.
QTextCharFormat formatOf(const QTextDocument& document, int position) {
    // A cursor reports the looks of the character before it, hence position + 1. It is made from
    // the block because a cursor cannot be made from a const document.
    QTextCursor at(document.findBlock(position));
    at.setPosition(position + 1);
    return at.charFormat();
}

}  // namespace

QTextCharFormat writingFormat(const QTextDocument& document, int position, const QTextCharFormat& coming) {
    if (!coming.hasProperty(keptKey)) return coming;
    const QTextBlock block = document.findBlock(position);
    for (int at = position - 1; at >= block.position(); --at)
        if (QTextCharFormat looks = formatOf(document, at); !looks.hasProperty(keptKey)) return looks;
    return typingFormat(coming);
}

void unmarkWritten(QTextCursor& step, int from, int to) {
    const QTextDocument& document = *step.document();
    for (int at = std::max(from, 0); at < to; ++at) {
        // One past a separator is the next paragraph's start, where the cursor would report that
        // paragraph's looks.
        if (document.characterAt(at) == QChar::ParagraphSeparator) continue;
        const QTextCharFormat came = formatOf(document, at);
        if (!came.hasProperty(keptKey)) continue;
        step.setPosition(at);
        step.setPosition(at + 1, QTextCursor::KeepAnchor);
        // The looks are sought from `from`, not `at`, so they come from the words before the
        // written stretch. Only formats change, so the positions stay valid.
        step.setCharFormat(writingFormat(document, from, came));
    }
}

QTextCharFormat restyled(QTextCharFormat looks, const QTextCharFormat& old) {
    if (old.hasProperty(keptKey)) looks.setProperty(keptKey, old.property(keptKey));
    return looks;
}

namespace {

struct KeptReturn {
    int at;
    QChar shown;   // the stand-in in the document
    QChar wanted;  // the one the paragraph's characters call for
    QTextCharFormat format;
};

// The carriage returns kept in the paragraphs from `from` to `to`.
std::vector<KeptReturn> keptReturns(const QTextDocument& document, int from, int to) {
    std::vector<KeptReturn> found;
    const QTextBlock last = document.findBlock(std::max(from, to));
    for (QTextBlock block = document.findBlock(std::min(from, to)); block.isValid(); block = block.next()) {
        // A block's length counts its separator, so `end` is the separator's position and the
        // character before it has no next one.
        const int end = block.position() + block.length() - 1;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (stringProperty(fragment.charFormat(), keptKey) != QStringLiteral("\r")) continue;
            const QString text = fragment.text();
            for (int i = 0; i < int(text.size()); ++i) {
                const int at = fragment.position() + i;
                const QChar next = at + 1 < end ? document.characterAt(at + 1) : QChar();
                found.push_back({at, text[i], standIn(u'\r', next), fragment.charFormat()});
            }
        }
        // When the later position lies in no block, only the first paragraph is searched.
        if (!last.isValid() || block == last) break;
    }
    return found;
}

}  // namespace

bool holdsKeptReturns(const QTextDocument& document, int from, int to) {
    return !keptReturns(document, from, to).empty();
}

void settleStandIns(QTextCursor& step, int from, int to) {
    // The list is complete before the first change, and each change puts one character in the
    // place of one, so later positions hold. Typing "b" after "a\r" turns the zero-width space at
    // 1 into a line separator.
    for (const KeptReturn& r : keptReturns(*step.document(), from, to)) {
        if (r.shown == r.wanted) continue;
        step.setPosition(r.at);
        step.setPosition(r.at + 1, QTextCursor::KeepAnchor);
        step.insertText(QString(r.wanted), r.format);
    }
}

void write(QTextDocument& document, const RichText& text, const RichInk& ink) {
    QTextCursor cursor(&document);
    // Emptying and refilling make one undo step; RichEditor::reink counts on one step for each
    // text written.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    bool first = true;
    for (const RichText::Para& para : text.paras) {
        const bool centred = para.centred.value_or(false);
        const QTextCharFormat empty = emptyRunFormat(para.sized(), centred, ink);
        if (first) {
            // Removing everything leaves one empty block, which the first paragraph takes over;
            // inserting a block for it would leave an empty line above.
            cursor.setBlockFormat(paraFormat(centred));
            cursor.setBlockCharFormat(empty);
            cursor.setCharFormat(empty);
        } else {
            cursor.insertBlock(paraFormat(centred), empty);
        }
        first = false;
        for (std::size_t k = 0; k < para.runs.size(); ++k) {
            // A return ending this run is judged by the next run's first character: "a\r" followed
            // by "b" gets a line separator.
            const bool more = k + 1 < para.runs.size() && !para.runs[k + 1].text.isEmpty();
            const QChar after = more ? para.runs[k + 1].text.front() : QChar();
            insertText(cursor, para.runs[k].text, runFormat(para.runs[k], para.sized(), centred, ink), after);
        }
    }
    // A text written in as a step of the history (an appearance's ink) ends it.
    closeUndoStep(cursor);
    cursor.endEditBlock();
}

RichText readWords(const QTextDocument& document, int from, int to) {
    std::vector<RichText::Para> paras;
    // `from` must not be greater than `to` here. A range ending at a paragraph's very start takes
    // that paragraph in without runs, so the break before it counts.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next())
        paras.push_back(readBlock(block, from, to));
    return RichText(std::move(paras)).tidied();
}

RichText read(const QTextDocument& document) { return read(document, 0, document.characterCount()); }

RichText read(const QTextDocument& document, int from, int to) {
    std::vector<RichText::Para> paras;
    const QTextBlock last = document.findBlock(std::max(from, to));
    for (QTextBlock block = document.findBlock(std::min(from, to)); block.isValid(); block = block.next()) {
        // An empty last paragraph has no character of its own to carry looks:
        // it reads back plain, whatever its block says.
        const bool emptyLast = !block.next().isValid() && block.length() <= 1;
        paras.push_back(emptyLast ? RichText::Para() : readBlock(block));
        // When `to` lies in no block, as when it is past the last character, the loop runs to the
        // document's end.
        if (last.isValid() && block == last) break;
    }
    return RichText(std::move(paras)).tidied();
}

}  // namespace wendle::RichDocument
