/*
 * Splits text at newlines, wraps it to a width and draws it. Painting and lineRects share one
 * layout routine, text and font, so for the same width the rectangles reported are those painted.
 * Nothing is cached: each call lays the text out anew.
 */
#include "WendleUI/Small/NoteWords.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <QTextLayout>

namespace wendle {

namespace {

// Lays out `text` in lines of `width`, 3 points apart, from the inset.
template <class Each>
void eachLine(const QString& text, const QFont& font, double width, Each each) {
    double y = NoteWords::kInset.y();
    // Empty parts are kept, and an empty paragraph still yields one line, so blank lines take up
    // height.
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The inset comes off the leading side only: a width of 205 leaves 200 for the line.
            // The floor of 1 keeps very narrow widths from going to zero or below.
            line.setLineWidth(std::max(1.0, width - NoteWords::kInset.x()));
            line.setPosition(QPointF(NoteWords::kInset.x(), y));
            y += line.rect().height() + NoteWords::kLineSpacing;
        }
        layout.endLayout();
        each(layout);
    }
}

}  // namespace

QFont NoteWords::noteFont() { return planningFont(kSize); }

NoteWords::NoteWords(QString text, QString placeholder, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), placeholder_(std::move(placeholder)) {
    setAccessibleName(shown());
}

void NoteWords::setText(const QString& text) {
    text_ = text;
    setAccessibleName(shown());
    update();
}

std::vector<QRectF> NoteWords::lineRects(double width) const {
    std::vector<QRectF> rects;
    eachLine(shown(), noteFont(), width, [&rects](QTextLayout& layout) {
        for (int i = 0; i < layout.lineCount(); ++i) rects.push_back(layout.lineAt(i).rect());
    });
    return rects;
}

void NoteWords::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    p.setPen((text_.isEmpty() ? Planning::inkFaint() : Planning::ink()).in(this));
    // The line positions already include the inset and the running height, so each layout is drawn
    // with no offset.
    eachLine(shown(), noteFont(), width(), [&p](QTextLayout& layout) { layout.draw(&p, QPointF()); });
}

}  // namespace wendle
