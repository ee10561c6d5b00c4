/*
 * Shows read-only text that tells its layout how tall it wants to be at a given width. Heights
 * come from laying out a copy of the document, and the results are kept until the text's revision
 * or the font changes. The cap on height is applied afterwards, so moving it discards no measure.
 * Changes of words, cap or font call updateGeometry so that the layout asks again.
 */
#include "WendleUI/WriteUp/WriteUpNote.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>
#include <algorithm>
#include <memory>

namespace wendle {

WriteUpNote::WriteUpNote(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WriteUpNote::say(const QString& words) {
    // Setting the text again would drop the reader's selection and scroll position.
    if (words == toPlainText()) return;
    setPlainText(words);
    updateGeometry();
}

void WriteUpNote::setTallest(int tallest) {
    if (tallest == tallest_) return;
    tallest_ = tallest;
    updateGeometry();
}

int WriteUpNote::lineHeight() const { return QFontMetrics(font()).lineSpacing(); }

void WriteUpNote::measureRevision() const {
    const int revision = document()->revision();
    if (revision == measuredRevision_) return;
    measuredRevision_ = revision;
    measured_ = {};
    widest_ = -1;
}

int WriteUpNote::wholeHeight(int width) const {
    measureRevision();
    for (const Measure& m : measured_)
        if (m.width == width) return m.height;
    // Laid out on a copy: the note's own document keeps the width it is shown at.
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDefaultFont(font());
    copy->setTextWidth(std::max(width, 1));
    // The two slots are filled in turn: a third width overwrites the first, and asking for that
    // one again lays the text out anew.
    Measure& slot = measured_[oldestMeasure_];
    oldestMeasure_ = (oldestMeasure_ + 1) % measured_.size();
    slot.width = width;
    slot.height = std::max(qCeil(copy->documentLayout()->documentSize().height()), lineHeight());
    return slot.height;
}

int WriteUpNote::widestLine() const {
    measureRevision();
    // -1 means not measured yet; 0 is a real answer, the width of an empty text.
    if (widest_ >= 0) return widest_;
    const QFontMetrics metrics(font());
    widest_ = 0;
    for (const QString& line : toPlainText().split(u'\n')) widest_ = std::max(widest_, metrics.horizontalAdvance(line));
    return widest_;
}

int WriteUpNote::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int whole = wholeHeight(width - m.left() - m.right()) + m.top() + m.bottom();
    // The cap gives way to one line plus margins. With no margins and a 15-pixel line, a text 90
    // tall capped at 40 takes 40, and capped at 5 takes 15.
    return std::min(whole, std::max(tallest_, lineHeight() + m.top() + m.bottom()));
}

QSize WriteUpNote::sizeHint() const {
    // As wide as its words on one line, up to a comfortable reading width.
    const QMargins m = contentsMargins();
    // A widest line of 300 asks for 301 plus margins; one of 700 stops at 520 and the height grows
    // with the wrapped lines.
    const int width = std::min(widestLine() + 1, 520) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize WriteUpNote::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {QFontMetrics(font()).averageCharWidth() * 8 + m.left() + m.right(), lineHeight() + m.top() + m.bottom()};
}

void WriteUpNote::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    // A new font need not alter the document's revision, so the kept measures are marked stale by
    // hand.
    measuredRevision_ = -1;  // measured again in the new font
    updateGeometry();
}

}  // namespace wendle
