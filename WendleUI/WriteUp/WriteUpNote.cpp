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

int WriteUpNote::wholeHeight(int width) const {
    const int revision = document()->revision();
    if (width == measuredWidth_ && revision == measuredRevision_) return measuredHeight_;
    // Laid out on a copy: the note's own document keeps the width it is shown at.
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDefaultFont(font());
    copy->setTextWidth(std::max(width, 1));
    measuredWidth_ = width;
    measuredRevision_ = revision;
    measuredHeight_ = std::max(qCeil(copy->documentLayout()->documentSize().height()), lineHeight());
    return measuredHeight_;
}

int WriteUpNote::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int whole = wholeHeight(width - m.left() - m.right()) + m.top() + m.bottom();
    return std::min(whole, std::max(tallest_, lineHeight() + m.top() + m.bottom()));
}

QSize WriteUpNote::sizeHint() const {
    // As wide as its words on one line, up to a comfortable reading width.
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : toPlainText().split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = std::min(widest + 1, 520) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize WriteUpNote::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {QFontMetrics(font()).averageCharWidth() * 8 + m.left() + m.right(), lineHeight() + m.top() + m.bottom()};
}

void WriteUpNote::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    measuredWidth_ = -1;
    updateGeometry();
}

}  // namespace wendle
