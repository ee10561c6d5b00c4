/*
 * Builds one proposal card and keeps it in step with the job. State comes in through showJob,
 * which writes the editor, tick and notes and keeps a copy in shown_ for tinting and painting. The
 * user's changes go out as ticked and edited with the row's target, and come back through showJob
 * once the job has taken them. The card has no scroll bars, so its height is fitted to the text
 * each time the document's size changes.
 */
#include "WendleUI/Brief/BriefProposalRow.h"

#include "VeskarUI/Kit/LongWords.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Brief/BriefSheetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/CardLabel.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/TypedText.h"
#include "WendleUI/Small/WordsAsCopy.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

constexpr int kProposalInset = 12;
constexpr int kProposalMark = 11;

void tintProposalLabel(QLabel& label, const QColor& colour) {
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, colour);
    label.setPalette(p);
}

// 2 points more between the lines of every paragraph, typed ones included.
void spaceProposalLines(QTextEdit& edit) {
    QTextCursor all(edit.document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    // Merged rather than set, so the paragraphs keep whatever else their format holds.
    all.mergeBlockFormat(spaced);
}

// A label wraps only at spaces: a run such as a very long number would widen
// the card, and the whole list with it, past the sheet's edge.
constexpr int kUnbrokenRun = 16;

}  // namespace

// The parameter is moved into target_, so the body reads only the member: the labels below would
// otherwise be made from an emptied target.
BriefProposalRow::BriefProposalRow(BriefTarget target, QWidget* parent) : QWidget(parent), target_(std::move(target)) {
    setObjectName(QStringLiteral("briefProposal"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kProposalInset, kProposalInset, kProposalInset, kProposalInset);
    row->setSpacing(10);
    tick_ = new QCheckBox(this);
    tick_->setAccessibleName(BriefSheetWords::use(target_.field.label));
    row->addWidget(tick_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    caption->addWidget(new CardLabel(target_.field.label, this));
    // The mark and its text share one widget, so showJob hides or shows both with a single call.
    checkRow_ = new QWidget(this);
    auto* checkLine = new QHBoxLayout(checkRow_);
    checkLine->setContentsMargins(0, 0, 0, 0);
    checkLine->setSpacing(4);
    checkMark_ = new QLabel(checkRow_);
    checkMark_->setFixedSize(kProposalMark, kProposalMark);
    checkLine->addWidget(checkMark_, 0, Qt::AlignTop);
    check_ = new QLabel(checkRow_);
    check_->setObjectName(QStringLiteral("briefCheck"));
    check_->setTextFormat(Qt::PlainText);
    check_->setFont(planningFont(11));
    // A long list of numbers the brief never gave wraps within the card, never past the list's edge.
    check_->setWordWrap(true);
    checkLine->addWidget(check_);
    caption->addWidget(checkRow_);
    replace_ = new QLabel(this);
    replace_->setObjectName(QStringLiteral("briefReplace"));
    replace_->setTextFormat(Qt::PlainText);
    replace_->setFont(planningFont(11));
    caption->addWidget(replace_);
    caption->addStretch(1);
    column->addLayout(caption);

    editor_ = new WordsAsCopy<QTextEdit>(this);
    editor_->setObjectName(QStringLiteral("briefProposalText"));
    // Formatting is dropped from pasted text, since a proposal travels to the job as a plain
    // string.
    editor_->setAcceptRichText(false);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(planningFont(13.5));
    // Without a margin the text lines up with the caption above, and the document's height is that
    // of the text alone, which fitEditor relies on.
    editor_->document()->setDocumentMargin(0);
    editor_->setAutoFillBackground(false);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing a tab into the proposal.
    editor_->setTabChangesFocus(true);
    editor_->setAccessibleName(target_.field.label);
    column->addWidget(editor_);
    row->addLayout(column, 1);

    connect(tick_, &QCheckBox::toggled, this, [this](bool on) { emit ticked(target_, on); });
    connect(editor_, &QTextEdit::textChanged, this, [this] {
        shown_.proposal = typedText(*editor_->document());
        emit edited(target_, shown_.proposal);
    });
    // Typing changes the document's size, and so does wrapping anew at another width. The signal
    // comes from the layout, so blocking the editor's signals does not stop it.
    connect(editor_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &BriefProposalRow::fitEditor);
}

void BriefProposalRow::showJob(const Shown& shown) {
    // Setting the text anew would reset the caret and the undo history. When the user types "Ab",
    // the job takes "Ab" and sends it back here, the editor already holds it, and the caret stays
    // where it was.
    if (typedText(*editor_->document()) != shown.proposal) {
        const QSignalBlocker quiet(editor_);
        editor_->setPlainText(shown.proposal);
        // The new text comes with default paragraph formats, so the line spacing has to be laid on
        // again after each setPlainText.
        spaceProposalLines(*editor_);
    }
    {
        // Unblocked, a tick set from the job would go out again as if the user had made it.
        const QSignalBlocker quiet(tick_);
        tick_->setChecked(shown.chosen);
    }
    // Stored before tintNotes below and the next paint, which both read the chosen state from
    // shown_.
    shown_ = shown;
    checkRow_->setVisible(shown.check.has_value());
    // The label gets the text with breaks put into its long runs; the accessible name keeps the
    // text as the job gave it.
    check_->setText(withBreaksInLongRuns(shown.check.value_or(QString()), kUnbrokenRun));
    check_->setAccessibleName(shown.check.value_or(QString()));
    replace_->setVisible(shown.filled);
    replace_->setText(shown.chosen ? BriefSheetWords::replaces() : BriefSheetWords::alreadyFilled());
    tintNotes();
    fitEditor();
    update();
}

void BriefProposalRow::fitEditor() {
    // Grows downwards with its text: never a scroll bar of its own.
    const int lines = int(std::ceil(editor_->document()->size().height()));
    // A height of 40.2 is rounded up to 41 and becomes 43 with the 2 spare pixels. An empty
    // proposal still gets at least one line of the font, so there is room to click and type.
    editor_->setFixedHeight(std::max(lines, editor_->fontMetrics().lineSpacing()) + 2);
}

void BriefProposalRow::tintNotes() {
    const QPalette& pal = palette();
    const QColor red = Planning::systemRed(pal);
    tintProposalLabel(*check_, red);
    checkMark_->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle"), red, kProposalMark, devicePixelRatioF()));
    // Red once the box is ticked, because the text it holds would then be replaced; faint while
    // the note only says that there is some.
    tintProposalLabel(*replace_, shown_.chosen ? red : Planning::inkFaint().in(pal));
}

void BriefProposalRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The label colours and the mark's pixmap are fixed when they are set, so a new palette
    // reaches them only by tinting again.
    if (event->type() == QEvent::PaletteChange) tintNotes();
}

void BriefProposalRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(rect());
    const QPalette& pal = palette();
    p.fillRect(all, Planning::surface().in(pal));
    QColor blue = Planning::systemBlue(pal);
    blue.setAlphaF(0.6f);
    const double width = shown_.chosen ? 1.0 : 0.5;
    p.setPen(QPen(shown_.chosen ? blue : Planning::edge().in(pal), width));
    p.setBrush(Qt::NoBrush);
    // A pen is drawn centred on its path, so the rectangle is drawn in by half the width: 0.5 on
    // each side for the ticked edge of 1.0, 0.25 for the plain one of 0.5. Otherwise the outer
    // half would be cut off at the widget's edge.
    p.drawRect(all.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

}  // namespace wendle
