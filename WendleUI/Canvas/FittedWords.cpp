#include "WendleUI/Canvas/FittedWords.h"

#include "WendleUI/Canvas/SectionPlaces.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

namespace {
constexpr double kTextLineGap = 3;
constexpr double kStep = 0.05;
}  // namespace

FittedWords::FittedWords() = default;

FittedWords::~FittedWords() = default;

std::unique_ptr<QTextDocument> FittedWords::layOut(const QString& text, double width, double scale, const QColor& ink) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setDefaultFont(SectionPlaces::wordsFont());
    doc->setPlainText(text);
    doc->setTextWidth(std::max(width / scale, 1.0));
    QTextCursor all(doc.get());
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(kTextLineGap, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(spaced);
    QTextCharFormat inked;
    inked.setForeground(ink);
    all.mergeCharFormat(inked);
    return doc;
}

void FittedWords::drawLaidOut(QPainter& p, QTextDocument& doc, QPointF at, double scale, QSizeF room) {
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    doc.drawContents(&p, QRectF(QPointF(0, 0), room / scale));
    p.restore();
}

void FittedWords::draw(QPainter& p, const QString& text, QPointF at, QSizeF room, const QColor& ink) {
    if (!doc_ || text != text_ || room != room_ || ink != ink_) {
        text_ = text;
        room_ = room;
        ink_ = ink;
        // At `kLeast` when no scale fits.
        for (scale_ = 1.0;; scale_ -= kStep) {
            doc_ = layOut(text, room.width(), scale_, ink);
            if (doc_->size().height() * scale_ <= room.height() || scale_ - kStep < kLeast - 1e-9) break;
        }
    }
    drawLaidOut(p, *doc_, at, scale_, room);
}

}  // namespace wendle
