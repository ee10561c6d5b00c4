// Format changes on the view: sizes, centring and lists on the selection's
// paragraphs, inline looks on its runs or on the typing looks.
#include "WendleCore/Board/Palette.h"
#include "WendleUI/RichText/RichDocument.h"
#include "WendleUI/RichText/RichTextView.h"
#include "WendleUI/Small/UndoStepEnd.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>
#include <vector>

namespace wendle {

namespace {

using Size = RichText::Para::Size;

bool boldFace(Size size) { return size == Size::title || size == Size::heading; }

// One fragment's place and looks, read before any of them changes (changing
// looks splits and joins fragments, so their handles go stale).
struct Piece {
    int position;
    int length;
    QTextCharFormat format;
};

std::vector<Piece> piecesOf(const QTextBlock& block) {
    std::vector<Piece> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) pieces.push_back({it.fragment().position(), it.fragment().length(), it.fragment().charFormat()});
    return pieces;
}

// The last paragraph a selection holds: one it ends at the start of is not
// among them (the selection holds only the line break before it).
QTextBlock lastHeld(const QTextDocument& document, int start, int end) {
    return document.findBlock(end > start ? end - 1 : end);
}

bool centredAt(const QTextDocument& document, int position) {
    return document.findBlock(position).blockFormat().alignment().testFlag(Qt::AlignHCenter);
}

}  // namespace

void RichTextView::apply(const RichEdit& edit) {
    using K = RichEdit::Kind;
    if (scene() && !hasFocus()) setFocus(Qt::OtherFocusReason);
    const Range range = selection();
    switch (edit.kind) {
    case K::size:
        applySize(edit.size, range.start, range.end);
        break;
    case K::centre:
        applyCentre();
        break;
    case K::bullets:
    case K::numbers:
    case K::ticks:
        toggleList(edit);
        break;
    case K::bold:
    case K::italic:
    case K::underline:
    case K::strike:
    case K::colour:
    case K::mark:
        applyInline(edit);
        break;
    }
    publishLooks();
}

void RichTextView::applySize(Size size, int from, int to) {
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const QTextBlock last = lastHeld(*document(), from, to);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        const std::vector<Piece> pieces = piecesOf(block);
        const bool wasBold = boldFace(RichDocument::sizedOf(pieces.empty() ? block.charFormat() : pieces.front().format));
        // A size leaves each paragraph's alignment as it was.
        const bool centred = block.blockFormat().alignment().testFlag(Qt::AlignHCenter);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(RichDocument::paraFormat(centred));
        cursor.setBlockCharFormat(RichDocument::emptyRunFormat(size, centred, ink_));
        for (const Piece& piece : pieces) {
            cursor.setPosition(piece.position);
            cursor.setPosition(piece.position + piece.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(RichDocument::restyled(
                RichDocument::runFormat(RichDocument::runOf(piece.format, wasBold), size, centred, ink_), piece.format));
        }
        if (block == last) break;
    }
    cursor.endEditBlock();
    // Typing goes on in the new size, with its own looks kept.
    QTextCursor typing = textCursor();
    if (typing.hasSelection()) return;
    const QTextCharFormat before = typing.charFormat();
    typing.setCharFormat(RichDocument::runFormat(RichDocument::runOf(before, boldFace(RichDocument::sizedOf(before))), size,
                                                 centredAt(*document(), typing.position()), ink_));
    setTextCursor(typing);
}

void RichTextView::applyCentre() {
    const Range range = selection();
    const bool centred = !centredAt(*document(), range.start);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const QTextBlock last = lastHeld(*document(), range.start, range.end);
    for (QTextBlock block = document()->findBlock(range.start); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        cursor.mergeBlockFormat(RichDocument::paraFormat(centred));
        if (block == last) break;
    }
    cursor.endEditBlock();
}

void RichTextView::toggleList(const RichEdit& edit) {
    const Range range = selection();
    std::vector<QTextBlock> blocks;
    const QTextBlock last = lastHeld(*document(), range.start, range.end);
    for (QTextBlock block = document()->findBlock(range.start); block.isValid(); block = block.next()) {
        blocks.push_back(block);
        if (block == last) break;
    }
    if (blocks.empty()) return;
    // The first paragraph decides: a list of any kind there switches lists off.
    const bool on = !RichText::listMarker(blocks.front().text());
    // A marker put in or taken out before the caret moves it, which would drop
    // the looks chosen for the typing there: they are kept.
    const QTextCursor caret = textCursor();
    const std::optional<QTextCharFormat> typing = caret.hasSelection() ? std::nullopt : std::optional(caret.charFormat());
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (std::size_t k = blocks.size(); k-- > 0;) {
        const QTextBlock& block = blocks[k];
        if (const auto marker = RichText::listMarker(block.text())) {
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + int(marker->size()), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (!on) continue;
        cursor.setPosition(block.position());
        // An empty paragraph gives its marker its own looks, or the typing's
        // when the caret is in it.
        const bool typedHere = typing && block.contains(caret.position());
        const QTextCharFormat looks = block.length() > 1 ? formatAt(block.position()) : typedHere ? *typing : block.charFormat();
        cursor.insertText(edit.marker(k), looks);
    }
    closeUndoStep(cursor);
    cursor.endEditBlock();
    if (!typing) return;
    QTextCursor now = textCursor();
    now.setCharFormat(*typing);
    setTextCursor(now);
}

void RichTextView::applyInline(const RichEdit& edit) {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        const QTextCharFormat typing = cursor.charFormat();
        cursor.setCharFormat(restyle(typing, edit, typing));
        setTextCursor(cursor);
        return;
    }
    const Range range = selection();
    const QTextCharFormat reference = formatAt(range.start);
    QTextCursor part(document());
    part.beginEditBlock();
    const QTextBlock last = document()->findBlock(range.end);
    for (QTextBlock block = document()->findBlock(range.start); block.isValid(); block = block.next()) {
        for (const Piece& piece : piecesOf(block)) {
            const int from = std::max(range.start, piece.position);
            const int to = std::min(range.end, piece.position + piece.length);
            if (from >= to) continue;
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            part.setCharFormat(RichDocument::restyled(restyle(piece.format, edit, reference), piece.format));
        }
        if (block == last) break;
    }
    part.endEditBlock();
}

QTextCharFormat RichTextView::restyle(const QTextCharFormat& format, const RichEdit& edit, const QTextCharFormat& reference) const {
    using K = RichEdit::Kind;
    const Size size = RichDocument::sizedOf(format);
    const bool centred = false;  // alignment lives on the paragraph
    RichText::Run run = RichDocument::runOf(format, boldFace(size));
    const auto toggled = [](bool referenceOn) { return referenceOn ? std::nullopt : std::optional(true); };
    switch (edit.kind) {
    case K::bold:
        // The reference font's own weight: a title's or heading's face counts
        // as bold, so a selection starting there takes bold off.
        run.b = toggled(reference.fontWeight() > QFont::Medium);
        break;
    case K::italic:
        run.i = toggled(reference.fontItalic());
        break;
    case K::underline:
        run.u = toggled(reference.fontUnderline());
        break;
    case K::strike:
        run.s = toggled(reference.fontStrikeOut());
        break;
    case K::colour: {
        const auto swatch = Palette::word(edit.key);
        run.colour = swatch ? std::optional(swatch->key) : std::nullopt;
        break;
    }
    case K::mark: {
        const auto swatch = Palette::mark(edit.key);
        const std::optional<QString> had = reference.hasProperty(RichDocument::markKey)
                                               ? std::optional(reference.stringProperty(RichDocument::markKey))
                                               : std::nullopt;
        run.mark = (had == edit.key || !swatch) ? std::nullopt : std::optional(swatch->key);
        break;
    }
    default:
        return format;
    }
    return RichDocument::runFormat(run, size, centred, ink_);
}

}  // namespace wendle
