/*
 * Wraps a frameless text editor and paints the field's ground and edge itself, so both can change
 * while something is dragged over it. The editor reports a drag through dragOver, and setDropOn()
 * turns that into a repaint. The placeholder's colour comes from the palette and is worked out
 * again when the palette changes.
 */
#include "WendleUI/Brief/BriefPasteBox.h"

#include "WendleUI/Brief/BriefPasteEditor.h"
#include "WendleUI/Brief/BriefSheetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace wendle {

namespace {
constexpr int kPasteInset = 8;
}  // namespace

BriefPasteBox::BriefPasteBox(QWidget* parent) : QWidget(parent), editor_(new BriefPasteEditor(this)) {
    setObjectName(QStringLiteral("briefPasteBox"));
    setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPasteInset, kPasteInset, kPasteInset, kPasteInset);
    editor_->setObjectName(QStringLiteral("briefPaste"));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(planningFont(13));
    editor_->document()->setDocumentMargin(0);
    // Neither the editor nor its viewport fills its ground, or they would cover what paintEvent()
    // draws beneath them.
    editor_->setAutoFillBackground(false);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setPlaceholderText(BriefSheetWords::pasteHere());
    editor_->setAccessibleName(BriefSheetWords::pasteHere());
    // Tab moves on to the next field instead of typing a tab into the text.
    editor_->setTabChangesFocus(true);
    column->addWidget(editor_);
    tintPlaceholder();
    connect(editor_, &BriefPasteEditor::dragOver, this, &BriefPasteBox::setDropOn);
}

void BriefPasteBox::setDropOn(bool on) {
    // Repeated reports of the same state cause no repaint.
    if (dropOn_ == on) return;
    dropOn_ = on;
    update();
}

void BriefPasteBox::tintPlaceholder() {
    QPalette p = editor_->palette();
    // Only this role is changed, in a copy of the editor's palette. Setting it on the editor, not
    // on the box, keeps changeEvent() from being called again by its own work.
    p.setColor(QPalette::PlaceholderText, Planning::inkFaint().in(palette()));
    editor_->setPalette(p);
}

void BriefPasteBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) tintPlaceholder();
}

void BriefPasteBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(rect());
    const QPalette& pal = palette();
    p.fillRect(all, dropOn_ ? Planning::pickFill().in(pal) : Planning::surface().in(pal));
    // Stroked on its inside edge.
    const double width = dropOn_ ? 1.5 : 0.5;
    p.setPen(QPen(dropOn_ ? Planning::systemBlue(pal) : Planning::edge().in(pal), width));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the width: 0.75 for the 1.5 edge,
    // 0.25 for the 0.5 one. On the bare rectangle the outer half would be clipped.
    p.drawRect(all.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

}  // namespace wendle
