/*
 * Builds the page of one drive, working or backup: a header, banners, the browser of what the
 * drive holds and, on the working page, the rows of its cards. install gives MainView a factory
 * for each kind of page. The functions of DrivePages turn the model's state into plain content,
 * which DrivePage puts into its widgets. DrivePage and CardsBlock hold the drive's uuid, not its
 * record, and look the record up again at each modelChanged. Banners and card rows are compared
 * with what was last shown, so that a model change that doesn't concern them leaves their widgets
 * alone. One BrowsePick joins the browser to the back-up button, and a click on a card row goes
 * back to the model as its selection.
 */
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarUI/Backups/BackUpButton.h"
#include "VeskarUI/Backups/BackupBanner.h"
#include "VeskarUI/DrivePages/SideBySide.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/TabPlaces.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <algorithm>
#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace DrivePages {

int64_t freeSpace(AppModel& model, const DriveRecord& drive) {
    // Unplugged, not read yet, or facts that could not be read: the catalog's figure.
    const DriveSession* session = model.plugged(drive.uuid);
    // Two gaps end in the same fallback: no session at all, and a session whose freeBytes has no
    // value yet. A session that reports 0 bytes free does have a value, so 0 is shown and not the
    // catalog's figure.
    return (session ? session->freeBytes() : std::nullopt).value_or(drive.free);
}

// Without a recorded capacity, or with one below what is free now (recorded
// before the drive was formatted anew), the free space stands in.
int64_t capacityOf(const DriveRecord& drive, int64_t free) { return std::max(drive.capacity, free); }

// The first case that holds decides, so a drive that is both a twin and not mounted gets the
// twin's text, not the unplugged one. No value means that the page shows no state banner.
std::optional<StateBanner> stateBanner(AppModel& model, const DriveRecord& drive) {
    if (model.driveList().pluggedAsTwin(drive.uuid)) {
        const PlugInNotes::CardLine twin = PlugInNotes::twinDriveLine(DriveList::shownName(drive));
        return StateBanner{twin.note + u'.', twin.detail, false};
    }
    if (!model.driveList().isMounted(drive)) {
        return StateBanner{Summary::workingUnpluggedTitle(),
                           Summary::workingUnpluggedDetail(DriveList::shownName(drive), drive.lastSeen), false};
    }
    const QString* busy = pluggedValue(model.plugged(drive.uuid), &DriveSession::busy);
    if (!busy) return std::nullopt;
    // The one case that asks for a spinner: DrivePage::refresh adds it when the last field is
    // true.
    return StateBanner{QStringLiteral("Updating…"), *busy, true};
}

namespace {

// No value has two meanings here: checks are switched off, or no result is known yet.
// workingHeader tells them apart by asking showBackups itself. A result that is not ready is
// returned too.
std::optional<Check2Result> backupResult(AppModel& model, const DriveRecord& drive) {
    if (!model.sidebar().showBackups()) return std::nullopt;
    const Check2Result* found = knownValue(model.known(drive.uuid), &KnownDrive::check2);
    if (!found) return std::nullopt;
    return *found;
}

// The stricter form of backupResult: a result still being worked out counts as none. The header's
// dot, its note on unread backups and the table's backup column rest on this one, so that they
// don't judge by half a check.
std::optional<Check2Result> readyResult(AppModel& model, const DriveRecord& drive) {
    auto result = backupResult(model, drive);
    if (result && !result->ready()) result.reset();
    return result;
}

}  // namespace

// Puts the header together from two views of the same check: `result`, in whatever state, words
// the detail line, while `ready` alone may set the dot.
StatusHeader::Content workingHeader(AppModel& model, const DriveRecord& drive, int64_t free) {
    const int64_t capacity = capacityOf(drive, free);
    const bool checksOn = model.sidebar().showBackups();
    const std::optional<Check2Result> result = backupResult(model, drive);
    const std::optional<Check2Result> ready = readyResult(model, drive);
    StatusHeader::Content c;
    // capacityOf gives at least `free`, so the used part can't come out negative: with 400
    // recorded and 500 free, the capacity taken is 500 and nothing counts as used.
    c.ring = HeaderRing::Full{static_cast<int>(Summary::percentFull(free, capacity))};
    c.title = Summary::workingHeadline(free);
    std::vector<std::pair<QString, Summary::CardRow>> cards;
    const std::vector<CardOnPage> onPage = model.summary().cardsOnPage(drive);
    for (const CardOnPage& card : onPage) cards.emplace_back(card.name, card.row);
    // The detail goes by precedence. A result exists only with checks on, so the cards' line and
    // the texts after it are reached only with checks off. The test for an empty list there keeps
    // front() from being called on no cards.
    if (result) {
        c.detail = Summary::backupLine(*result, model.now());
    } else if (checksOn) {
        c.detail = QStringLiteral("Checking backups…");
    } else if (const auto line = Summary::workingCardsLine(cards, onPage.empty() ? QString() : onPage.front().nameOpening)) {
        c.detail = *line;
    } else if (model.driveList().isMounted(drive)) {
        c.detail = QStringLiteral(
            "Your working drive. Cards are checked against it, and New project folders and copies go here — nothing "
            "else.");
    } else if (model.driveList().pluggedAsTwin(drive.uuid)) {
        c.detail = QStringLiteral("Cards wait, grey, until one of the two drives is taken out.");
    } else {
        c.detail = QStringLiteral("Your working drive isn't plugged in. Cards wait, grey, until it is.");
    }
    // Missing files make the dot red, whatever else was found. Green needs both counts at zero:
    // with 0 missing and 2 red, the dot is left unset.
    if (ready) {
        if (ready->missingCount() > 0)
            c.dot = Status::red;
        else if (ready->redCount() == 0)
            c.dot = Status::green;
    }
    // Getting to know the drive comes before settling: settleLine is asked only when knowLine has
    // nothing to say and checks are on. The note below follows `knowing`, not `progress`, so a
    // settle line alone doesn't bring up the getting-to-know note.
    const DriveSession* plugged = model.plugged(drive.uuid);
    const std::optional<QString> knowing = plugged ? plugged->knowLine() : std::nullopt;
    std::optional<QString> progress = knowing;
    if (!progress && checksOn && plugged) progress = plugged->settleLine();
    c.subdetail = Summary::workingCapacity(free, capacity) + (progress ? QStringLiteral(" · ") + *progress : QString());
    if (knowing)
        c.note = Summary::gettingToKnowNote(DriveList::shownName(drive));
    else if (ready)
        c.note = Summary::unreadBackupsNote(*ready);
    return c;
}

// Without a ready result the column is a default BrowseColumn, whose kind is none. With one, the
// kind is backup even when the marks aren't known yet; `marks` then stays empty.
BrowseColumn workingColumn(AppModel& model, const DriveRecord& drive) {
    if (!readyResult(model, drive)) return {};
    BrowseColumn column{BrowseColumn::Kind::backup, std::nullopt};
    if (const BackupMarks* marks = knownValue(model.known(drive.uuid), &KnownDrive::backupMarks)) column.marks = *marks;
    return column;
}

// An empty drive counts as fully known, which also avoids dividing by zero. The division rounds
// down, so 199 of 200 files give 99, and 100 is not reached while a file is still to be hashed.
int64_t percentKnown(const DriveRecord& drive) {
    return drive.filesTotal == 0 ? 100 : drive.filesHashed * 100 / drive.filesTotal;
}

// The backup drive's counterpart of workingHeader. It sets no dot, and the progress it adds to the
// capacity is the session's fingerprintLine, which also decides whether there is a note.
StatusHeader::Content backupHeader(AppModel& model, const DriveRecord& drive, int64_t free) {
    const int64_t capacity = capacityOf(drive, free);
    StatusHeader::Content c;
    c.ring = HeaderRing::Full{static_cast<int>(Summary::percentFull(free, capacity))};
    c.title = Summary::workingHeadline(free);
    c.detail = Summary::backupDriveLine(DriveList::shownName(drive), model.driveList().isMounted(drive), percentKnown(drive), drive.lastSeen,
                                        drive.wasRead(), model.sidebar().showBackups(),
                                        model.backupChoicesKeeping().choices().isOn(drive.uuid));
    const DriveSession* plugged = model.plugged(drive.uuid);
    const std::optional<QString> knowing = plugged ? plugged->fingerprintLine() : std::nullopt;
    c.subdetail = Summary::workingCapacity(free, capacity) + (knowing ? QStringLiteral(" · ") + *knowing : QString());
    if (knowing) c.note = Summary::backupKnowNote(DriveList::shownName(drive));
    return c;
}

// Registers the page factories and the window hooks. The factories take the model they are called
// with, not the one given here, and hold `working` by value, so they can outlive this call.
void install(AppModel& model) {
    const auto page = [](bool working) {
        return [working](AppModel& m, const QString& drive, QWidget* parent) -> QWidget* {
            return new DrivePage(m, drive, working, parent);
        };
    };
    MainView::setPage(MainView::PageChoice::Kind::working, page(true));
    MainView::setPage(MainView::PageChoice::Kind::backup, page(false));
    AppModel::Hooks& hooks = model.hooks();
    hooks.windows.arrangeWindows = [](const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                              const QString& screen) { return SideBySide::arrangeFileManagerWindows(left, right, screen); };
    hooks.windows.builtInScreen = &SideBySide::builtInScreen;
}

}  // namespace DrivePages

// ---- Cards block ----

CardRowButton::CardRowButton(const CardOnPage& card, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("cardRow"));
    setCursor(Qt::PointingHandCursor);
    // A button holds its whole hint as its least width: the row may be narrower.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The layout that sizeHint reads is made in setCard, so it has to run before the row is first
    // measured.
    setCard(card);
}

// Shows another state of the card in the same button. An equal card returns at once, so calling
// this for each row on each refresh costs little and doesn't restart a spinner.
void CardRowButton::setCard(const CardOnPage& card) {
    if (shown_ == card) return;
    shown_ = card;
    card_ = card.id;
    setAccessibleName(card.nameOpening + QStringLiteral(": ") + card.row.title);
    setToolTip(Look::plainTip(QStringLiteral("Open ") + card.name));
    // The lines are made again inside the button, which stays: a press on it
    // (or the focus) outlasts the card's state changing under it.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // A widget holds one layout at a time, so the old one must go before the new one is made on
    // `this`. Deleting a layout doesn't delete the widgets in it, which is why they were deleted
    // first.
    delete layout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(10);
    // The symbols follow the appearance, as the texts do.
    auto* icon = new SymbolLabel(QStringLiteral("sdcard"), [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 16, this);
    icon->setFixedWidth(22);
    icon->setAlignment(Qt::AlignCenter);
    row->addWidget(icon);
    // A long name or list of cameras ends in "…" rather than widening the
    // page past the window: the row's tip names the card whole. So does a
    // state that names a drive of a long name (where the files are, what the
    // card was backed up on); the row is read whole by its accessible name.
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    const auto line = [this](const QString& text, const QFont& font, double opacity, const QString& objectName) {
        return rowLine(text, font, opacity, objectName, this);
    };
    names->addWidget(line(card.nameOpening, Look::font(13, QFont::Medium), 1.0, QStringLiteral("cardRowName")));
    if (card.cameras) names->addWidget(line(*card.cameras, Look::font(11), Look::secondary, QStringLiteral("cardRowCameras")));
    row->addLayout(names);
    row->addSpacing(12);
    row->addStretch(1);
    auto* state = new QVBoxLayout;
    state->setSpacing(1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addStretch(1);
    // A status takes the spinner's place: a row that is busy and has a status shows just the dot.
    if (card.row.busy && !card.row.status) titleRow->addWidget(new Spinner(10, this));
    if (card.row.status) titleRow->addWidget(new StatusDot(*card.row.status, this));
    LineLimitedLabel* title = line(card.row.title, Look::font(12, QFont::Medium), 1.0, QStringLiteral("cardRowTitle"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(title);
    state->addLayout(titleRow);
    if (card.row.detail) {
        LineLimitedLabel* detail = line(*card.row.detail, Look::font(11), Look::secondary, QStringLiteral("cardRowDetail"));
        detail->setAlignment(Qt::AlignRight | Qt::AlignTop);
        state->addWidget(detail);
    }
    row->addLayout(state);
    row->addWidget(new SymbolLabel(QStringLiteral("chevron.right"), [](const QPalette& p) { return Look::ink(p, Look::tertiary); }, 10, this));
    // The labels cover the button, so the mouse has to pass through them for the hover and the
    // press to reach it. Children made while the button is already on screen don't appear with it
    // and are shown here; in the constructor they wait for the button's own show.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (isVisible()) w->show();
    }
    // The new lines may need another height, and the vertical policy is Fixed: the layout around
    // the row has to ask sizeHint again.
    updateGeometry();
}

// A plain button knows nothing of a layout inside it. Taking the layout's hint gives the row the
// height of its lines, with or without cameras and detail.
QSize CardRowButton::sizeHint() const { return layout()->sizeHint(); }

void CardRowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (hover_) p.fillRect(rect(), Look::ink(palette(), 0.05));
    // The window has this attribute once the focus was moved by keyboard, so a mere click draws no
    // ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Look::systemBlue(palette()), 1.5));
        // Half the pen's width of 1.5 is 0.75: moved in by that much, the stroke lies wholly
        // inside the row and isn't cut at its edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
}

void CardRowButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CardRowButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

CardsBlock::CardsBlock(AppModel& model, const QString& drive, QWidget* parent)
    : QWidget(parent), model_(model), drive_(drive) {
    setObjectName(QStringLiteral("cardsBlock"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Heading and rows live in a widget of their own, so that placeSection can move them in and
    // out of a scroll area without making them again.
    section_ = new QWidget(this);
    section_->setObjectName(QStringLiteral("cardsSection"));
    auto* column = new QVBoxLayout(section_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = plainLabel(QStringLiteral("Cards"), Look::font(11, QFont::DemiBold), Look::secondary, section_);
    heading->setContentsMargins(20, 12, 20, 6);
    column->addWidget(heading);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(0);
    column->addLayout(rows_);
    column_->addWidget(section_);
    connect(&model_, &AppModel::modelChanged, this, &CardsBlock::refresh);
    refresh();
}

// Whether scroll_ is null is itself the record of where the section is, so a call that changes
// nothing returns at once.
void CardsBlock::placeSection(bool scrolls) {
    if (scrolls == (scroll_ != nullptr)) return;
    // The section moves whole, its rows and heading with it.
    if (scrolls) {
        column_->removeWidget(section_);
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("cardsScroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setFixedHeight(200);
        // The rows are the keyboard's stops: the area itself is none, and
        // follows the row the focus comes to (below).
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->setWidget(section_);
        column_->addWidget(scroll_);
        scroll_->show();
    } else {
        // The area owns its widget: deleted with the section still inside, it would take the
        // heading and all rows along. The section is taken out first and given back to the block.
        // Changing a widget's parent hides it, hence the show below.
        scroll_->takeWidget();
        section_->setParent(this);
        column_->addWidget(section_);
        section_->show();
        delete scroll_;
        scroll_ = nullptr;
    }
}

// Brings the list in line with the model: remembers the focus, places the section, empties the
// layout, drops the rows of cards that are gone, then lists the kept and new rows in the model's
// order. A drive without a record counts as one without cards.
void CardsBlock::refresh() {
    const std::optional<DriveRecord> drive = model_.drive(drive_);
    std::vector<CardOnPage> cards = drive ? model_.summary().cardsOnPage(*drive) : std::vector<CardOnPage>{};
    if (shown_ == cards) return;
    shown_ = cards;
    // The row the keyboard is on, by its card, should the section move.
    QString focused;
    // Read before anything moves, since changing the section's parent can take the focus away.
    // Kept as a card's id and not as a pointer, because the row may be gone by the end.
    if (auto* row = qobject_cast<CardRowButton*>(QApplication::focusWidget()); row && isAncestorOf(row)) focused = row->card();
    // Three cards stand in the page as they are; from the fourth on, the list scrolls in an area
    // of fixed height.
    placeSection(cards.size() >= 4);
    // Each card keeps its row, so a press on it or the keyboard's focus
    // outlasts the list changing, and the list stays where it was scrolled;
    // only the dividers and the note are made again.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // What comes out is a divider in its inset layout, the "No cards" note, a row or plain
        // spacing. A layout item doesn't own its widget, so dividers and the note are deleted by
        // hand. The card rows are spared: they leave the layout but stay children of the section.
        if (QLayout* inset = item->layout()) {
            while (QLayoutItem* inner = inset->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        } else if (QWidget* w = item->widget(); w && !qobject_cast<CardRowButton*>(w)) {
            delete w;
        }
        delete item;
    }
    // Rows whose card is still listed, found by id, so a card that changes its place in the list
    // keeps its button. A row already deleted elsewhere reads as null in its QPointer and is made
    // again below.
    std::map<QString, QPointer<CardRowButton>> kept;
    for (const CardOnPage& card : cards) {
        const auto at = rowsById_.find(card.id);
        if (at != rowsById_.end() && at->second) kept.emplace(card.id, at->second);
    }
    for (auto& [id, row] : rowsById_) {
        if (!row || kept.count(id)) continue;
        // Off the list at once; deleted once the event that led here (perhaps a click on it) is over.
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    rowsById_ = std::move(kept);
    if (cards.empty()) {
        auto* none = plainLabel(QStringLiteral("No cards plugged in"), Look::font(12), Look::tertiary, section_);
        none->setObjectName(QStringLiteral("noCards"));
        none->setContentsMargins(20, 0, 20, 12);
        rows_->addWidget(none);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        // For a new card the lookup itself adds a null entry, and the reference lets the new
        // button be stored straight into the map.
        QPointer<CardRowButton>& row = rowsById_[cards[i].id];
        if (row) {
            row->setCard(cards[i]);
        } else {
            row = new CardRowButton(cards[i], section_);
            row->installEventFilter(this);
            // The id is copied into the handler, as `cards` ends with this call. The click can
            // change the model and so lead back into refresh, which may drop this very row: that
            // is why rows go by deleteLater.
            connect(row, &QAbstractButton::clicked, this, [this, id = cards[i].id] { model_.setSelection(id); });
        }
        rows_->addWidget(row);
        row->show();
        // Dividers stand between rows, not after the last: three cards get two. The inset of 52 is
        // the row's left margin 20, the symbol's width 22 and the spacing 10, so a divider starts
        // where the names do.
        if (i + 1 < cards.size()) {
            auto* inset = new QHBoxLayout;
            inset->setContentsMargins(52, 0, 0, 0);
            inset->addWidget(divider(section_));
            rows_->addLayout(inset);
        }
    }
    if (!cards.empty()) rows_->addSpacing(6);
    // Tab goes down the rows in the order listed, right after what the
    // keyboard reaches before the list: a row made later (a card plugged in
    // while the page shows) would come last in the window, after the browser.
    QList<QWidget*> stops;
    for (const auto& card : cards) stops << rowsById_[card.id].data();
    TabPlaces::place(this, stops);
    // The focus goes back only to a row that is still listed and has lost it. The reason given is
    // neither Tab nor Shift+Tab, so eventFilter doesn't scroll the list for it.
    if (!focused.isEmpty()) {
        const auto at = rowsById_.find(focused);
        if (at != rowsById_.end() && at->second && !at->second->hasFocus()) at->second->setFocus(Qt::OtherFocusReason);
    }
}

bool CardsBlock::eventFilter(QObject* watched, QEvent* event) {
    // A row the keyboard comes to from outside the list (Tab from the header,
    // Shift+Tab from the browser) is scrolled into sight: only a move between
    // rows goes through the scroll area's own following. A row pressed stays
    // where it is under the pointer, so that the release still opens it.
    if (event->type() == QEvent::FocusIn && scroll_) {
        // The cast rests on the event type tested just before. Without a scroll area there is
        // nothing to follow and the test ends earlier. The event is only watched: the row still
        // gets it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* row = qobject_cast<CardRowButton*>(watched);
        if (row && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            scroll_->ensureWidgetVisible(row, 0, 0);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The pages ----

DrivePage::DrivePage(AppModel& model, const QString& drive, bool working, QWidget* parent)
    : QWidget(parent), model_(model), uuid_(drive), working_(working) {
    setObjectName(working ? QStringLiteral("workingPage") : QStringLiteral("backupPage"));
    // Made before the back-up button and the browser, since both are given it: what is picked in
    // one is what the other acts on.
    pick_ = new BrowsePick(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new StatusHeader({}, this);
    show_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Show in File Manager"), this);
    show_->setObjectName(QStringLiteral("showInFileManager"));
    connect(show_, &QAbstractButton::clicked, this, [this] {
        // The record is looked up at the click, so the handler works with the drive as it is then,
        // and does nothing if the model no longer has it.
        if (const auto d = model_.drive(uuid_)) model_.sideBySide().openNearestFolder(QString(), *d);
    });
    if (working_) {
        backUp_ = new BackUpButton(model_, uuid_, pick_, this);
        header_->buttons()->addWidget(backUp_);
    }
    header_->buttons()->addWidget(show_);
    column->addWidget(header_);
    column->addWidget(divider(this));
    column->addWidget(new BackupBanner(model_, uuid_, this));
    if (working_) {
        cards_ = new CardsBlock(model_, uuid_, this);
        column->addWidget(cards_);
        column->addWidget(divider(this));
    }
    auto* bannerHost = new QWidget(this);
    bannerSlot_ = new QVBoxLayout(bannerHost);
    bannerSlot_->setContentsMargins(0, 0, 0, 0);
    bannerSlot_->setSpacing(0);
    column->addWidget(bannerHost);
    // The browser needs a record to start from. Without one browser_ stays null, and refresh tests
    // for that. The stretch of 1 gives it the height the other parts leave over.
    if (const auto d = model_.drive(uuid_)) {
        const int64_t free = DrivePages::freeSpace(model_, *d);
        const BrowseColumn extra = working_ ? DrivePages::workingColumn(model_, *d)
                                            : BrowseColumn{model_.sidebar().showBackups() ? BrowseColumn::Kind::alsoOn
                                                                                : BrowseColumn::Kind::none,
                                                           std::nullopt};
        browser_ = new DriveBrowser(model_, *d, free, extra, pick_, this);
        column->addWidget(browser_, 1);
    }
    connect(&model_, &AppModel::modelChanged, this, &DrivePage::refresh);
    // Comes last because refresh fills the header, the button, the banner slot and the browser,
    // which must all exist by then. The signal tells of later changes only, so the first filling
    // is done by hand.
    refresh();
}

void DrivePage::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return presses the button that has the focus; away from every button,
    // the back-up button.
    if (QAbstractButton* focused = enter ? focusedButton(this) : nullptr) {
        // A focused button that is disabled still uses up the key: Return on it must not start a
        // backup through the branch below.
        if (focused->isEnabled()) focused->click();
        event->accept();
        return;
    }
    // The backup page has no back-up button, so Return passes on to the base class there, as it
    // does while the button is hidden or disabled.
    if (enter && backUp_ && backUp_->isVisible() && backUp_->button()->isEnabled()) {
        backUp_->button()->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Free space is read once and handed to both the header and the browser, so the two can't show
// different figures. If the record is gone, the page keeps what it last showed.
void DrivePage::refresh() {
    const std::optional<DriveRecord> drive = model_.drive(uuid_);
    if (!drive) return;
    const int64_t free = DrivePages::freeSpace(model_, *drive);
    header_->setContent(working_ ? DrivePages::workingHeader(model_, *drive, free)
                                 : DrivePages::backupHeader(model_, *drive, free));
    show_->setEnabled(model_.driveList().isMounted(*drive));
    const std::optional<DrivePages::StateBanner> banner = DrivePages::stateBanner(model_, *drive);
    // The banner is made again only when it differs, so its spinner runs on through other changes
    // of the model. bannerGiven_ lets the first call through whatever bannerShown_ holds at the
    // start.
    if (!bannerGiven_ || banner != bannerShown_) {
        bannerGiven_ = true;
        bannerShown_ = banner;
        while (QLayoutItem* item = bannerSlot_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (banner) {
            auto* b = new Banner(Banner::Tone::grey, banner->title, banner->detail, this);
            b->setObjectName(QStringLiteral("stateBanner"));
            if (banner->spinner) b->buttons()->addWidget(new Spinner(10, b));
            bannerSlot_->addWidget(b);
            bannerSlot_->addWidget(divider(this));
        }
    }
    if (browser_) {
        // Worked out afresh each time, because the backup column appears once a check is ready and
        // the other drives' column follows the sidebar's switch.
        const BrowseColumn extra = working_ ? DrivePages::workingColumn(model_, *drive)
                                            : BrowseColumn{model_.sidebar().showBackups() ? BrowseColumn::Kind::alsoOn
                                                                                : BrowseColumn::Kind::none,
                                                           std::nullopt};
        browser_->setFigures(*drive, free, extra);
    }
}
