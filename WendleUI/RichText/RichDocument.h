#pragma once
#include "WendleCore/Board/RichText.h"
#include "WendleUI/RichText/RichInk.h"

#include <QFont>
#include <QTextFormat>

class QTextDocument;
class QTextCursor;

namespace wendle {

// Rich text as a QTextDocument and back. Paragraphs are blocks (alignment,
// line height 3 points more than the font's), runs are fragments (weight,
// italic, underline, strike, foreground and background), and the stored keys
// ride along as string properties: a run's colour key, its highlight key and
// its paragraph's size. Reading back takes the keys, never the painted colours,
// so a colour key the palette does not know survives and an unknown highlight
// (which was never painted) is lost; bold is not kept in titles and headings,
// whose fonts are bold anyway; an empty last paragraph reads back without
// size or centring.
namespace RichDocument {

enum Property {
    colourKey = QTextFormat::UserProperty + 1,
    markKey,
    sizeKey,
    keptKey,  // on a stand-in: the stored character it shows (see insertText)
};

// The font of a paragraph size in the program's face: title 22 bold, heading
// 16.5 semibold, body 13.5, small 11.5, all in board points (one point a pixel).
QFont baseFont(RichText::Para::Size size);
// The looks of one run in a paragraph of that size and alignment.
QTextCharFormat runFormat(const RichText::Run& run, RichText::Para::Size size, bool centred, const RichInk& ink);
// The looks of typing in an empty run of such a paragraph.
QTextCharFormat emptyRunFormat(RichText::Para::Size size, bool centred, const RichInk& ink);
QTextBlockFormat paraFormat(bool centred);
// A paragraph size read from a format's size key: none for body, unknown or absent.
// The run a fragment's looks stand for; bold is not kept where the paragraph's face is bold.
RichText::Run runOf(const QTextCharFormat& format, bool boldFace);
std::optional<RichText::Para::Size> sizeOf(const QTextFormat& format);
RichText::Para::Size sizedOf(const QTextFormat& format);

// Inserts stored text in the looks given; `after` is the stored character
// that follows it in its paragraph (none at the paragraph's end). The
// characters a document takes for its own (a carriage return or U+2029 ends a
// block there, U+FDD0 and U+FDD1 are its frame marks, U+FFFC an object) go in
// as stand-ins the layout shows (a line break, or U+FFFD), each carrying the
// character it stands for, so that reading gives every stored character back.
void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format, QChar after = QChar());
// Looks to type in: a stand-in's mark is not passed on to what is typed after it.
QTextCharFormat typingFormat(QTextCharFormat format);
// Looks for words written at `position` that would come in `coming`: a
// stand-in's looks (words in them would read back as its character) give way
// to those of the words before the stand-ins there in the paragraph, or, with
// none before them, to the stand-in's own without its mark.
QTextCharFormat writingFormat(const QTextDocument& document, int position, const QTextCharFormat& coming);
// After words were written from `from` to `to`, inside the edit's step (`step`
// has it open): those that came in with a stand-in's mark take the looks words
// written there take.
void unmarkWritten(QTextCursor& step, int from, int to);
// New looks for characters that had `old`: a stand-in stays one.
QTextCharFormat restyled(QTextCharFormat looks, const QTextCharFormat& old);
// Whether the paragraphs from `from` to `to` hold a stored carriage return.
bool holdsKeptReturns(const QTextDocument& document, int from, int to);
// After an edit of the paragraphs from `from` to `to`, inside the edit's step
// (`step` has it open): a carriage return's stand-in there is a line break
// where something follows it in its paragraph, and none where nothing does,
// as the text would be shown loaded anew.
void settleStandIns(QTextCursor& step, int from, int to);

// The words from `from` to `to`, paragraph by paragraph: the first and the
// last only from and to there.
RichText readWords(const QTextDocument& document, int from, int to);

// Replaces the document's contents (and nothing else: its undo stack records
// the change like any edit).
void write(QTextDocument& document, const RichText& text, const RichInk& ink);
// The document's text, tidied; an empty document is one empty paragraph.
RichText read(const QTextDocument& document);
// The paragraphs from the one holding `from` to the one holding `to`.
RichText read(const QTextDocument& document, int from, int to);

}  // namespace RichDocument
}  // namespace wendle
