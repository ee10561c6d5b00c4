/*
 * Runs the form that adds a card to an existing project. Model changes, media answers and user
 * choices all end in refresh(), which settles the project index, calls plan() and then redraws the
 * header, rows, folder tree and Add button from current_. plan() gathers the inputs and asks for a
 * new plan off this thread only when they differ from the last ones; the result comes back through
 * refresh() again. notice_ counts the changes that make earlier facts stale, and planRun_ lets
 * only the newest plan land.
 */
#include "VeskarUI/ShootSheets/AddToShootSheet.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "Common/Tasks.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/ElidingComboBox.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/AddToShootLines.h"
#include "VeskarUI/ShootSheets/CardMediaAsk.h"
#include "VeskarUI/ShootSheets/CameraRow.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/SheetBox.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {


// Model changes after which the drive's folders, days or remembered choices may differ.
bool noticed(AppModel::Field f) {
    using F = AppModel::Field;
    // These changes raise notice_, which forces the facts to be read and the plan to be made
    // again. The other fields the constructor listens to only refresh the form, and plan() then
    // finds out for itself whether an input differs.
    return f == F::check1 || f == F::drives || f == F::trees || f == F::folderSetup;
}

}  // namespace

AddToShootSheet::AddToShootSheet(AppModel& model, const QString& card, const std::optional<CardMedia>& media,
                                 QWidget* parent)
    : QWidget(parent), model_(model), card_(card), media_(media) {
    setObjectName(QStringLiteral("addToShootSheet"));
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    title_ = SheetParts::heading(QString(), this);
    subtitle_ = SheetParts::note(QString(), 11, this);
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    header->addWidget(title_);
    header->addWidget(subtitle_);
    column->addLayout(header);

    pickerRow_ = new QWidget(this);
    auto* pickerLine = new QHBoxLayout(pickerRow_);
    pickerLine->setContentsMargins(0, 0, 0, 0);
    pickerLine->addWidget(plainLabel(ShootTexts::projectPicker, Look::font(11), 1.0, pickerRow_));
    picker_ = new ElidingComboBox(pickerRow_);
    picker_->setObjectName(QStringLiteral("projectPicker"));
    picker_->setAccessibleName(ShootTexts::projectPicker);
    pickerLine->addWidget(picker_);
    pickerLine->addStretch(1);
    // QComboBox emits activated only for a pick by the user, so refreshHeader() can set the
    // current index without ending up in setShootIndex().
    connect(picker_, &QComboBox::activated, this, &AddToShootSheet::setShootIndex);
    column->addWidget(pickerRow_);

    auto* rowsHost = new QWidget(this);
    rows_ = new QVBoxLayout(rowsHost);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(12);
    column->addWidget(rowsHost);
    dayNote_ = SheetParts::body(QString(), this);
    dayNote_->setObjectName(QStringLiteral("dayNote"));
    SheetParts::blue(dayNote_);
    column->addWidget(dayNote_);

    auto* folders = new QVBoxLayout;
    folders->setSpacing(4);
    folders->addWidget(SheetParts::sectionHeading(ShootTexts::folders, this));
    auto* box = new SheetBox(150, true, this);
    box->content()->setFont(Look::font(11));
    auto* pages = new QWidget(box->content());
    // Holds two pages, the message and the tree; refreshFolders() decides which one shows.
    folderStack_ = new QStackedLayout(pages);
    folderMessage_ = SheetParts::note(QString(), 11, pages);
    folderMessage_->setObjectName(QStringLiteral("folderMessage"));
    folderMessage_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tree_ = new FolderTree(pages);
    folderStack_->addWidget(folderMessage_);
    folderStack_->addWidget(tree_);
    box->column()->addWidget(pages);
    folders->addWidget(box);
    folders->addWidget(SheetParts::note(ShootTexts::emptyFoldersOnly, 10, this));
    column->addLayout(folders);

    auto* problemsHost = new QWidget(this);
    problems_ = new QVBoxLayout(problemsHost);
    problems_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(problemsHost);
    auto* instead = new KitButton(KitButton::Kind::secondary, ShootTexts::newProjectInstead, this);
    instead->setObjectName(QStringLiteral("newProjectInstead"));
    KitButton* cancel = SheetParts::cancelButton(this);
    add_ = SheetParts::mainButton(ShootTexts::addToProject, this);
    connect(instead, &QAbstractButton::clicked, this, &AddToShootSheet::newProjectInstead);
    connect(cancel, &QAbstractButton::clicked, this, &AddToShootSheet::cancel);
    connect(add_, &QAbstractButton::clicked, this, &AddToShootSheet::add);
    column->addLayout(SheetParts::buttonRow({instead}, {cancel, add_}));

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        // Raised before refresh(), because plan() compares the count with the one it last used.
        if (noticed(f)) ++notice_;
        if (noticed(f) || f == F::mounts || f == F::sameDayShoots || f == F::preferredShoot || f == F::cardTargets ||
            f == F::sheetFacts)
            refresh();
    });
    // Fills the form before the media is known. plan() then lands at once without a plan, so Add
    // is disabled.
    refresh();
    // The media, once, when the presenter had none.
    loaded_ = true;
    if (!media_) {
        // Asked again when the read was stopped by a read of the card: Add waits for it.
        new CardMediaAsk(model_, card_, std::nullopt, [this](const std::optional<CardMedia>& media, bool unread) {
            // Both values are stored before refresh(): the media is an input of the plan, while
            // the unread flag blocks Add and puts its own message in the folder box.
            media_ = media;
            mediaUnread_ = unread;
            refresh();
        }, [this] {
            // With the media gone, plan() drops the current plan, and Add stays disabled until the
            // next answer.
            media_.reset();
            refresh();
        }, this);
    }
}

// A card without a session and a session without an answer yet both give an empty list.
std::vector<AddToShoot::Shoot> AddToShootSheet::sameDayShoots() const {
    const CardSession* session = model_.card(card_);
    return session ? session->sameDayShoots().value_or(std::vector<AddToShoot::Shoot>{}) : std::vector<AddToShoot::Shoot>{};
}

// Built from the model at each call, so an index holds only for the list of that moment. picked_
// is what carries a project from one list to the next.
std::vector<AddToShoot::Shoot> AddToShootSheet::offered() const {
    return AddToShootLines::shoots(model_.shootForms().preferredShoot(), sameDayShoots());
}

// Can be called as often as needed: it does work only when the gathered inputs differ from
// plannedFor_. Inputs that are still missing stay empty, and the model change that brings them
// leads back here.
void AddToShootSheet::plan() {
    const std::vector<AddToShoot::Shoot> list = offered();
    Inputs in;
    in.shoot = AddToShootLines::chosen(list, shootIndex_);
    if (const std::optional<DriveRecord> t = model_.target(card_)) {
        in.drive = t->uuid;
        // The mount is set only while the drive is plugged in, and without it no plan is made.
        if (const QString* m = pluggedValue(model_.plugged(t->uuid), &DriveSession::mount)) in.mount = *m;
    }
    in.media = media_;
    in.choices = choices_;
    in.notice = notice_;
    if (in.drive && in.shoot) {
        // What the catalog holds for the project, read off this thread: again
        // whenever something the plan rests on was noticed.
        const std::tuple<QString, QString, int64_t> ask{*in.drive, in.shoot->path, notice_};
        // One read for each drive, project path and notice count. A sheetFacts change refreshes
        // the form and leads back here, so without this test every pass would ask for the same
        // facts again.
        if (factsAsked_ != ask) {
            factsAsked_ = ask;
            model_.sheetFacts().readAddToFacts(*in.drive, *in.shoot);
        }
        in.facts = model_.sheetFacts().addToFacts(*in.drive, *in.shoot);
    }
    in.cameraNames = model_.sheetFacts().cameraNames();
    // Also ends the cycle after a plan lands: its callback calls refresh(), which gets here with
    // the same inputs and stops.
    if (plannedFor_ == in) return;
    // A plan of another project, drive or card stops showing at once; one of
    // other choices or facts shows until the new one lands.
    if (!plannedFor_ || plannedFor_->drive != in.drive || plannedFor_->mount != in.mount ||
        plannedFor_->shoot != in.shoot || plannedFor_->media != in.media) {
        default_.reset();
        current_.reset();
    }
    plannedFor_ = in;
    // Raised even when no plan is started below, so that a plan still running for older inputs is
    // ignored when it finishes.
    const int64_t run = ++planRun_;
    if (!in.mount || !in.shoot || !in.media || !in.facts || !in.cameraNames) {
        default_.reset();
        current_.reset();
        // Nothing was started, so these inputs count as answered straight away, with no plan as
        // the answer.
        landedFor_ = in;
        return;
    }
    ++plansMade_;
    using Plans = std::optional<SheetFacts::AddToPlans>;
    // The callback checks this pointer before it touches any member, as the sheet may have been
    // closed while the plan was being made.
    QPointer<AddToShootSheet> self(this);
    Tasks::whenFinished<Plans>(this, model_.sheetFacts().addToPlans(card_, *in.shoot, *in.media, choices_),
                               [self, run, in](const QFuture<Plans>& f) {
                                   // Only the plan of the latest inputs lands.
                                   if (!self || run != self->planRun_) return;
                                   // A future that ended without a result is treated like an empty
                                   // answer: both plans are cleared.
                                   const Plans plans = f.resultCount() ? f.result() : std::nullopt;
                                   self->default_ = plans ? std::optional(plans->byDefault) : std::nullopt;
                                   self->current_ = plans ? std::optional(plans->chosen) : std::nullopt;
                                   // Has to be set before refresh(), so that the redraw already
                                   // counts these inputs as answered.
                                   self->landedFor_ = in;
                                   self->refresh();
                               });
}

// The order matters: the index is settled first, plan() reads it and may clear current_, and the
// parts drawn after that read current_.
void AddToShootSheet::refresh() {
    const std::vector<AddToShoot::Shoot> list = offered();
    // Follows the picked project when the list shifts. If it stood at index 2 and the first entry
    // goes, the index becomes 1. If the project itself is gone, the index stays as it was.
    if (picked_)
        if (const auto at = std::find(list.begin(), list.end(), *picked_); at != list.end()) shootIndex_ = int(at - list.begin());
    plan();
    refreshHeader(list, AddToShootLines::chosen(list, shootIndex_));
    refreshRows();
    refreshFolders();
    add_->setText(AddToShootLines::addButtonTitle(current_));
    add_->setAccessibleName(add_->text());
    add_->updateGeometry();
    // A plan made for earlier choices can still be on screen while a new one is on its way, so
    // having a plan is not enough to allow adding.
    add_->setEnabled(!planning() && !mediaUnread_ && current_ && current_->canAdd());
}

void AddToShootSheet::refreshHeader(const std::vector<AddToShoot::Shoot>& list,
                                    const std::optional<AddToShoot::Shoot>& chosen) {
    title_->setText(chosen ? ShootTexts::addTo(chosen->name) : ShootTexts::addToProject);
    if (chosen) {
        const std::optional<DriveRecord> t = model_.target(card_);
        QStringList pieces{t ? DriveList::shownName(*t) : ShootTexts::workingDrive};
        pieces << chosen->path.split(u'/', Qt::SkipEmptyParts);
        subtitle_->setText(ShootTexts::pathWords(pieces));
    } else {
        subtitle_->setText(ShootTexts::noProjectForDay);
    }
    pickerRow_->setVisible(list.size() >= 2);
    QStringList entries;
    for (const AddToShoot::Shoot& s : list) entries << AddToShootLines::pickerEntry(s);
    QStringList now;
    for (int i = 0; i < picker_->count(); ++i) now << picker_->itemText(i);
    // Refilled only when the entries differ, so a refresh that changes nothing leaves the list as
    // it is.
    if (now != entries) {
        picker_->clear();
        picker_->addItems(entries);
    }
    // An index outside the list shows the first entry, the same fallback as chosen(), so the
    // picker and the plan name the same project.
    picker_->setCurrentIndex(shootIndex_ >= 0 && shootIndex_ < int(list.size()) ? shootIndex_ : 0);
}

void AddToShootSheet::refreshRows() {
    // The rows are built anew rather than updated, so this test spares them, and the keyboard
    // focus inside them, when neither the plan nor the choices changed.
    if (rowsShownFor_ == current_ && rowsChoices_ == choices_) return;
    rowsShownFor_ = current_;
    rowsChoices_ = choices_;
    // The keyboard's place in a camera row, so the rebuilt row takes it back.
    QString focusKey, focusName;
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f))
        for (QWidget* w = f; w && w != this; w = w->parentWidget())
            if (qobject_cast<CameraRow*>(w)) {
                // The key finds the camera's new row and the object name the control inside it.
                // Both have to be read before the old rows are cleared below.
                focusKey = w->property("key").toString();
                focusName = f->objectName();
                break;
            }
    emptyLayout(rows_);
    dayNote_->hide();
    if (!current_) return;
    // The rows keep this callback, so it holds a guarded pointer and does nothing once the sheet
    // is gone.
    const auto chooser = [self = QPointer<AddToShootSheet>(this)](const QString& key, const QString& folder) {
        if (self) self->choose(key, folder);
    };
    // Builds one headed group of camera rows. The rows go into the layout first, and only then are
    // they shown and one of them possibly given the focus.
    auto section = [&](const QString& heading, const std::vector<AddToShoot::Assignment>& list, bool photo) {
        auto* s = new QVBoxLayout;
        s->setSpacing(6);
        QLabel* h = SheetParts::sectionHeading(heading, this);
        h->setObjectName(photo ? QStringLiteral("photosHeading") : QStringLiteral("camerasHeading"));
        s->addWidget(h);
        std::vector<CameraRow*> made;
        for (const AddToShoot::Assignment& a : list) {
            made.push_back(new CameraRow(a, photo, *current_, default_, choices_, chooser, this));
            s->addWidget(made.back());
        }
        rows_->addLayout(s);
        for (CameraRow* row : made) {
            // A child created under a parent that is already visible stays hidden until it is
            // shown, and a hidden widget cannot hold the focus.
            row->show();
            if (focusKey.isEmpty() || row->property("key").toString() != focusKey) continue;
            // An answer that went with the question leaves the keyboard on the folder picker.
            QWidget* to = focusName.isEmpty() ? nullptr : row->findChild<QWidget*>(focusName);
            // Relies on CameraRow naming its folder picker "cameraFolder"; a rename there has to
            // be made here too.
            if (!to) to = row->findChild<QWidget*>(QStringLiteral("cameraFolder"));
            to->setFocus(Qt::OtherFocusReason);
            // Once the focus is given back, the cleared key stops a later row, in this section or
            // the next, from taking it again.
            focusKey.clear();
        }
    };
    if (!current_->cameras.empty()) section(ShootTexts::camerasHeading(current_->cameras.size()), current_->cameras, false);
    // Photos sorted by camera get rows of their own. Otherwise one line tells where they go, and a
    // plan without a photo folder shows neither.
    if (!current_->photoCameras.empty()) {
        section(current_->photoCameras.size() == 1 ? ShootTexts::photosHeading : ShootTexts::photosByCamera,
                current_->photoCameras, true);
    } else if (current_->photoFolder) {
        const QString folder = *current_->photoFolder;
        const bool made = current_->create.contains(folder);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* icon = new SymbolLabel(QStringLiteral("photo"), [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 12, this);
        icon->setFixedWidth(14);
        line->addWidget(icon);
        // A long project's name ends in "…" and is read whole from its tip; the note beside it stays.
        QLabel* where = rowLine(AddToShootLines::photoLine(*current_, folder), Look::font(11, QFont::Medium), 1.0,
                                QStringLiteral("photoLine"), this);
        where->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(where);
        QLabel* note = plainLabel(AddToShootLines::photoNote(*current_, folder, made), Look::font(10), Look::secondary, this);
        note->setObjectName(QStringLiteral("photoNote"));
        if (made) SheetParts::blue(note);
        line->addWidget(note);
        line->addStretch(1);
        rows_->addLayout(line);
    }
    const std::optional<QString> note = AddToShootLines::dayNote(*current_, media_);
    dayNote_->setVisible(note.has_value());
    if (note) dayNote_->setText(*note);
}

// The folder box shows one of three things: the unread card's message, the plan's tree, or what
// the form is waiting for. The unread message comes first, so it hides even a plan that exists.
void AddToShootSheet::refreshFolders() {
    if (mediaUnread_) {
        // A card whose files could not be read is never taken for one with nothing for the day.
        folderMessage_->setText(ShootTexts::cardUnread);
        folderStack_->setCurrentWidget(folderMessage_);
    } else if (current_) {
        tree_->setLines(AddToShootLines::base(*current_), AddToShootLines::treeLines(*current_));
        folderStack_->setCurrentWidget(tree_);
    } else {
        // Without a mount the drive has to be plugged in first; with one, the wait is put down to
        // the card being read.
        folderMessage_->setText(plannedFor_ && plannedFor_->mount ? ShootTexts::readingCard
                                                                  : Texts::plugInWorkingText());
        folderStack_->setCurrentWidget(folderMessage_);
    }
    const QStringList want = current_ ? sentences(current_->problems) : QStringList();
    // The problem rows are rebuilt only when their sentences change. Without a plan the list is
    // empty and the rows go.
    if (problemsShown_ == want) return;
    problemsShown_ = want;
    emptyLayout(problems_);
    for (const QString& p : want) problems_->addWidget(SheetParts::problemRow(p, this));
}

void AddToShootSheet::add() {
    // Checks the button's conditions again, and the media too, because the lines below read both
    // optionals.
    if (planning() || mediaUnread_ || !current_ || !media_ || !current_->canAdd()) return;
    // A copy, because a model change during the call can reach refresh(), which may clear
    // current_.
    const AddToShoot::Plan plan = *current_;
    const CardMedia media = *media_;
    const Tasks::Task added = model_.shootForms().addToShoot(plan, media, choices_, card_);
    // Refused, the form stays open: the project changed since the preview, so
    // what it shows is planned again from the project as it is now.
    Tasks::afterDone(this, added, [this] {
        // The higher count makes the inputs differ, so plan() asks for fresh facts instead of
        // stopping at its unchanged-inputs test.
        ++notice_;
        refresh();
    });
}

void AddToShootSheet::cancel() { model_.shootForms().closeShootForms(); }

void AddToShootSheet::newProjectInstead() {
    // Also for a card that went meanwhile (its session with it): the form is the card's, not its session's.
    model_.shootForms().openNewShootForm(card_);
}

// Stores one folder per camera key, a later choice replacing the earlier one. The rows are rebuilt
// at once since choices_ changed, while the earlier plan stays on screen until the new one lands.
void AddToShootSheet::choose(const QString& key, const QString& folder) {
    choices_[key] = folder;
    // The choice is made for the project shown: it stays the one the card goes to.
    picked_ = AddToShootLines::chosen(offered(), shootIndex_);
    refresh();
}

void AddToShootSheet::setShootIndex(int index) {
    // Picking the entry already selected changes nothing, so the folder choices made for it are
    // kept.
    if (index == shootIndex_) return;
    shootIndex_ = index;
    const std::vector<AddToShoot::Shoot> list = offered();
    picked_ = index >= 0 && size_t(index) < list.size() ? std::optional(list[size_t(index)]) : std::nullopt;
    // The choices name folders of the project just left. Kept, they would be applied to the same
    // cameras in the new project.
    choices_.clear();
    refresh();
}
