#include "WendleUI/Canvas/FittedWords.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleUI/Canvas/SectionPlaces.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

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
    // Wrapped as the section's editor wraps.
    wrapLongWordsAnywhere(*doc);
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

double FittedWords::firstLikelyFit(const QTextDocument& full, double width, double height) {
    // Laid out wider, a paragraph takes at least as many lines as its words
    // fill end to end, each as tall as at full size: a height no layout at
    // that scale comes under, so no larger scale than the one found can fit.
    struct Paragraph {
        double words = 0;  // the natural widths of its lines, end to end
        double line = 0;   // the height of one line
    };
    std::vector<Paragraph> paragraphs;
    const QAbstractTextDocumentLayout* laidOut = full.documentLayout();
    for (QTextBlock block = full.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 0;
        if (lines == 0) continue;
        Paragraph para;
        for (int i = 0; i < lines; ++i) para.words += layout->lineAt(i).naturalTextWidth();
        // From its top to the next one's, with the space under its lines.
        const QTextBlock next = block.next();
        const double bottom = next.isValid() ? laidOut->blockBoundingRect(next).top() : full.size().height();
        para.line = (bottom - laidOut->blockBoundingRect(block).top()) / lines;
        paragraphs.push_back(para);
    }
    double scale = 1.0 - kStep;
    for (; scale - kStep >= kLeast - 1e-9; scale -= kStep) {
        double least = 0;
        for (const Paragraph& para : paragraphs)
            least += std::max(1.0, std::ceil(para.words * scale / std::max(width, 1.0) - 1e-6)) * para.line;
        if (least * scale <= height) break;
    }
    return scale;
}

void FittedWords::draw(QPainter& p, const QString& text, QPointF at, QSizeF room, const QColor& ink) {
    if (!doc_ || text != text_ || room != room_ || ink != ink_) {
        text_ = text;
        room_ = room;
        ink_ = ink;
        // The largest scale, in steps down to `kLeast`, at which the words
        // fit (`kLeast` when none does). The full-size layout tells which
        // scales cannot fit, so the search starts at the first that may.
        scale_ = 1.0;
        doc_ = layOut(text, room.width(), scale_, ink);
        layouts_ = 1;
        if (doc_->size().height() > room.height()) {
            for (scale_ = firstLikelyFit(*doc_, room.width(), room.height());; scale_ -= kStep) {
                doc_ = layOut(text, room.width(), scale_, ink);
                ++layouts_;
                if (doc_->size().height() * scale_ <= room.height() || scale_ - kStep < kLeast - 1e-9) break;
            }
        }
    }
    drawLaidOut(p, *doc_, at, scale_, room);
}

}  // namespace wendle
