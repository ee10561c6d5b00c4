/*
 * Works out what a camera card's page shows from the model's current state, and builds the widgets
 * for it. The free functions turn that state into small comparable values, and the view keeps the
 * last value shown for its fallback, notes and target line, so a refresh that yields an equal
 * value leaves those widgets alone. Model changes come in through follow and the card session's
 * progress through followCard; both end in a full refresh, a header redraw or nothing. A full
 * refresh first decides between check result, busy line and placeholder, and fills the checked
 * page only when a result exists. Selecting a row in the table reworks the target line alone.
 */
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Cards/CopyingTo.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/CardBackupTick.h"
#include "VeskarUI/Backups/CardSecondCopy.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace CardPage {

// The first case that holds wins, so a check result is shown even while the drive is busy or
// unplugged. After that come the busy text, a mounted card without a result, the remembered last
// check with its dot, and last a sentence built from the drive record. Kind checked is returned
// only when check1 gave a value, and refresh relies on that.
Fallback fallback(AppModel& model, const DriveRecord& card) {
    if (cardValue(model.card(card.uuid), &CardSession::check1)) return {Fallback::Kind::checked, {}};
    const DriveSession* plugged = model.plugged(card.uuid);
    if (const QString* busy = pluggedValue(plugged, &DriveSession::busy)) return {Fallback::Kind::busy, *busy};
    if (pluggedValue(plugged, &DriveSession::mount)) return {Fallback::Kind::placeholder, QStringLiteral("Not checked yet.")};
    if (const std::optional<LastCheck> last = model.lastChecks().of(card.uuid))
        return {Fallback::Kind::placeholder, last->line(DriveList::shownNameOpening(card)), last->light()};
    return {Fallback::Kind::placeholder, DriveList::shownNameOpening(card) + QStringLiteral(" was last checked ") +
                                             Summary::shortDate(card.lastSeen) +
                                             QStringLiteral(". Plug it in to check again.")};
}

// Each note is decided on its own, so several can stand together. The result is a plain value that
// showNotes compares with the last one; a new kind of note needs a field here, or its change goes
// unseen there.
Notes notes(AppModel& model, const QString& card, const Check1Result& r) {
    const bool copying = cardValue(model.card(card), &CardSession::copying) != nullptr;
    const bool busy = pluggedValue(model.plugged(card), &DriveSession::busy);
    Notes n;
    // The verdict alone is not enough: a running copy or a busy drive holds this note back until
    // the work is over.
    n.onlyOnComputer = askCard(model.card(card), &CardSession::verdict) == CardVerdict::onlyHere && !copying && !busy;
    // The second-copy note's place, under this one, is the backups' to fill.
    n.targetQuestion =
        (model.card(card) && model.card(card)->askingTarget()) && !r.waiting && !r.fromMemory && r.redCount() >= 1 && !copying;
    // Neither a copy nor a busy drive hides the clock note, unlike the first note; nullopt means
    // there is no note.
    n.clock = askCard(model.card(card), &CardSession::clockLooksWrong, std::nullopt);
    return n;
}

// The cases run in order: a waiting check, then somewhere to copy to, then where the files already
// are. With a target drive, a missing group or a red one gets the copy line; a group of another
// status goes on to the search for its match. None means that no line is shown.
std::optional<TargetLine> targetLine(AppModel& model, const QString& card, const Check1Result& r,
                                     const std::optional<Check1Result::Group>& group) {
    // A running copy writes to the drive it was planned for, whatever is picked meanwhile.
    const CardSession* session = model.card(card);
    const VerifiedCopy::Plan* running = session ? session->copyRunsPlan() : nullptr;
    // While a plan runs, its drive is looked up and the picked target is not consulted, not even
    // when the lookup finds nothing.
    const std::optional<DriveRecord> target = running ? model.drive(running->target.uuid) : model.target(card);
    // This comes before the group is looked at. The line leaves driveId empty and picker false, so
    // it opens nothing and has no picker under it.
    if (r.waiting) {
        TargetLine line;
        line.kind = TargetLine::Kind::waiting;
        line.label = QStringLiteral("Copy to");
        line.drive = target ? DriveList::shownName(*target) : QStringLiteral("a working drive");
        line.emptyText = QStringLiteral("Plug in a working drive to check this card.");
        return line;
    }
    if (target && (!group || group->status == Status::red)) {
        TargetLine line;
        line.kind = TargetLine::Kind::copyTo;
        line.label = QStringLiteral("Copy to");
        line.drive = DriveList::shownName(*target);
        line.driveId = target->uuid;
        // A running copy shows the folder its plan gives this group, otherwise the check's
        // suggestion is used. Without a group the path stays unset.
        if (group) line.path = running ? CopyingTo::folderOf(*running, *group) : group->suggest;
        // When same-day shoots are known, the first in the list lends its name to the hint.
        const auto* shoots = cardValue(model.card(card), &CardSession::sameDayShoots);
        line.emptyText = shoots && !shoots->empty()
                             ? QStringLiteral("No folder yet. Add to ") + shoots->front().name +
                                   QStringLiteral(", or choose a folder.")
                             : QStringLiteral("No match yet. Create a new project or choose a folder.");
        line.picker = true;
        return line;
    }
    if (!group) return std::nullopt;
    const DriveRecord* on = nullptr;
    // The drive sought here is the one named in the check result, which can differ from the target
    // picked now, because the matches below belong to that check.
    for (const DriveRecord& d : model.driveList().all()) {
        if (d.uuid == r.targetUUID) on = &d;
    }
    if (!on) return std::nullopt;
    // A set makes the membership test in the loop a hash lookup, instead of a walk through the
    // group's list for each file of the result.
    const QSet<QString> members(group->files.begin(), group->files.end());
    // The first file of the result that belongs to the group decides the outcome: without a match
    // there is no line, and later files of the group are not tried.
    for (const Check1Result::File& f : r.files) {
        if (!members.contains(f.path)) continue;
        if (f.matches.isEmpty()) return std::nullopt;
        const QString& match = f.matches.front();
        const qsizetype slash = match.lastIndexOf(u'/');
        TargetLine line;
        line.kind = TargetLine::Kind::on;
        line.label = QStringLiteral("On");
        line.drive = DriveList::shownName(*on);
        line.driveId = on->uuid;
        // The file name is cut off: "Shoots/May/A.JPG" has its last slash at index 10, so the path
        // is "Shoots/May". A match with no slash gives an empty path, which is set, unlike the
        // unset one of a copy line without a group.
        line.path = slash < 0 ? QString() : match.left(slash);
        return line;
    }
    return std::nullopt;
}

// A field not listed falls to the default and redraws the whole page, so a new field costs extra
// work at worst, not a stale page. Move a field to nothing only if no piece refreshed here reads
// it.
Follow follows(AppModel::Field field) {
    using F = AppModel::Field;
    switch (field) {
    case F::copying:
    case F::reading:
    case F::readingBytes: return Follow::header;
    case F::otherDrives:
    case F::rolePrompt:
    case F::selection:
    case F::browseFolder:
    case F::backStack:
    case F::forwardStack:
    case F::lastCard:
    case F::check2:
    case F::backupMarks:
    case F::settlingBackups:
    case F::gettingToKnow:
    case F::knowPausedByUser:
    case F::fingerprinting:
    case F::copyClashes:
    case F::copyResult:
    case F::ignoreCandidate:
    case F::popoverShown:
    case F::popoverFocus:
    case F::message:
    case F::sortProgress:
    case F::setupScansRunning:
    case F::sort:
    case F::sortDone:
    case F::sortPrompt:
    case F::introMorePage:
    case F::introComputerPicked:
    case F::introPick:
    case F::introChosen:
    case F::notificationsOK:
    case F::computerSetup:
    case F::computerName:
    case F::computerPlace:
    case F::computerError:
    case F::showBackupSetup:
    case F::showSettingsHelp:
    case F::trees:
    case F::sidebarFolded:
    case F::showBackups:
    case F::folderSetup:
    case F::intro:
    case F::backupChoices:
    case F::driveSpace:
    case F::secondCopy:
    case F::sheetFacts:
    case F::introOffered: return Follow::nothing;
    default: return Follow::page;
    }
}

// A card without a verdict is worded as still being read.
QString statusBarText(AppModel& model, const QString& card, const Check1Result& r) {
    // Until the catalog's count is read (or when it cannot be), the result's own files are counted.
    return Summary::cardStatusBar(askCard(model.card(card), &CardSession::verdict).value_or(CardVerdict::reading), r,
                                  askCard(model.card(card), &CardSession::cataloguedFiles).value_or(int64_t(r.files.size())));
}

// The maker looks the drive up each time a page is wanted and returns null when the model does not
// know it.
void install(AppModel&) {
    MainView::setPage(MainView::PageChoice::Kind::card, [](AppModel& m, const QString& drive, QWidget* parent) -> QWidget* {
        const std::optional<DriveRecord> d = m.drive(drive);
        return d ? new CardView(m, *d, parent) : nullptr;
    });
}

}  // namespace CardPage

// Both stacked pages and all their slots are built first, since the closing refresh writes into
// them. The order of addWidget calls is the order down the page, and the table's stretch of 1
// gives it the height left over.
CardView::CardView(AppModel& model, const DriveRecord& drive, QWidget* parent)
    : QWidget(parent), model_(model), drive_(drive) {
    setObjectName(QStringLiteral("cardPage"));
    stack_ = new QStackedLayout(this);

    checked_ = new QWidget(this);
    auto* column = new QVBoxLayout(checked_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new CardHeaderView(this);
    column->addWidget(header_);
    auto* notesHost = new QWidget(checked_);
    notesSlot_ = new QVBoxLayout(notesHost);
    notesSlot_->setContentsMargins(0, 0, 0, 0);
    notesSlot_->setSpacing(0);
    column->addWidget(notesHost);
    secondCopy_ = new CardSecondCopy(model_, drive_.uuid, checked_);
    column->addWidget(secondCopy_);
    column->addWidget(divider(checked_));
    table_ = new CardFileTable(model_, drive_, checked_);
    column->addWidget(table_, 1);
    // The target line depends on the group in focus; the notes and the header do not take it, so
    // they are left alone.
    connect(table_, &CardFileTable::selectedChanged, this, [this] {
        const auto* r = cardValue(model_.card(drive_.uuid), &CardSession::check1);
        if (r) showTargetLine(*r);
    });
    column->addWidget(divider(checked_));
    auto* lineHost = new QWidget(checked_);
    lineSlot_ = new QVBoxLayout(lineHost);
    lineSlot_->setContentsMargins(0, 0, 0, 0);
    lineSlot_->setSpacing(0);
    column->addWidget(lineHost);
    backupTick_ = new CardBackupTick(model_, drive_.uuid, checked_);
    column->addWidget(backupTick_);
    column->addWidget(divider(checked_, 0.06));
    statusBar_ = new StatusBar(QString(), checked_);
    statusBar_->setObjectName(QStringLiteral("cardStatusBar"));
    column->addWidget(statusBar_);
    stack_->addWidget(checked_);

    other_ = new QWidget(this);
    // The layout installs itself on other_. showFallback fetches it back with a static cast, so it
    // has to stay a QVBoxLayout.
    new QVBoxLayout(other_);
    stack_->addWidget(other_);

    connect(&model_, &AppModel::changed, this, &CardView::follow);
    connect(&model_.globalKeys(), &GlobalKeys::changed, this, &CardView::refreshHeader);  // the open-both tip
    // A session may be opened after the page was built, so the page looks again whenever this card
    // is announced.
    connect(&model_, &AppModel::cardOpened, this, [this](const QString& card) {
        if (card == drive_.uuid) listenToCard();
    });
    listenToCard();
    refresh();
}

// May be called at any time. An unchanged session returns early, because a second connect would
// make each tick arrive twice.
void CardView::listenToCard() {
    const CardSession* session = model_.card(drive_.uuid);
    if (session == listened_) return;
    // Drops every connection from the old session to this page, the destroyed handler included.
    if (listened_) disconnect(listened_, nullptr, this, nullptr);
    listened_ = session;
    if (!session) return;
    connect(session, &CardSession::changed, this, &CardView::followCard);
    // listened_ is a raw pointer. Clearing it keeps a later disconnect off a dead object, and
    // keeps a new session at the same address from passing for the old one.
    connect(session, &QObject::destroyed, this, [this, session] {
        if (listened_ == session) listened_ = nullptr;
    });
}

void CardView::followCard(CardPart part) {
    switch (part) {
    case CardPart::copying:
    case CardPart::reading:
    case CardPart::readingBytes: return followProgress();
    default:
        // The rest is announced as the model's fields too (follow).
        return;
    }
}

void CardView::followProgress() {
    // A copy that starts or ends changes the notes too.
    const CardSession* session = model_.card(drive_.uuid);
    // copyingShown_ is written by refresh alone. On a copy's first tick it is still false while
    // the session says true, so the page is redone and the flag set; later ticks agree and redraw
    // the header, until the end of the copy makes them differ again.
    if ((session && session->copying()) == copyingShown_)
        refreshHeader();
    else
        refresh();
}

void CardView::follow(AppModel::Field field) {
    using F = AppModel::Field;
    // Set before the switch, so that the refresh below finds it. While a fallback is shown the
    // mark stays, as only refreshChecked clears it.
    if (field == F::check1 || field == F::drives || field == F::cardFacts) recount_ = true;
    switch (CardPage::follows(field)) {
    case CardPage::Follow::nothing: return;
    case CardPage::Follow::header:
        // The card's own session tells its progress while it has one.
        if (!listened_) followProgress();
        return;
    case CardPage::Follow::page: break;
    }
    refresh();
}

// Does nothing while a busy line or placeholder is up. Whether the page must change over is left
// to refresh.
void CardView::refreshHeader() {
    if (fallbackShown_ && fallbackShown_->kind != CardPage::Fallback::Kind::checked) return;
    const auto* r = cardValue(model_.card(drive_.uuid), &CardSession::check1);
    if (!r) return;
    header_->present(model_, drive_, CardHeader::make(model_, drive_, *r, model_.now()));
}

// The change of card is noted before drive_ is overwritten, and drive_ is overwritten before the
// new pieces are made, because they are built from its uuid. With the same card only the record is
// renewed and the pieces stay.
void CardView::setCard(const DriveRecord& drive) {
    const bool otherCard = drive.uuid != drive_.uuid;
    if (otherCard) recount_ = true;
    drive_ = drive;
    if (otherCard) {
        // The backup pieces speak of one card: the new card's take their places.
        const auto replace = [this](QWidget* old, QWidget* made) {
            // replaceWidget hands back the old layout item, which the caller must delete. The old
            // widget is not deleted with it and is taken off the page separately.
            delete checked_->layout()->replaceWidget(old, made);
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        };
        auto* secondCopy = new CardSecondCopy(model_, drive_.uuid, checked_);
        replace(secondCopy_, secondCopy);
        secondCopy_ = secondCopy;
        auto* backupTick = new CardBackupTick(model_, drive_.uuid, checked_);
        replace(backupTick_, backupTick);
        backupTick_ = backupTick;
        // The notes and the target line are made again for the new card: the
        // which-drive question and the picker in them pick for one card.
        notesShown_.reset();
        // Without these resets, two cards with equal notes or lines would compare as unchanged and
        // keep widgets tied to the previous uuid.
        lineShown_.reset();
    }
    listenToCard();
    // The table changes card before the refresh, which asks it for the group in focus.
    table_->setCard(drive);
    refresh();
}

void CardView::clear(QVBoxLayout* slot) {
    // takeAt passes ownership of the item, so it is deleted here apart from its widget. Stretches
    // and spacings have no widget and go with the item.
    while (QLayoutItem* item = slot->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Off the page at once; deleted once the event that led here (perhaps a click in it) is over.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

void CardView::refresh() {
    copyingShown_ = cardValue(model_.card(drive_.uuid), &CardSession::copying) != nullptr;
    // If the model no longer has the drive, the last known record is kept, so the page still has a
    // name to show.
    if (const std::optional<DriveRecord> fresh = model_.drive(drive_.uuid)) drive_ = *fresh;
    const CardPage::Fallback f = CardPage::fallback(model_, drive_);
    showFallback(f);
    if (f.kind != CardPage::Fallback::Kind::checked) return;
    // Dereferenced without a test because kind checked means that check1 just gave a value.
    refreshChecked(*cardValue(model_.card(drive_.uuid), &CardSession::check1));
}

void CardView::showFallback(const CardPage::Fallback& f) {
    if (fallbackShown_ == f) return;
    fallbackShown_ = f;
    // Only the stack is switched; the widgets left in other_ are cleared when the next busy line
    // or placeholder is built.
    if (f.kind == CardPage::Fallback::Kind::checked) {
        stack_->setCurrentWidget(checked_);
        return;
    }
    auto* slot = static_cast<QVBoxLayout*>(other_->layout());
    clear(slot);
    if (f.kind == CardPage::Fallback::Kind::busy) {
        slot->addStretch(1);
        auto* spinner = new Spinner(16, other_);
        spinner->setObjectName(QStringLiteral("busySpinner"));
        slot->addWidget(spinner, 0, Qt::AlignHCenter);
        slot->addSpacing(10);
        auto* line = new CountingLine(f.text, other_);
        line->setObjectName(QStringLiteral("busyLine"));
        line->setAlignment(Qt::AlignCenter);
        slot->addWidget(line, 0, Qt::AlignHCenter);
        slot->addStretch(1);
    } else {
        auto* placeholder = new Placeholder(f.text, other_);
        placeholder->setObjectName(QStringLiteral("cardPlaceholder"));
        if (f.dot) {
            // The last check's dot above its line, both in the middle of the page.
            placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            auto* dot = new StatusDot(*f.dot, other_);
            dot->setObjectName(QStringLiteral("lastCheckDot"));
            slot->addStretch(1);
            slot->addWidget(dot, 0, Qt::AlignHCenter);
            slot->addWidget(placeholder);
            slot->addStretch(1);
        } else {
            slot->addWidget(placeholder);
        }
    }
    stack_->setCurrentWidget(other_);
}

// The header is presented on every pass, the notes and line skip equal values, and the status
// bar's text is worked out again only when recount_ asks for it.
void CardView::refreshChecked(const Check1Result& r) {
    header_->present(model_, drive_, CardHeader::make(model_, drive_, r, model_.now()));
    showNotes(CardPage::notes(model_, drive_.uuid, r));
    showTargetLine(r);
    if (recount_) {
        recount_ = false;
        statusBar_->setText(CardPage::statusBarText(model_, drive_.uuid, r));
    }
}

void CardView::showNotes(const CardPage::Notes& n) {
    // Besides saving work, this keeps a question on the page from being replaced under the user by
    // an unrelated refresh.
    if (notesShown_ == n) return;
    notesShown_ = n;
    clear(notesSlot_);
    // A maxWidth of 0 means no limit. The order of the calls below is the order on the page.
    const auto add = [this](QWidget* note, int maxWidth, const char* name) {
        note->setObjectName(QString::fromLatin1(name));
        if (maxWidth > 0) note->setMaximumWidth(maxWidth);
        auto* pad = new QWidget(this);
        auto* row = new QHBoxLayout(pad);
        row->setContentsMargins(20, 0, 20, 12);
        // No alignment flag: an aligned widget is not given the height its wrapped text needs.
        row->addWidget(note, 1);
        // Takes the width a capped note cannot use: in a row 800 wide, 760 remain inside the
        // margins, so a note capped at 560 stays left and 200 go here.
        if (maxWidth > 0) row->addStretch(0);
        notesSlot_->addWidget(pad);
    };
    if (n.onlyOnComputer) add(new OnlyOnComputerNote(false, this), 560, "onlyOnComputerNote");
    if (n.targetQuestion) add(new TargetQuestion(model_, drive_.uuid, this), 420, "targetQuestion");
    if (n.clock) add(new ClockNote(*n.clock, this), 0, "clockNote");
}

void CardView::showTargetLine(const Check1Result& r) {
    const std::optional<CardPage::TargetLine> line = CardPage::targetLine(model_, drive_.uuid, r, table_->focusGroup());
    // The two optionals say different things: an empty outer one means nothing has been worked out
    // yet, an empty inner one that no line was the last answer. Both are needed to skip repeats of
    // "no line".
    if (lineShown_ && *lineShown_ == line) return;
    lineShown_ = line;
    clear(lineSlot_);
    if (!line) return;
    std::function<void(const QString&)> open = [](const QString&) {};
    if (!line->driveId.isEmpty()) {
        // Keeps the drive's id and looks the record up at the click, so a drive the model has
        // since dropped opens nothing.
        open = [this, drive = line->driveId](const QString& path) {
            if (const std::optional<DriveRecord> d = model_.drive(drive)) model_.sideBySide().openNearestFolder(path, *d);
        };
    }
    auto* bar = new PathBar(line->label, line->drive, line->path, line->emptyText,
                            QStringLiteral("Open in File Manager"), open, this);
    bar->setObjectName(QStringLiteral("targetLine"));
    lineSlot_->addWidget(bar);
    if (line->picker) {
        auto* pad = new QWidget(this);
        auto* row = new QHBoxLayout(pad);
        row->setContentsMargins(14, 6, 14, 0);
        row->addWidget(new CopyTargetPicker(model_, drive_.uuid, pad));
        lineSlot_->addWidget(pad);
    }
}
