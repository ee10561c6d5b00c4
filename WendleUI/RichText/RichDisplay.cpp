/*
 * Shows rich text without an editor, through a QTextDocument kept between paints. show brings the
 * document up to date and tells whether anything changed; height and paint then work from what it
 * stored, so it has to come first for them to reflect a text.
 */
#include "WendleUI/RichText/RichDisplay.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleUI/RichText/RichDocument.h"
#include "WendleUI/RichText/RichWords.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace wendle {

RichDisplay::RichDisplay() = default;

RichDisplay::~RichDisplay() = default;

bool RichDisplay::show(const RichText& text, double width, const RichInk& ink) {
    if (document_ && width == width_ && ink == ink_ && text == text_) return false;
    const bool fresh = !document_;
    if (fresh) {
        // Made at the first showing: cards that are no notes never need one.
        document_ = std::make_unique<QTextDocument>();
        document_->setDocumentMargin(0);
        document_->setUndoRedoEnabled(false);
        document_->setDefaultFont(RichDocument::baseFont(RichText::Para::Size::body));
        // Wrapped as the editor wraps.
        wrapLongWordsAnywhere(*document_);
    }
    // Writing the text again is kept for a new text or ink; a change of width alone only wraps the
    // existing document anew.
    if (fresh || !(ink == ink_) || text != text_) RichDocument::write(*document_, text, ink);
    document_->setTextWidth(width);
    text_ = text;
    width_ = width;
    ink_ = ink;
    empty_ = text.plain().isEmpty();
    return true;
}

double RichDisplay::height() const {
    const double line = QFontMetricsF(RichDocument::baseFont(RichText::Para::Size::body)).height();
    // Never less than one body line, so an empty text has room for its placeholder; a part of a
    // unit is rounded up, 40.2 to 41.
    return std::ceil(std::max(document_ ? document_->size().height() : 0.0, line));
}

void RichDisplay::paint(QPainter& painter, QPointF at, const QRectF& clip) const {
    if (!document_) return;
    painter.save();
    if (empty_) {
        painter.setFont(RichDocument::baseFont(RichText::Para::Size::body));
        painter.setPen(ink_.faint);
        painter.drawText(QRectF(at, QSizeF(width_, height())), int(Qt::AlignLeading | Qt::AlignTop), RichWords::typeSomething());
    } else {
        painter.translate(at);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, ink_.ink);
        // The painter has moved to the text's corner, so the clip moves back by as much: with the
        // text at (10, 20), a clip starting at (10, 50) starts at (0, 30).
        context.clip = clip.translated(-at);
        document_->documentLayout()->draw(&painter, context);
    }
    painter.restore();
}

}  // namespace wendle
