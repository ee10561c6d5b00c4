/*
 * Lays out the sidebar, the header and one page, and decides which sheet is open over them. Both
 * choices are worked out anew from the model: choosePage() gives a value that applyPage() compares
 * with the page shown, and rows() lists the possible sheets by rank, from which present() takes
 * the first one wanted. Page changes apply at once, sheet changes through presentSoon(). Makers of
 * pages and further sheets are kept in tables shared by all views, and a page's maker has to be
 * registered before that page is chosen.
 */
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarCore/Checks/Check1Preview.h"

#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Backups/BackupResultAlert.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Created at first use, so setPage() can be called however early in start-up, whatever order the
// files are initialised in. The table of sheets works the same way.
std::map<MainView::PageChoice::Kind, MainView::PageMaker>& pageMakers() {
    static std::map<MainView::PageChoice::Kind, MainView::PageMaker> makers;
    return makers;
}

// Names the one row present() treats apart: it may open over another sheet instead of replacing
// it.
const QString messageRow = QStringLiteral("message");

std::vector<MainView::SheetRow>& registeredSheets() {
    static std::vector<MainView::SheetRow> rows;
    return rows;
}

// The message alert: one "OK" that hands the shown text back to the model.
// Escape and the window's close button leave it where it is.
class MessageAlert : public QMessageBox {
public:
    MessageAlert(const QString& text, QWidget* parent) : QMessageBox(parent) {
        setObjectName(QStringLiteral("messageAlert"));
        setIcon(QMessageBox::NoIcon);
        setTextFormat(Qt::PlainText);
        setText(text);
        setAccessibleName(text);
        QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        ok->setObjectName(QStringLiteral("ok"));
        setDefaultButton(ok);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // With no button pressed, the close comes from the title bar or the like and is refused;
        // after OK it goes through.
        if (!clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// A nameless card by the folder it was mounted at, as the checks name it.
QString cardName(AppModel& model, const QString& card) {
    const std::optional<DriveRecord> d = model.drive(card);
    return d ? Check1::placeName(*d, DriveRole::card) : QStringLiteral("this card");
}

// A change in one of these has present() run again. A sheet that rests on some other field
// wouldn't be noticed until something else called for a round.
bool presenterField(AppModel::Field f) {
    using F = AppModel::Field;
    switch (f) {
    case F::message:
    case F::ignoreCandidate:
    case F::rolePrompt:
    case F::showBackupSetup:
    case F::popoverShown:
    case F::popoverForm:
    case F::newShootFor:
    case F::addToShootFor:
    case F::addFolders:
    case F::copyClashes:
    case F::copyResult:
    case F::drives: return true;
    default: return false;
    }
}

// Fields that can change the page or the window title. The drives are in this list and in the one
// above, since a record's role picks the page and its name goes into the texts.
bool pageField(AppModel::Field f) {
    using F = AppModel::Field;
    return f == F::selection || f == F::drives || f == F::mounts || f == F::asleep;
}

QFrame* line(QFrame::Shape shape, QWidget* parent) {
    auto* l = new QFrame(parent);
    l->setFrameShape(shape);
    l->setFrameShadow(QFrame::Plain);
    l->setObjectName(QStringLiteral("divider"));
    InkFollower::follow(l, [](const QPalette& p) { return Look::ink(p, 0.12); });
    return l;
}

}  // namespace

// The first match wins: asleep comes before the selection, and a selection without a record before
// the role. A backup drive gives its kind, no text and its uuid, while a placeholder carries a
// sentence and no drive.
MainView::PageChoice MainView::choosePage(AppModel& model) {
    if (model.asleep()) return {PageChoice::Kind::asleep, {}, {}};
    const std::optional<DriveRecord> d = model.drive(model.selection());
    if (!d) {
        return {PageChoice::Kind::placeholder,
                model.copyTargets().workingDrive() ? QStringLiteral("Plug in a card.")
                                     : QStringLiteral("Plug in your working drive. Veskar asks what it's for once "
                                                      "and remembers it."),
                {}};
    }
    switch (d->role) {
    case DriveRole::card: return {PageChoice::Kind::card, {}, d->uuid};
    case DriveRole::working: return {PageChoice::Kind::working, {}, d->uuid};
    case DriveRole::backup: return {PageChoice::Kind::backup, {}, d->uuid};
    case DriveRole::ignore: return {PageChoice::Kind::placeholder, DriveList::shownNameOpening(*d) + QStringLiteral(" is set to Ignore."), {}};
    case DriveRole::unassigned: break;
    }
    return {PageChoice::Kind::placeholder,
            DriveList::shownNameOpening(*d) + QStringLiteral(" isn't set up yet. Plug it in and choose what it's for."), {}};
}

QString MainView::windowTitleFor(AppModel& model) {
    const std::optional<DriveRecord> d = model.drive(model.selection());
    return d ? DriveList::shownNameOpening(*d) : QStringLiteral("Veskar");
}

void MainView::setPage(PageChoice::Kind kind, PageMaker make) {
    pageMakers()[kind] = std::move(make);
}

// Keeps the table sorted by order. An equal number goes after those already there: 10 and 20 with
// another 10 added become 10, the new 10, 20, so sheets of the same order rank by when they were
// added.
void MainView::addSheet(SheetRow row) {
    auto& rows = registeredSheets();
    const auto at = std::upper_bound(rows.begin(), rows.end(), row.order,
                                     [](int order, const SheetRow& r) { return order < r.order; });
    rows.insert(at, std::move(row));
}

void MainView::useBaseAsWindow() {
    QPalette pal = palette();
    // setPalette() leads to a palette change event, and changeEvent() then calls this method
    // again. Leaving when the two colours already agree is what ends that loop.
    if (pal.isBrushSet(pal.currentColorGroup(), QPalette::Window) && pal.color(QPalette::Window) == pal.color(QPalette::Base))
        return;
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
}

void MainView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The set background would keep the base colour of the appearance it was taken in.
    if (event->type() == QEvent::PaletteChange) useBaseAsWindow();
}

MainView::MainView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), sidebar_(new Sidebar(model, this)), header_(new HeaderBar(model, this)) {
    setObjectName(QStringLiteral("mainView"));
    setAutoFillBackground(true);
    useBaseAsWindow();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebar_);
    row->addWidget(line(QFrame::VLine, this));
    auto* detail = new QVBoxLayout;
    detail->setSpacing(0);
    detail->addWidget(header_);
    detail->addWidget(line(QFrame::HLine, this));
    auto* pageHost = new QWidget(this);
    pageHost->setObjectName(QStringLiteral("pageSlot"));
    slot_ = new QStackedLayout(pageHost);
    detail->addWidget(pageHost, 1);
    row->addLayout(detail, 1);

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (pageField(f)) {
            applyPage();
            applyTitle();
        }
        if (presenterField(f)) presentSoon();
    });
    // The backup questions and the runner's result have signals of their own, which
    // presenterField() can't catch.
    connect(&BackupAsks::of(model_), &BackupAsks::changed, this, [this] { presentSoon(); });
    connect(&model_.backupRunner(), &BackupRunner::changed, this, [this](BackupRunner::Field f) {
        if (f == BackupRunner::Field::result) presentSoon();
    });
    applyPage();
    applyTitle();
    present();
}

MainView::~MainView() {
    closingOurselves_ = true;
    // present() gives the sheet the window as its parent, so it could outlive this widget. A
    // message over it is the sheet's child and goes with it. The flag keeps a finished signal on
    // the way out from putting an answer into the model.
    if (presented_) delete presented_.data();
}

// Without a stacked widget as the parent there is no other area to be behind, and the answer is
// false.
bool MainView::behindAnotherArea() const {
    const auto* stack = qobject_cast<QStackedWidget*>(parentWidget());
    return stack && stack->currentWidget() != this;
}

void MainView::applyTitle() {
    // From behind, a change in the model would put a drive's name over the title of the area in
    // front.
    if (behindAnotherArea()) return;
    window()->setWindowTitle(Look::plainTitle(windowTitleFor(model_)));
}

// The sheets belong to this area: while another area is in front they wait,
// an open one hidden as the user left it, and come back with the area.
void MainView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden itself (the area going behind another), not with its window.
    if (!isHidden()) return;
    // The message is taken down before the sheet beneath it; showEvent() brings them back the
    // other way round, so the message ends up on top again.
    for (QDialog* d : {over_.data(), presented_.data()})
        if (d) d->hide();
}

void MainView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The requests may have changed while the area was behind. present() first closes or replaces
    // what is out of date, and what is left is then shown again.
    present();
    for (QDialog* d : {presented_.data(), over_.data()})
        if (d && !d->isVisible()) d->show();
}

void MainView::applyPage() {
    const PageChoice choice = choosePage(model_);
    // An unchanged choice keeps the page as it is, with whatever the user has done in it. The flag
    // lets the very first choice through, when there is nothing to compare with.
    if (pageShown_ && choice == shown_) return;
    shown_ = choice;
    pageShown_ = true;
    QWidget* next = nullptr;
    const auto maker = pageMakers().find(choice.kind);
    if (maker != pageMakers().end() && maker->second) next = maker->second(model_, choice.drive, this);
    // Reached when no maker is registered or the maker returned null. A page that belongs to a
    // drive then shows that drive's name.
    if (!next) {
        QString text = choice.text;
        if (choice.kind != PageChoice::Kind::placeholder && choice.kind != PageChoice::Kind::asleep) {
            if (const std::optional<DriveRecord> d = model_.drive(choice.drive)) text = DriveList::shownNameOpening(*d);
        }
        next = new Placeholder(text, this);
    }
    next->setProperty("pageKind", static_cast<int>(choice.kind));
    slot_->addWidget(next);
    slot_->setCurrentWidget(next);
    // The old page goes only once the new one is current, so the slot isn't empty in between. It
    // is deleted later because the change may have started in one of its own handlers, which still
    // has to return.
    if (page_) {
        slot_->removeWidget(page_);
        page_->deleteLater();
    }
    page_ = next;
}

// The order is the rank: the message, then the built-in sheets, then the registered ones, whose
// numbers count only among themselves. The key and make functions here read an optional that
// wanted has found set, so they may be called only after it has said yes. A row without a
// dismissed function has to hand its answer to the model itself, as the message does on its
// button.
std::vector<MainView::SheetRow> MainView::rows() const {
    std::vector<SheetRow> out;
    out.push_back({messageRow, [](AppModel& m) { return m.messages().sentence().has_value(); },
                   [](AppModel& m) { return m.messages().sentence().value_or(QString()); },
                   [](AppModel& m, QWidget* parent) -> QDialog* {
                       const QString text = *m.messages().sentence();
                       auto* box = new MessageAlert(text, parent);
                       QPointer<AppModel> model(&m);
                       // The answer names the text that was shown, not whatever sentence the model
                       // holds by the time of the click.
                       QObject::connect(box, &QMessageBox::buttonClicked, box, [model, text] {
                           if (model) model->messages().dismiss(text);
                       });
                       return box;
                   },
                   {}});
    out.push_back({QStringLiteral("backupResult"), [](AppModel& m) { return m.backupRunner().result().has_value(); },
                   [](AppModel& m) { return m.backupRunner().result()->join(u'\n'); },
                   [](AppModel& m, QWidget* parent) -> QDialog* {
                       return new BackupResultAlert(*m.backupRunner().result(), parent);
                   },
                   [](AppModel& m) { m.backupRunner().setResult(std::nullopt); }});
    out.push_back({QStringLiteral("dontCount"),
                   [](AppModel& m) { return m.copyOutcomes().ignoreCandidate().has_value(); },
                   [](AppModel& m) {
                       const auto& c = *m.copyOutcomes().ignoreCandidate();
                       // The count is part of the key, so when it goes from 12 to 13 the alert is
                       // made again with the new number.
                       return c.ext + QLatin1Char('|') + c.card + QLatin1Char('|') + QString::number(c.count);
                   },
                   [](AppModel& m, QWidget* parent) -> QDialog* {
                       const CopyOutcomes::IgnoreCandidate c = *m.copyOutcomes().ignoreCandidate();
                       auto* box = new QMessageBox(parent);
                       box->setObjectName(QStringLiteral("dontCountAlert"));
                       box->setIcon(QMessageBox::Warning);
                       box->setTextFormat(Qt::PlainText);
                       box->setText(QStringLiteral("Stop counting .") + c.ext + QStringLiteral(" files?"));
                       // Escaped first and given its line breaks after; the other way round the
                       // break tags would be escaped too and show as text.
                       box->setInformativeText(Texts::stopCountingText(c.ext, c.count, cardName(m, c.card)).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
                       QPushButton* stop = box->addButton(Texts::dontCountText(c.ext),
                                                          QMessageBox::DestructiveRole);
                       stop->setObjectName(QStringLiteral("dontCount"));
                       QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
                       cancel->setObjectName(QStringLiteral("cancel"));
                       // Escape and Return both lead to Cancel, so counting stops only when the
                       // other button is chosen.
                       box->setEscapeButton(cancel);
                       box->setDefaultButton(cancel);
                       QPointer<AppModel> model(&m);
                       // The extension is copied, because closing the alert clears the candidate,
                       // and that may happen before this runs.
                       QObject::connect(stop, &QPushButton::clicked, box, [model, ext = c.ext] {
                           if (model) model->dontCountRules().dontCount(ext);
                       });
                       return box;
                   },
                   [](AppModel& m) { m.copyOutcomes().setIgnoreCandidate(std::nullopt); }});
    // Waits while the backup setup or a popover is shown. Both are among the fields in
    // presenterField(), so closing either has this row looked at again.
    out.push_back({QStringLiteral("rolePrompt"),
                   [](AppModel& m) { return m.roleQuestions().asked().has_value() && !m.backupSetupOffer().shown() && !m.popover().shown(); },
                   [](AppModel& m) { return m.roleQuestions().asked()->id; },
                   [](AppModel& m, QWidget* parent) -> QDialog* { return new RolePromptSheet(m, *m.roleQuestions().asked(), parent); },
                   [](AppModel& m) { m.roleQuestions().setAsked(std::nullopt); }});
    for (const SheetRow& r : registeredSheets()) out.push_back(r);
    return out;
}

void MainView::closePresented() {
    if (!presented_) return;
    QDialog* d = presented_;
    // Emptied before the dialog closes, so whatever runs because of the closing finds no sheet
    // recorded as open.
    presented_ = nullptr;
    presentedRow_.clear();
    presentedKey_.clear();
    closeOurselves(d);
}

void MainView::closeOurselves(QDialog* dialog) {
    // done() emits finished before it returns. With the flag up, the handlers leave the model
    // alone: a close the user didn't ask for is no answer, and the request can come up again.
    closingOurselves_ = true;
    dialog->done(QDialog::Rejected);
    dialog->deleteLater();
    closingOurselves_ = false;
}

void MainView::closeOver() {
    if (!over_) return;
    QDialog* d = over_;
    over_ = nullptr;
    overKey_.clear();
    closeOurselves(d);
}

void MainView::presentSoon() {
    // Several changes before the event loop turns again lead to one round, which sees them
    // together.
    if (presentQueued_) return;
    presentQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared first, so a change that present() itself causes can queue another round.
        presentQueued_ = false;
        present();
    }, Qt::QueuedConnection);
}

// Brings the open dialogs in line with the model; what is already right is left alone, so it can
// be called at any time. If a message and a sheet are wanted and neither is open, the message
// opens alone, and its closing queues the round that opens the sheet.
void MainView::present() {
    if (behindAnotherArea()) return;  // the requests wait for this area
    const std::vector<SheetRow> all = rows();
    // The first row wanted, and the first wanted beside the message.
    const SheetRow* want = nullptr;
    // Without a message both point to the same row; with one, this is the sheet that is due once
    // it is read.
    const SheetRow* under = nullptr;
    QString key, underKey;
    for (const SheetRow& r : all) {
        if (!r.wanted || !r.wanted(model_)) continue;
        const QString k = r.key ? r.key(model_) : QString();
        if (!want) {
            // Points into the local list, so it is good only until this call returns.
            want = &r;
            key = k;
        }
        if (r.name == messageRow) continue;
        under = &r;
        underKey = k;
        break;
    }
    // A message that comes while a sheet is open shows over it: the sheet
    // keeps what the user typed and chose in it, and is there as it was once
    // the message is read (a form whose Create failed stays as it was).
    if (want && want->name == messageRow && under && presented_ && presentedRow_ == under->name &&
        presentedKey_ == underKey) {
        // The same message is already up. Another text has another key, and replaces it.
        if (over_ && overKey_ == key) return;
        closeOver();
        // The sheet is the parent, so the alert blocks it while open and can't outlive it.
        QDialog* alert = want->make(model_, presented_);
        over_ = alert;
        overKey_ = key;
        alert->setWindowModality(Qt::WindowModal);
        connect(alert, &QDialog::finished, this, [this, alert] {
            // The comparison also turns away a late signal from an alert that has since been
            // replaced.
            if (closingOurselves_ || over_ != alert) return;
            over_ = nullptr;
            overKey_.clear();
            alert->deleteLater();
            presentSoon();
        });
        alert->open();
        return;
    }
    // Past this point nothing belongs over a sheet: the message was read, or the sheet beneath is
    // no longer the one wanted. It has to close before its parent does.
    closeOver();
    // The same row with the same key: the dialog stays, and with it what was typed there.
    if (presented_ && want && presentedRow_ == want->name && presentedKey_ == key) return;
    closePresented();
    if (!want) return;
    QDialog* dialog = want->make(model_, window());
    opened(*want, dialog, key);
}

void MainView::opened(const SheetRow& row, QDialog* dialog, const QString& key) {
    presented_ = dialog;
    presentedRow_ = row.name;
    presentedKey_ = key;
    dialog->setWindowModality(Qt::WindowModal);
    // Copied, since the row belongs to the list made in present(), which is gone by the time the
    // dialog finishes.
    const auto dismissed = row.dismissed;
    connect(dialog, &QDialog::finished, this, [this, dialog, dismissed] {
        if (closingOurselves_ || presented_ != dialog) return;
        // The user closed it: only now does the answer go back to the model.
        presented_ = nullptr;
        presentedRow_.clear();
        presentedKey_.clear();
        dialog->deleteLater();
        // Called after the fields are cleared, so a round set off by it doesn't take the closed
        // dialog for an open one.
        if (dismissed) dismissed(model_);
        // A sheet of lower rank may have been waiting for this one to close.
        presentSoon();
    });
    dialog->open();
}
