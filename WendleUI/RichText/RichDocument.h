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

// Replaces the document's contents (and nothing else: its undo stack records
// the change like any edit).
void write(QTextDocument& document, const RichText& text, const RichInk& ink);
// The document's text, tidied; an empty document is one empty paragraph.
RichText read(const QTextDocument& document);
// The paragraphs from the one holding `from` to the one holding `to`.
RichText read(const QTextDocument& document, int from, int to);

}  // namespace RichDocument
}  // namespace wendle
