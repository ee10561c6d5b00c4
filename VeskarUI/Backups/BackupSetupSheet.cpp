/*
 * Lays out the fixed parts of the drive set-up sheet once, in the constructor, then keeps the rest
 * in step with the model through refresh(), which runs on each model change that can alter the
 * rows, the button's title or the switch. Rows are worked out afresh each time and compared with
 * those last shown, so the box is rebuilt only on a real difference. The button, Return, Enter and
 * a close by the user all lead to finish() on the model's offer rather than closing the sheet
 * directly. Alongside this, followRolePrompt() and closePrompt() keep at most one role question
 * open over the sheet, matched to the one the model has pending.
 */
#include "VeskarUI/Backups/BackupSetupSheet.h"
#include "VeskarModel/Drives/BackupReadiness.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/MainWindow/RolePrompt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

namespace Words {
const QString title = QStringLiteral("Set up your backup drives");
const QString subtitle = QStringLiteral(
    "Plug them in one at a time. Veskar only ever adds checked copies to them \u2014 it never changes or removes what "
    "is there.");
const QString indexTitle = QStringLiteral("Quick index");
const QString indexText = QStringLiteral("A few minutes. Afterwards you can browse the drive even when it's unplugged.");
const QString hashTitle = QStringLiteral("Fingerprinting");
const QString hashText = QStringLiteral("Hours for a big drive, so leave it plugged in overnight. It's safe to unplug: it "
                                        "carries on where it stopped next time. Until it's done, files on it don't count "
                                        "as backed up.");
const QString waiting = QStringLiteral("Waiting for a backup drive\u2026 Plug one in.");
const QString swap = QStringLiteral("Leave each drive plugged in until it says Ready, then swap in the next. Unplugging "
                                    "early is fine: it carries on next time. You can close this window; it keeps going.");
const QString checks = QStringLiteral("Check my projects against backup drives");
const QString checksText = QStringLiteral("Shows which projects aren't on a backup drive yet. Switch it on or off any "
                                          "time with Backup checks at the top of the window.");
const QString done = QStringLiteral("Done");
const QString notNow = QStringLiteral("Not now");
}  // namespace Words

QLabel* sheetWrapping(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    QLabel* l = plainLabel(text, font, opacity, parent);
    l->setWordWrap(true);
    return l;
}

// The step number on a blue disc.
class StepDisc : public QWidget {
public:
    StepDisc(int number, QWidget* parent) : QWidget(parent), number_(number) {
        setFixedSize(18, 18);
        // The number is painted, not held in a label, so assistive tools would find nothing to
        // read without this name.
        setAccessibleName(QString::number(number));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Look::systemBlue(palette()));
        p.drawEllipse(QRectF(rect()));
        // The disc was filled with no pen so that it has no outline; text is drawn with the pen,
        // so one has to be set again here.
        p.setPen(Qt::white);
        p.setFont(Look::font(11, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

// The drives' box: a faint fill with a faint outline.
class DriveBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Look::ink(palette(), 0.1), 1));
        p.setBrush(Look::ink(palette(), 0.035));
        // A 1 px pen straddles its path, so the path is moved in by half a pixel: in a box 100 px
        // wide it runs from 0.5 to 99.5 and the stroke covers whole pixels. On the bare rectangle
        // half the outline would fall outside the widget and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// The disc is aligned to the top so that it stays beside the title however many lines the text
// wraps to.
QWidget* step(int number, const QString& title, const QString& text, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new StepDisc(number, w), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(plainLabel(title, Look::font(12, QFont::DemiBold), 1.0, w));
    column->addWidget(sheetWrapping(text, Look::font(11), Look::secondary, w));
    row->addLayout(column, 1);
    return w;
}

// A row is a snapshot of its data and has no way to be updated: when anything in it changes,
// fillBox() makes new rows.
QWidget* driveRow(const BackupSetupSheet::Row& r, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("setupRow"));
    w->setProperty("drive", r.drive);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(8);
    auto* icon = new SymbolLabel(
        QStringLiteral("externaldrive"), [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 14, w);
    icon->setFixedWidth(16);
    row->addWidget(icon);
    // Beside its status a long name has little room: it wraps onto a second
    // line, then ends in "…" (whole in its tip); the status stays whole.
    auto* name = new LineLimitedLabel(2, w);
    name->setFont(Look::font(12));
    name->setText(r.name);
    name->setObjectName(QStringLiteral("setupRowName"));
    row->addWidget(name, 1);
    if (r.ready) {
        auto* status = new StatusLabel(Status::green, r.status, w);
        // Fixed makes the layout hold the status at its preferred width, so the name gives way
        // when room is short. setSizePolicy() replaces both directions, hence the vertical one is
        // passed back in.
        status->setSizePolicy(QSizePolicy::Fixed, status->sizePolicy().verticalPolicy());
        row->addWidget(status);
    } else {
        // Only a drive that isn't ready can show the spinner: one that is ready but still busy has
        // spinning set and shows just its green status.
        if (r.spinning) row->addWidget(new Spinner(10, w));
        QLabel* status = plainLabel(r.status, Look::font(12), Look::secondary, w);
        status->setSizePolicy(QSizePolicy::Fixed, status->sizePolicy().verticalPolicy());
        row->addWidget(status);
    }
    w->setAccessibleName(r.name + QStringLiteral(", ") + r.status);
    return w;
}

}  // namespace

// Gives one row for each backup drive, in the order of the model's list. Since refresh() compares
// whole vectors, a mere change of order also rebuilds the box.
std::vector<BackupSetupSheet::Row> BackupSetupSheet::rows(AppModel& model) {
    std::vector<Row> out;
    for (const DriveRecord& d : model.driveList().backups()) {
        const BackupReadiness r = model.gettingToKnow().backupReadiness(d);
        const DriveSession* session = model.plugged(d.uuid);
        const bool working = pluggedValue(session, &DriveSession::busy) ||
                             pluggedValue(session, &DriveSession::fingerprinting);
        // The row opens with the drive's name, as its label and as what it is called.
        out.push_back({d.uuid, DriveList::shownNameOpening(d), r.text, r.ready, working});
    }
    return out;
}

// Reads the same list as rows(), so "Not now" goes with the waiting line and "Done" with at least
// one drive row. A drive need not be ready for the title to be "Done".
QString BackupSetupSheet::buttonTitle(AppModel& model) {
    return model.driveList().backups().empty() ? Words::notNow : Words::done;
}

// Members are initialised in the order the class declares them, and boxColumn_ is built on box_,
// so box_ has to stay declared before it.
BackupSetupSheet::BackupSetupSheet(AppModel& model, QWidget* parent)
    : QDialog(parent), model_(model), box_(new DriveBox(this)), boxColumn_(new QVBoxLayout(box_)),
      switch_(new KitSwitch(Words::checks, this)), button_(new KitButton(KitButton::Kind::primary, {}, this)) {
    setObjectName(QStringLiteral("backupSetupSheet"));
    setWindowTitle(Words::title);
    setAccessibleName(Words::title);
    setWindowModality(Qt::WindowModal);

    // The sheet is as wide as its body, and as tall as the body's texts wrap
    // to at that width: a long name or status never widens it.
    QWidget* body = fixedWidthBody(this, sheetWidth);
    body->setObjectName(QStringLiteral("setupBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto* icon = new SymbolLabel(QStringLiteral("externaldrive.badge.checkmark"),
                                 [](const QPalette& p) { return Look::systemBlue(p); }, 24, this);
    heading->addWidget(icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(Words::title, Look::font(13, QFont::DemiBold), 1.0, this));
    titles->addWidget(sheetWrapping(Words::subtitle, Look::font(11), Look::secondary, this));
    heading->addLayout(titles, 1);
    column->addLayout(heading);

    auto* steps = new QVBoxLayout;
    steps->setSpacing(8);
    steps->addWidget(step(1, Words::indexTitle, Words::indexText, this));
    steps->addWidget(step(2, Words::hashTitle, Words::hashText, this));
    column->addLayout(steps);

    box_->setObjectName(QStringLiteral("setupDrives"));
    boxColumn_->setContentsMargins(0, 0, 0, 0);
    boxColumn_->setSpacing(0);
    column->addWidget(box_);

    column->addWidget(sheetWrapping(Words::swap, Look::font(11), Look::secondary, this));

    switch_->setObjectName(QStringLiteral("checksSwitch"));
    // The explanation below is a separate label; as the switch's description it is also tied to
    // the control for assistive tools.
    switch_->setAccessibleDescription(Words::checksText);
    auto* switchColumn = new QVBoxLayout;
    switchColumn->setSpacing(1);
    switchColumn->addWidget(switch_, 0, Qt::AlignLeft);
    QLabel* checksText = sheetWrapping(Words::checksText, Look::font(11), Look::secondary, this);
    checksText->setContentsMargins(2 + 22 + 6, 0, 0, 0);
    switchColumn->addWidget(checksText);
    column->addLayout(switchColumn);
    // Passes the user's choice to the model. The comparison skips a write that would change
    // nothing, and when the model then reports the change, refresh() finds the switch already
    // right.
    connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
        if (model_.sidebar().showBackups() != on) model_.sidebar().setShowBackups(on);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    button_->setObjectName(QStringLiteral("mainButton"));
    buttons->addWidget(button_);
    column->addLayout(buttons);
    connect(button_, &QAbstractButton::clicked, this, [this] { model_.backupSetupOffer().finish(); });

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        // The first five fields feed what refresh() shows. The last two decide whether a role
        // question may be open, and leave the rows alone.
        switch (f) {
        case F::drives:
        case F::mounts:
        case F::busy:
        case F::fingerprinting:
        case F::showBackups: refresh(); break;
        case F::rolePrompt:
        case F::popoverShown: followRolePrompt(); break;
        default: break;
        }
    });
    refresh();
    // The question of a drive plugged in meanwhile waits for the sheet to be on screen.
    QMetaObject::invokeMethod(this, [this] { followRolePrompt(); }, Qt::QueuedConnection);
}

void BackupSetupSheet::refresh() {
    const std::vector<Row> now = rows(model_);
    // With no backup drives the new list equals the initial, empty shownRows_; without boxFilled_
    // the waiting line would never be put in when the sheet opens.
    if (!boxFilled_ || now != shownRows_) fillBox(now);
    const QString title = buttonTitle(model_);
    if (button_->text() != title) {
        button_->setText(title);
        button_->setAccessibleName(title);
        // The two titles differ in width, so the layout is told to ask for the button's size
        // again.
        button_->updateGeometry();
    }
    const bool on = model_.sidebar().showBackups();
    if (switch_->isChecked() != on) {
        // Keeps the model's own value from being announced as a toggle and sent back to the model.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(on);
    }
}

// Replaces the whole content of the box. What is shown is recorded here too, so that refresh() has
// the right list to compare with next time.
void BackupSetupSheet::fillBox(const std::vector<Row>& rows) {
    boxFilled_ = true;
    shownRows_ = rows;
    emptyLayout(boxColumn_);
    if (rows.empty()) {
        auto* waiting = new QWidget(box_);
        waiting->setObjectName(QStringLiteral("setupWaiting"));
        auto* row = new QHBoxLayout(waiting);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(8);
        // Equal stretches at both ends keep the spinner and its text in the middle.
        row->addStretch(1);
        row->addWidget(new Spinner(16, waiting));
        row->addWidget(plainLabel(Words::waiting, Look::font(12), Look::secondary, waiting));
        row->addStretch(1);
        boxColumn_->addWidget(waiting);
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        boxColumn_->addWidget(driveRow(rows[i], box_));
        // Dividers go between rows only: with three rows, the first two get one below them and the
        // last, where 3 < 3 fails, gets none.
        if (i + 1 < rows.size()) boxColumn_->addWidget(divider(box_));
    }
}

// Brings the open question in line with the model. One is wanted while a drive is pending and no
// popover is up; a question for another drive, or one no longer wanted, is closed before anything
// new is opened.
void BackupSetupSheet::followRolePrompt() {
    const std::optional<AppModel::PendingDrive>& pending = model_.roleQuestions().asked();
    const bool wanted = pending.has_value() && !model_.popover().shown();
    // The right question is already open: making it again would throw away whatever the user has
    // done in it.
    if (prompt_ && wanted && promptKey_ == pending->id) return;
    closePrompt();
    if (!wanted || !isVisible()) return;
    auto* prompt = new RolePromptSheet(model_, *pending, this);
    prompt_ = prompt;
    promptKey_ = pending->id;
    // Runs for a close by the user. One made by closePrompt() is turned away by the flag, and a
    // prompt that has since been replaced by the comparison.
    connect(prompt, &QDialog::finished, this, [this, prompt] {
        if (closingPrompt_ || prompt_ != prompt) return;
        // The user dismissed the question: it is given back, as the window does.
        prompt_ = nullptr;
        promptKey_.clear();
        // This runs inside the prompt's own signal, so it can't be deleted on the spot. Both
        // members are cleared before the model is told, so a followRolePrompt() set off by that
        // finds no prompt open.
        prompt->deleteLater();
        model_.roleQuestions().setAsked(std::nullopt);
    });
    // Returns at once instead of waiting for an answer; the outcome arrives through finished.
    prompt->open();
}

// Takes the question down without answering it. done() emits finished before it returns, so
// closingPrompt_ must be set around it: otherwise the handler would clear the model's pending
// drive, the very one followRolePrompt() may be about to show.
void BackupSetupSheet::closePrompt() {
    if (!prompt_) return;
    closingPrompt_ = true;
    RolePromptSheet* prompt = prompt_;
    prompt_ = nullptr;
    promptKey_.clear();
    prompt->done(QDialog::Rejected);
    prompt->deleteLater();
    closingPrompt_ = false;
}

// Escape is accepted here because QDialog would answer it with reject() and close the sheet while
// the model still held it as shown. Return and Enter go through click(), so they take the same
// path as the mouse.
void BackupSetupSheet::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: button_->click(); event->accept(); return;
    case Qt::Key_Escape: event->accept(); return;  // only the button closes the sheet
    default: QDialog::keyPressEvent(event);
    }
}

void BackupSetupSheet::closeEvent(QCloseEvent* event) {
    // A spontaneous close comes from the window system, such as the title bar. A close() made in
    // code isn't spontaneous and goes through, which lets the program take the sheet down.
    if (!event->spontaneous()) {
        QDialog::closeEvent(event);
        return;
    }
    // The user closing the window is the button: the offer is kept as made.
    event->ignore();
    model_.backupSetupOffer().finish();
}
