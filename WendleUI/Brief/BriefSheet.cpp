/*
 * Builds a dialog with two faces over one job: an entry face to paste, drop or choose a brief, and
 * a review face for its proposals, shown once the job has results. Control runs in a loop: the
 * widgets change the job through edit or a call on the model's briefs, the briefs' changed signal
 * runs follow, and follow writes the job back into the widgets. The sheet works from shown_, its
 * own copy of the job, and acts on the live job only while the ids match. The presenter row at the
 * end opens the sheet and clears the job on dismissal.
 */
#include "WendleUI/Brief/BriefSheet.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleCore/Writing/WritingChars.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleUI/Brief/BriefPasteBox.h"
#include "WendleUI/Brief/BriefPasteEditor.h"
#include "WendleUI/Brief/BriefReviewList.h"
#include "WendleUI/Brief/BriefSheetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Small/BusyWheel.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/TypedText.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

constexpr int kBriefPadding = 22;
constexpr int kBriefRowGap = 16;
constexpr int kBriefFailureMark = 13;

}  // namespace

BriefSheet::BriefSheet(WendleModel& model, BriefJob start, QWidget* parent)
    : QDialog(parent), model_(model), shown_(std::move(start)) {
    setObjectName(QStringLiteral("briefSheet"));
    setWindowTitle(BriefSheetWords::heading());
    setFixedWidth(kWidth);
    // choose() calls this stored function with the sheet as the window and takes an empty path to
    // mean that the user cancelled.
    chooser_ = [](QWidget* window) {
        return QFileDialog::getOpenFileName(window, BriefSheetWords::chooseMessage(), QString(),
                                            BriefSheetWords::chooseKinds());
    };
    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(kBriefPadding, kBriefPadding, kBriefPadding, kBriefPadding);
    sheet->setSpacing(kBriefRowGap);

    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    auto* heading = new PlanningLabel(BriefSheetWords::heading(), planningFont(22, QFont::ExtraBold, -0.4),
                                      Planning::ink(), this);
    heading->setObjectName(QStringLiteral("briefHeading"));
    header->addWidget(heading);
    auto* lead = new PlanningLabel(BriefSheetWords::lead(), planningFont(12.5), Planning::inkSoft(), this);
    lead->setObjectName(QStringLiteral("briefLead"));
    lead->setWordWrap(true);
    header->addWidget(lead);
    sheet->addLayout(header);

    sheet->addWidget(entryFace());
    review_ = new QScrollArea(this);
    review_->setObjectName(QStringLiteral("briefReviewArea"));
    review_->setFixedHeight(kReviewHeight);
    review_->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so long proposals wrap and only the vertical bar
    // is needed.
    review_->setWidgetResizable(true);
    review_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left unfilled, like the list below, so the page colour from paintEvent shows between the
    // cards.
    review_->viewport()->setAutoFillBackground(false);
    list_ = new BriefReviewList(review_);
    list_->setAutoFillBackground(false);
    review_->setWidget(list_);
    sheet->addWidget(review_);
    sheet->addWidget(failureRow());
    sheet->addWidget(buttonsRow());
    // Needs choose_ from entryFace and back_ from buttonsRow, so it comes after both.
    tintButtons();

    connect(list_, &BriefReviewList::ticked, this, [this](const BriefTarget& target, bool on) {
        edit([&](BriefJob& j) {
            if (on) j.chosen.insert(target);
            else j.chosen.erase(target);
        });
    });
    connect(list_, &BriefReviewList::edited, this, [this](const BriefTarget& target, const QString& text) {
        // An emptied proposal stays in the results as an empty string, so its card stays in the
        // list, and clearing the last one does not throw the sheet back to the entry face.
        edit([&](BriefJob& j) { j.results[target] = text; });
    });
    connect(&model_.briefs(), &BoardBriefs::changed, this, &BriefSheet::follow);
    // The board's boxes decide the replace notes.
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    // Set before the first follow, so the opening face does not count as a change of face and
    // follow leaves the keyboard alone.
    reviewing_ = !shown_.results.empty();
    follow();
    fitHeight();
}

QWidget* BriefSheet::entryFace() {
    entry_ = new QWidget(this);
    entry_->setObjectName(QStringLiteral("briefEntry"));
    auto* column = new QVBoxLayout(entry_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    paste_ = new BriefPasteBox(entry_);
    column->addWidget(paste_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    choose_ = new QPushButton(BriefSheetWords::chooseFile(), entry_);
    choose_->setObjectName(QStringLiteral("briefChoose"));
    // Not an automatic default, so Enter stays with the default button that follow picks, even
    // while this one has the focus.
    choose_->setAutoDefault(false);
    row->addWidget(choose_);
    fileNote_ = new PlanningLabel(BriefSheetWords::fileKinds(), planningFont(12), Planning::inkSoft(), entry_);
    fileNote_->setObjectName(QStringLiteral("briefFileNote"));
    // The width comes from the row and not from the text. Otherwise a long file name would push
    // the row wider, and the shortening in fitFileNote would feed back into the layout.
    fileNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileNote_->setMinimumWidth(40);
    // Resizes of the note go to eventFilter, which shortens its text again for the new width.
    fileNote_->installEventFilter(this);
    row->addWidget(fileNote_, 1);
    keep_ = new QCheckBox(BriefSheetWords::keepWhole(), entry_);
    keep_->setObjectName(QStringLiteral("briefKeep"));
    keep_->setFont(planningFont(12));
    keep_->setToolTip(Look::plainTip(BriefSheetWords::keepWholeHelp()));
    row->addWidget(keep_);
    readingRow_ = new QWidget(entry_);
    readingRow_->setObjectName(QStringLiteral("briefReading"));
    auto* reading = new QHBoxLayout(readingRow_);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->setSpacing(6);
    reading->addWidget(new BusyWheel(14, readingRow_));
    reading->addWidget(new PlanningLabel(BriefSheetWords::reading(), planningFont(12), Planning::inkSoft(), readingRow_));
    row->addWidget(readingRow_);
    column->addLayout(row);

    BriefPasteEditor* editor = paste_->editor();
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] {
        const QString text = typedText(*editor->document());
        // The text and its file change in one edit, so an Undo that takes a file's text out also
        // takes the file off the job in the same step.
        edit([&](BriefJob& j) {
            j.text = text;
            fileFollowsUndo(j, text, editor->document()->availableUndoSteps());
        });
    });
    connect(editor, &BriefPasteEditor::fileDropped, this, [this](const QUrl& file) {
        // The text that was read does not go straight into the editor: it reaches the box through
        // the job, when follow finds it changed.
        if (model_.briefs().briefJob() && model_.briefs().briefJob()->id == shown_.id) model_.briefs().readBriefFile(file);
    });
    connect(choose_, &QPushButton::clicked, this, &BriefSheet::choose);
    connect(keep_, &QCheckBox::toggled, this, [this](bool on) { edit([&](BriefJob& j) { j.keepFile = on; }); });
    return entry_;
}

QWidget* BriefSheet::failureRow() {
    failureRow_ = new QWidget(this);
    auto* line = new QHBoxLayout(failureRow_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    failureMark_ = new QLabel(failureRow_);
    failureMark_->setFixedSize(kBriefFailureMark, kBriefFailureMark);
    line->addWidget(failureMark_, 0, Qt::AlignTop);
    failure_ = new PlanningLabel(QString(), planningFont(12.5), Planning::inkSoft(), failureRow_);
    failure_->setObjectName(QStringLiteral("briefFailure"));
    failure_->setWordWrap(true);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(failure_, 1);
    tintFailure();
    return failureRow_;
}

QWidget* BriefSheet::buttonsRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    back_ = new QPushButton(BriefSheetWords::backToBrief(), row);
    back_->setObjectName(QStringLiteral("briefBack"));
    back_->setAutoDefault(false);
    line->addWidget(back_);
    line->addStretch(1);
    cancel_ = new QPushButton(BriefSheetWords::cancel(), row);
    cancel_->setObjectName(QStringLiteral("briefCancel"));
    cancel_->setAutoDefault(false);
    fill_ = new QPushButton(BriefSheetWords::fillTheBoard(), row);
    fill_->setObjectName(QStringLiteral("briefFill"));
    // Made without a label, as follow sets one with the number of ticked boxes.
    add_ = new QPushButton(row);
    add_->setObjectName(QStringLiteral("briefAdd"));
    line->addWidget(cancel_);
    line->addWidget(fill_);
    line->addWidget(add_);

    // Escape rejects the sheet too; the presenter then closes the job.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(back_, &QPushButton::clicked, this, [this] {
        if (model_.briefs().briefJob() && model_.briefs().briefJob()->id == shown_.id) model_.briefs().backToBrief();
    });
    connect(fill_, &QPushButton::clicked, this, [this] {
        // The button's state carries the conditions that follow last worked out; the id check
        // stops a sheet that outlived its job from running the next one.
        if (fill_->isEnabled() && model_.briefs().briefJob() && model_.briefs().briefJob()->id == shown_.id)
            model_.briefs().runBrief();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        if (add_->isEnabled() && model_.briefs().briefJob() && model_.briefs().briefJob()->id == shown_.id)
            model_.briefs().applyBrief();
    });
    return row;
}

// Does nothing once the live job is gone or has another id, so a late signal from this sheet
// cannot alter a job opened after it.
void BriefSheet::edit(const std::function<void(BriefJob&)>& change) {
    BoardBriefs& briefs = model_.briefs();
    if (!briefs.briefJob() || briefs.briefJob()->id != shown_.id) return;
    briefs.changeBriefJob(change);
}

void BriefSheet::choose() {
    // The file dialog runs its own event loop, in which the sheet can be deleted. The pointer then
    // turns null, and no member may be touched after that.
    QPointer<BriefSheet> alive(this);
    const QString path = chooser_(this);
    if (!alive || path.isEmpty()) return;
    // The job too may have been closed or replaced while the dialog was open, so its id is
    // compared only now.
    if (model_.briefs().briefJob() && model_.briefs().briefJob()->id == shown_.id)
        model_.briefs().readBriefFile(QUrl::fromLocalFile(path));
}

void BriefSheet::follow() {
    // The live job while it is this sheet's; once it has gone (applied or
    // closed), the sheet keeps showing it as it last was until it closes.
    BoardBriefs& briefs = model_.briefs();
    const bool live = briefs.briefJob() && briefs.briefJob()->id == shown_.id;
    if (live) shown_ = *briefs.briefJob();
    const BriefJob& job = shown_;
    const bool reviewing = !job.results.empty();
    // Asked only for a live job, so a file being read for a later one does not turn the wheel on
    // this sheet.
    const bool reading = live && briefs.readingFile();
    // Where the keyboard was before a face it is in goes.
    QWidget* keyboard = focusWidget();

    BriefPasteEditor* editor = paste_->editor();
    // Only a text changed from outside the box (a file read) goes back into it:
    // the box holds its own form of it (a Windows file's line ends as plain
    // ones), and no other change moves the caret or the scroll. What it
    // replaces, typed or pasted, is one Undo away.
    if (job.text != pasted_) {
        // Kept up even when nothing has to be replaced. After typing "ab", job.text is "ab" and
        // pasted_ still "a": pasted_ catches up, the box is found to hold "ab" already, and the
        // caret is left alone.
        pasted_ = job.text;
        if (typedText(*editor->document()) != job.text) {
            // Without this the insertion would come back through textChanged as an edit by the
            // user.
            const QSignalBlocker quiet(editor);
            QTextCursor all(editor->document());
            all.select(QTextCursor::Document);
            // Inserting over a selection keeps the undo stack, which setPlainText would clear;
            // fileFollowsUndo depends on its step count.
            all.insertText(job.text);
            editor->moveCursor(QTextCursor::Start);
        }
    }
    // After the text has gone in, so the recorded undo count includes the step that inserted it.
    if (live) noteFile(job);
    fileNoteText_ = job.fileName ? BriefSheetWords::readFrom(*job.fileName) : BriefSheetWords::fileKinds();
    fitFileNote();
    keep_->setVisible(job.fileURL.has_value());
    {
        const QSignalBlocker quiet(keep_);
        keep_->setChecked(job.keepFile);
    }
    readingRow_->setVisible(job.working || reading);

    const WendleModel::BoardHandle board = model_.boardHandle(job.boardID);
    // The handle is held in a local until the list has finished with the raw pointer taken from
    // it.
    if (reviewing) list_->showJob(job, briefs.briefTargets(job.boardID), board.get());

    failureRow_->setVisible(job.failed.has_value());
    failure_->setText(job.failed.value_or(QString()));

    back_->setVisible(reviewing);
    fill_->setVisible(!reviewing);
    add_->setVisible(reviewing);
    // A text of nothing but spaces and line breaks is trimmed to empty and leaves the button off,
    // as does a job at work or a file still being read.
    fill_->setEnabled(!job.working && !reading && !WritingChars::trimSpaceAndBreaks(job.text).isEmpty());
    add_->setText(BriefSheetWords::addToBoard(qsizetype(job.chosen.size())));
    add_->setEnabled(!job.chosen.empty());
    // The default moves with the face, so Enter goes to the button that can be seen.
    fill_->setDefault(!reviewing);
    add_->setDefault(reviewing);

    entry_->setVisible(!reviewing);
    review_->setVisible(reviewing);
    // Only a change of face moves the keyboard. Other changes of the job, such as each letter
    // typed, pass through here too and must leave it where it is. The new face is already visible
    // by now, so it can take the focus.
    if (reviewing != reviewing_) {
        reviewing_ = reviewing;
        // The hidden button's focus goes to the one in its place, not into the
        // list (which would scroll to it); the list opens at its top. The
        // brief's own controls (typed on while the writer read it) give the
        // keyboard to the sheet, so the keys typed on press no button.
        if (reviewing) {
            if (keyboard == fill_) add_->setFocus();
            else if (keyboard && entry_->isAncestorOf(keyboard)) setFocus();
            QScrollBar* bar = review_->verticalScrollBar();
            bar->setValue(0);
            // Set once more after the events now pending, since laying out the newly shown rows
            // can still move the bar. With the bar as its context, the call is dropped if the bar
            // is deleted first.
            QTimer::singleShot(0, bar, [bar] { bar->setValue(0); });
        } else {
            editor->setFocus();
        }
    }
    // Last, because the faces, the failure text and the buttons shown above all count towards the
    // height.
    fitHeight();
}

// Records the file the job's text came from, with the undo count and the text of the box just
// after it went in. A file already recorded and not undone is left as it is: a new record at each
// follow would raise the count with every letter typed, and Undo would then seem to pass the file
// too early.
void BriefSheet::noteFile(const BriefJob& job) {
    // With no file on the job the old record stays, since a Redo may still need it.
    if (!job.fileName) return;
    if (taken_ && !taken_->undone && taken_->name == job.fileName && taken_->url == job.fileURL) return;
    QTextDocument& box = *paste_->editor()->document();
    taken_ = TakenFile{box.availableUndoSteps(), typedText(box), job.fileName, job.fileURL, false};
}

// Keeps the job's file in step with Undo and Redo in the box. If the count stood at 5 once the
// file's text was in, an Undo to below 5 takes the name and URL off the job, and a Redo back to 5
// with the same text puts them on again.
void BriefSheet::fileFollowsUndo(BriefJob& job, const QString& text, int undoSteps) {
    if (!taken_) return;
    const bool before = undoSteps < taken_->undoSteps;
    if (!taken_->undone && before) {
        taken_->undone = true;
        job.fileName.reset();
        // Only the job forgets the file; taken_ keeps the name and URL for a Redo.
        job.fileURL.reset();
    } else if (taken_->undone && !before && text == taken_->text) {
        taken_->undone = false;
        job.fileName = taken_->name;
        job.fileURL = taken_->url;
    }
}

void BriefSheet::fitFileNote() {
    // Shortened from the full text in fileNoteText_, not from what the label shows, so a note that
    // was cut gets its letters back when the row widens. The middle goes first, which keeps the
    // end of a file name in sight.
    const QString shown = fileNote_->fontMetrics().elidedText(fileNoteText_, Qt::ElideMiddle, fileNote_->width());
    fileNote_->setText(shown);
    // The file's name is the sender's: shown as it is written, never read as markup.
    fileNote_->setToolTip(shown == fileNoteText_ ? QString() : Look::plainTip(fileNoteText_));
}

bool BriefSheet::eventFilter(QObject* watched, QEvent* event) {
    // Only looks at the resize and passes the event on, so the label still handles it.
    if (watched == fileNote_ && event->type() == QEvent::Resize) fitFileNote();
    return QDialog::eventFilter(watched, event);
}

bool BriefSheet::focusNextPrevChild(bool next) {
    if (!QDialog::focusNextPrevChild(next)) return false;
    // The list scrolls only to moves within it; one coming from the buttons
    // could land on a box scrolled out of sight.
    QWidget* now = focusWidget();
    if (now && list_->isAncestorOf(now)) review_->ensureWidgetVisible(now);
    return true;
}

void BriefSheet::fitHeight() {
    // Brings the layout up to date with what was just shown or hidden; without it the sizes below
    // could be those of the face before.
    layout()->activate();
    // Wrapped labels need a height that depends on the width, so it is asked for at kWidth, and
    // the layout's minimum is the floor.
    setFixedHeight(std::max(layout()->totalHeightForWidth(kWidth), layout()->totalMinimumSize().height()));
}

void BriefSheet::tintFailure() {
    failureMark_->setPixmap(Look::tinted(QStringLiteral("exclamationmark.circle"), Planning::inkSoft().in(palette()),
                                         kBriefFailureMark, devicePixelRatioF()));
}

// The buttons' symbols in the buttons' ink, again at each change of palette.
void BriefSheet::tintButtons() {
    const QColor ink = palette().color(QPalette::ButtonText);
    choose_->setIcon(QIcon(Look::tinted(QStringLiteral("doc"), ink, 14, devicePixelRatioF())));
    back_->setIcon(QIcon(Look::tinted(QStringLiteral("chevron.left"), ink, 12, devicePixelRatioF())));
}

void BriefSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // The checks pass over a mark or button that has not been made yet.
    if (failureMark_) tintFailure();
    if (choose_ && back_) tintButtons();
}

void BriefSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

// Describes the sheet to the presenter as a set of functions on the model: a job present means the
// sheet is wanted, and the job's id tells one job's sheet from the next.
void BriefSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 7;
    row.name = QStringLiteral("briefJob");
    row.wanted = [](WendleModel& m) { return m.briefs().briefJob().has_value(); };
    row.key = [](WendleModel& m) { return m.briefs().briefJob() ? m.briefs().briefJob()->id.toString() : QString(); };
    // Reads the job without a check, so it may be called only while there is one, which is what
    // wanted reports.
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new BriefSheet(m, *m.briefs().briefJob(), parent); };
    // Clearing the job makes wanted false, so the sheet is not asked for again until a new job is
    // set.
    row.dismissed = [](WendleModel& m) { m.briefs().setBriefJob(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        // Tied to the context object, so the connection ends when that is deleted.
        QObject::connect(&m.briefs(), &BoardBriefs::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

}  // namespace wendle
