#include "WendleUI/Small/TypedText.h"
#include "WendleUI/WriteUp/WriteUpSheet.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/BusyWheel.h"
#include "WendleUI/Small/CardLabel.h"
#include "WendleUI/Small/CardPanel.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SheetRoom.h"
#include "WendleUI/Small/WordsAsCopy.h"
#include "WendleUI/WriteUp/WriteUpNote.h"
#include "WendleUI/WriteUp/WriteUpWords.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

Q_LOGGING_CATEGORY(lcWriteUp, "wendle.writeup")

namespace wendle {

namespace {

constexpr int kSheetPadding = 22;
constexpr int kSheetRowGap = 16;
constexpr int kColumnGap = 14;
constexpr int kColumnPadding = 14;
constexpr int kCaptionGap = 8;
constexpr int kNoteMark = 13;

enum WriteUpFace { kWorkingFace = 0, kFailedFace = 1, kEditorFace = 2 };

// 3 points more between the lines of every paragraph, typed ones included.
void spaceWriteUpLines(QTextEdit& edit) {
    QTextCursor all(edit.document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(spaced);
}

// A text area on the card: no frame, the card showing through; words from
// another program come in as a copy.
QTextEdit* writeUpTextArea(const QString& name, QWidget* parent) {
    auto* edit = new WordsAsCopy<QTextEdit>(parent);
    edit->setObjectName(name);
    edit->setAcceptRichText(false);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setFont(planningFont(13.5));
    edit->document()->setDocumentMargin(0);
    edit->viewport()->setAutoFillBackground(false);
    edit->setAutoFillBackground(false);
    return edit;
}

bool blank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

void tintWriteUpText(QWidget& text, const QColor& colour) {
    QPalette p = text.palette();
    p.setColor(QPalette::Text, colour);
    text.setPalette(p);
}

}  // namespace

WriteUpSheet::WriteUpSheet(WendleModel& model, WriteUpJob start, QWidget* parent)
    : QDialog(parent), model_(model), shown_(std::move(start)) {
    setObjectName(QStringLiteral("writeUpSheet"));
    setFixedWidth(kWidth);
    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
    sheet->setSpacing(kSheetRowGap);

    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    heading_ = new PlanningLabel(QString(), planningFont(22, QFont::ExtraBold, -0.4), Planning::ink(), this);
    heading_->setObjectName(QStringLiteral("writeUpHeading"));
    header->addWidget(heading_);
    auto* lead = new PlanningLabel(WriteUpWords::lead(), planningFont(12.5), Planning::inkSoft(), this);
    lead->setWordWrap(true);
    header->addWidget(lead);
    sheet->addLayout(header);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(kColumnGap);
    columns->addWidget(notesColumn(), 1);
    columns->addWidget(writtenColumn(), 1);
    sheet->addLayout(columns);
    controls_ = controlsRow();
    sheet->addWidget(controls_);

    const WriteUpJob& shown = shown_;
    setWindowTitle(WriteUpWords::heading(shown.field.label));
    heading_->setText(WriteUpWords::heading(shown.field.label));
    notes_->setPlainText(shown.notes);
    spaceWriteUpLines(*notes_);
    notesNumbers_ = std::make_shared<const std::set<QString>>(HouseStyle::numbers(shown.notes));
    // The text the sheet opens with; later results replace it only when they differ.
    seenResult_ = shown.result;
    edited_ = shown.result.value_or(QString());
    showEdited();
    connect(&model_.writeUps(), &BoardWriteUps::changed, this, &WriteUpSheet::follow);
    follow();
    fitHeight();
}

QWidget* WriteUpSheet::notesColumn() {
    auto* panel = new CardPanel(kColumnPadding, kCaptionGap, this);
    panel->setFixedHeight(kColumnHeight);
    panel->column()->addWidget(new CardLabel(WriteUpWords::yourNotes(), panel));
    notes_ = writeUpTextArea(QStringLiteral("writeUpNotes"), panel);
    notes_->setReadOnly(true);
    notes_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notes_->setAccessibleName(WriteUpWords::yourNotes());
    panel->column()->addWidget(notes_, 1);
    return panel;
}

QWidget* WriteUpSheet::writtenColumn() {
    auto* panel = new CardPanel(kColumnPadding, kCaptionGap, this);
    panel->setFixedHeight(kColumnHeight);
    panel->column()->addWidget(new CardLabel(WriteUpWords::writtenUp(), panel));
    faces_ = new QStackedWidget(panel);
    faces_->setAutoFillBackground(false);

    working_ = new QWidget(faces_);
    working_->setObjectName(QStringLiteral("writeUpWorking"));
    auto* centred = new QVBoxLayout(working_);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->setSpacing(10);
    centred->addStretch(1);
    centred->addWidget(new BusyWheel(20, working_), 0, Qt::AlignHCenter);
    auto* writing = new PlanningLabel(WriteUpWords::writing(), planningFont(13), Planning::inkSoft(), working_);
    writing->setObjectName(QStringLiteral("writeUpWriting"));
    centred->addWidget(writing, 0, Qt::AlignHCenter);
    centred->addStretch(1);
    faces_->addWidget(working_);

    failure_ = new PlanningLabel(QString(), planningFont(13), Planning::inkSoft(), faces_);
    failure_->setObjectName(QStringLiteral("writeUpFailure"));
    failure_->setWordWrap(true);
    failure_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    faces_->addWidget(failure_);

    editor_ = writeUpTextArea(QStringLiteral("writeUpEditor"), faces_);
    editor_->setAccessibleName(WriteUpWords::writtenUp());
    editor_->setTabChangesFocus(true);
    connect(editor_, &QTextEdit::textChanged, this, [this] {
        edited_ = typedText(*editor_->document());
        follow();
    });
    faces_->addWidget(editor_);
    panel->column()->addWidget(faces_, 1);
    return panel;
}

QWidget* WriteUpSheet::controlsRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    noteRow_ = new QWidget(row);
    auto* noteLine = new QHBoxLayout(noteRow_);
    noteLine->setContentsMargins(0, 0, 0, 0);
    noteLine->setSpacing(5);
    noteMark_ = new QLabel(noteRow_);
    noteMark_->setFixedSize(kNoteMark, kNoteMark);
    noteLine->addWidget(noteMark_, 0, Qt::AlignTop);
    // A long list of numbers the notes never gave wraps beside the buttons,
    // never cut off, and scrolls once the sheet has the screen's height.
    note_ = new WriteUpNote(noteRow_);
    note_->setObjectName(QStringLiteral("writeUpNote"));
    note_->setFont(planningFont(12));
    noteLine->addWidget(note_, 1);
    // The note has the room beside the buttons, so a short one stays on one
    // line; without it the space keeps the buttons at the right.
    line->addWidget(noteRow_, 1, Qt::AlignVCenter);
    line->addStretch(0);

    keep_ = new QPushButton(WriteUpWords::keepMine(), row);
    keep_->setObjectName(QStringLiteral("writeUpKeep"));
    keep_->setAutoDefault(false);
    again_ = new QPushButton(WriteUpWords::tryAgain(), row);
    again_->setObjectName(QStringLiteral("writeUpAgain"));
    again_->setAutoDefault(false);
    tintAgain();
    use_ = new QPushButton(WriteUpWords::useThis(), row);
    use_->setObjectName(QStringLiteral("writeUpUse"));
    use_->setDefault(true);
    line->addWidget(keep_);
    line->addWidget(again_);
    line->addWidget(use_);

    // Escape rejects the sheet too; rejected, it closes its own job.
    connect(keep_, &QPushButton::clicked, this, &QDialog::reject);
    // Each acts on this sheet's own job, never on one started while it is open.
    connect(again_, &QPushButton::clicked, this, [this] { model_.writeUps().runWriteUp(shown_.id); });
    connect(use_, &QPushButton::clicked, this, [this] {
        if (use_->isEnabled()) model_.writeUps().acceptWriteUp(shown_, edited_);
    });
    return row;
}

const WriteUpJob& WriteUpSheet::job() const { return shown_; }

bool WriteUpSheet::live() const {
    const std::optional<WriteUpJob>& now = model_.writeUps().writeUp();
    return now && now->id == shown_.id;
}

void WriteUpSheet::reject() {
    model_.writeUps().closeWriteUp(shown_.id);
    QDialog::reject();
}

QLabel* WriteUpSheet::heading() const { return heading_; }

QWidget* WriteUpSheet::shownFace() const { return faces_->currentWidget(); }

void WriteUpSheet::showEdited() {
    const QSignalBlocker quiet(editor_);
    editor_->setPlainText(edited_);
    spaceWriteUpLines(*editor_);
    // The spacing is how the text is shown, not a step of the user's: Undo
    // starts with their first edit of this text.
    editor_->document()->clearUndoRedoStacks();
    editor_->moveCursor(QTextCursor::End);
}

void WriteUpSheet::follow() {
    // The live job while it is this sheet's; once it has gone (taken or
    // closed), the sheet keeps showing it as it last was until it closes.
    if (live()) shown_ = *model_.writeUps().writeUp();
    const WriteUpJob& shown = shown_;
    if (shown.result != seenResult_) {
        // A run of the writer delivered: its text replaces the user's edits.
        seenResult_ = shown.result;
        edited_ = shown.result.value_or(QString());
        showEdited();
    }
    const bool failed = !shown.working && shown.failed.has_value();
    const int face = shown.working ? kWorkingFace : failed ? kFailedFace : kEditorFace;
    const bool newFace = face != faces_->currentIndex();
    faces_->setCurrentIndex(face);
    failure_->setText(shown.failed.value_or(QString()));
    again_->setEnabled(!shown.working && live());
    use_->setEnabled(!shown.working && !failed && !blank(edited_));
    // A keystroke changes the sheet's height only through the note, once its check is in.
    if (followNote() || newFace) fitHeight();
}

void WriteUpSheet::fitHeight() {
    const int room = SheetRoom::onScreen(*this);
    fittedFrame_ = SheetRoom::frameHeight(*this);
    note_->setTallest(QWIDGETSIZE_MAX);
    int tall = heightOfRows();
    // Only a note taller than the room left is measured again, held to that room
    // (its own measures are kept, so that is the rows' alone).
    if (!noteRow_->isHidden() && tall > room) {
        const int inner = kWidth - kSheetPadding * 2;
        const int row = controls_->hasHeightForWidth() ? controls_->heightForWidth(inner) : controls_->sizeHint().height();
        note_->setTallest(std::max(room - (tall - row), note_->lineHeight()));
        tall = heightOfRows();
    }
    setFixedSize(kWidth, tall);
    SheetRoom::keepOnScreen(*this, tall);
}

int WriteUpSheet::heightOfRows() {
    // Each widget's measure of the note row taken afresh, as the note now is.
    for (QWidget* w : {static_cast<QWidget*>(note_), noteRow_, controls_}) {
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    layout()->invalidate();
    return std::max(heightForWidth(kWidth), sizeHint().height());
}

bool WriteUpSheet::followNote() {
    const WriteUpJob& shown = shown_;
    const bool noted = !shown.working && !shown.failed;
    if (noted && checked_ != edited_) checkEdited();
    // Until the first check is in there is nothing to say.
    const bool shows = noted && checked_.has_value();
    if (noteRow_->isHidden() != shows) return false;
    noteRow_->setVisible(shows);
    if (shows) paintNote();
    return true;
}

void WriteUpSheet::checkEdited() {
    if (checkRunning_) return;
    checkRunning_ = true;
    const QString text = edited_;
    QFuture<QStringList> check = QtConcurrent::run([text, known = notesNumbers_, checking = checking_] {
        if (checking) checking(text);
        return HouseStyle::unsupported(text, *known);
    });
    Tasks::whenFinished<QStringList>(this, check, [this, text](const QFuture<QStringList>& done) {
        checkRunning_ = false;
        try {
            unsupported_ = Tasks::resultOf(done);
        } catch (...) {
            Log::passedOver(lcWriteUp(), QStringLiteral("checking the numbers of a write-up"));
            unsupported_.clear();
        }
        checked_ = text;
        paintNote();
        // Typed on meanwhile: that text is checked next.
        followNote();
        fitHeight();
    });
}

void WriteUpSheet::paintNote() {
    const QStringList& unsupported = unsupported_;
    noteMark_->setVisible(!unsupported.isEmpty());
    if (unsupported.isEmpty()) {
        note_->say(WriteUpWords::canChange());
        tintWriteUpText(*note_, Planning::inkFaint().in(this));
        return;
    }
    const QColor red = Planning::systemRed(palette());
    note_->say(WriteUpWords::check(unsupported));
    tintWriteUpText(*note_, red);
    noteMark_->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle"), red, kNoteMark, devicePixelRatioF()));
}

// The symbol of "Try again" in the buttons' ink, again at each change of palette.
void WriteUpSheet::tintAgain() {
    again_->setIcon(QIcon(Look::tinted(QStringLiteral("arrow.clockwise"), palette().color(QPalette::ButtonText), 14,
                                       devicePixelRatioF())));
}

void WriteUpSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    if (noteRow_ && !noteRow_->isHidden()) paintNote();
    if (again_) tintAgain();
}

void WriteUpSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Taken to another screen, the sheet fits that one's height.
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &WriteUpSheet::fitHeight, Qt::UniqueConnection);
}

// The frame's height, once the window system gives it, may leave less room than the last fit took.
void WriteUpSheet::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (controls_ && SheetRoom::frameHeight(*this) != fittedFrame_) fitHeight();
}

void WriteUpSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (controls_ && SheetRoom::frameHeight(*this) != fittedFrame_) fitHeight();
}

void WriteUpSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

void WriteUpSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 6;
    row.name = QStringLiteral("writeUp");
    row.wanted = [](WendleModel& m) { return m.writeUps().writeUp().has_value(); };
    row.key = [](WendleModel& m) { return m.writeUps().writeUp() ? m.writeUps().writeUp()->id.toString() : QString(); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new WriteUpSheet(m, *m.writeUps().writeUp(), parent); };
    // Dismissed, the sheet closes its own job (reject), never a later one.
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.writeUps(), &BoardWriteUps::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

}  // namespace wendle
