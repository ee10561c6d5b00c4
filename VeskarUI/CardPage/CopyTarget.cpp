/*
 * Turns what the model knows about a card into the buttons, menus and small widgets that steer
 * where its files go. copyTargetBlock picks one of four builders, and each returns its pieces in
 * the order they are added, with closures that act on the model or the card's session when
 * pressed. The widgets further down read the model themselves: OtherFolderMenu when its menu
 * opens, the picker and the question on the model's change signals, rebuilding only when what they
 * show differs. The model is held by pointer or reference throughout, so it must outlive the
 * pieces and widgets made here.
 */
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarModel/Drives/DriveList.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/MenuKeys.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Texts.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace CardTargets {

namespace {

Piece caption(const QString& name, const QString& text) { return Piece::make(Piece::Kind::caption, name, text); }

// The closure keeps the card's id, not its session, and looks the session up at the press: the
// piece outlives this call, and the card may have no session by then, in which case the press does
// nothing.
Piece newProjectPiece(AppModel* m, const QString& id, Piece::Kind kind) {
    return Piece::make(kind, QStringLiteral("newProject"), QStringLiteral("New project") + Summary::ellipsis,
                       [m, id] {
                           if (CardSession* session = m->card(id)) session->showNewShoot();
                       });
}

Piece cancelNewProjectPiece(AppModel* m, const QString& id) {
    return Piece::make(Piece::Kind::secondary, QStringLiteral("cancelNewProject"), QStringLiteral("Cancel new project"),
                       [m, id] {
                           if (CardSession* session = m->card(id)) session->cancelWaitingShoot();
                       });
}

// Carries no act, since a press only opens a menu; chooseOtherFolder does the work once an entry
// is picked. setsAside decides whether that menu may be split by day and whether a pick first puts
// the card's suggestions aside.
Piece otherFolders(bool setsAside) {
    Piece p;
    p.kind = Piece::Kind::otherFolders;
    p.name = QStringLiteral("otherFolders");
    p.text = QStringLiteral("Another folder");
    p.setsAside = setsAside;
    return p;
}

using K = Piece::Kind;

// Reads in.sameDayShoot without a test, so callers come here only after checking that it is set.
Piece addToPiece(AppModel* m, const QString& id, const BlockInputs& in, K kind) {
    return Piece::make(kind, QStringLiteral("addTo"), QStringLiteral("Add to ") + in.sameDayShoot->name + Summary::ellipsis,
                       [m, id] { m->shootForms().setAddToShootFor(id); });
}

// No project suggested for the card's files: add to the day's project, set up
// the drive's folders, or choose a folder or a new project.
std::vector<Piece> withoutSuggestion(AppModel& model, const DriveRecord& card, const BlockInputs& in) {
    AppModel* m = &model;
    const QString id = card.uuid;
    std::vector<Piece> out;
    // The order is a ranking: a project of the same day wins over a drive that needs folders, and
    // choosing a folder or starting a project comes last. Each branch adds exactly one primary
    // piece, as its last.
    if (in.sameDayShoot) {
        out.push_back(otherFolders(false));
        out.push_back(addToPiece(m, id, in, K::primary));
    } else if (const std::optional<DriveRecord> setup = askCard(model.card(id), &CardSession::needsFolderSetup)) {
        // A copy of the record, so that the closure owns what it needs after the optional has gone
        // out of scope.
        const DriveRecord drive = *setup;
        out.push_back(Piece::make(K::primary, QStringLiteral("setUpFolders"),
                                  QStringLiteral("Set up ") + DriveList::shownName(drive) + QStringLiteral("'s folders") + Summary::ellipsis,
                                  [m, drive] { m->setup().startFolderSetup(drive, false); }));
    } else {
        out.push_back(Piece::make(K::secondary, QStringLiteral("chooseFolder"),
                                  QStringLiteral("Choose folder") + Summary::ellipsis,
                                  [m, card] { if (CardSession* session = m->card(card.uuid)) session->chooseFolder(false); }));
        out.push_back(newProjectPiece(m, id, K::primary));
    }
    return out;
}

// No copy plan: the folders the project lacks, or both sides opened.
std::vector<Piece> withoutPlan(AppModel& model, const DriveRecord& card, const BlockInputs& in, bool plugged) {
    AppModel* m = &model;
    std::vector<Piece> out;
    if (in.addFolders) {
        // True when a red group's suggestion is only a guess and points at the very project that
        // lacks the folders. The offer to add folders then rests on that guess, so the
        // other-folder menu is put in front of it as a way out.
        bool guessed = false;
        for (const Check1Result::Group& g : in.check.groups) {
            if (g.status == Status::red && g.isGuess() && g.suggest == in.addFolders->missing.destination)
                guessed = true;
        }
        if (guessed) out.push_back(otherFolders(true));
        // Copied for the closure: the inputs are the caller's and need not live until the press.
        const AppModel::AddFolders offer = *in.addFolders;
        out.push_back(Piece::make(K::primary, QStringLiteral("addFolders"),
                                  QStringLiteral("Add ") + offer.missing.label() + QStringLiteral(" to ") +
                                      offer.missing.shootName() + Summary::ellipsis,
                                  [m, offer] { m->shootForms().setAddFolders(offer); }, plugged));
    } else {
        // Without an add-folders offer there is no guess to set aside, hence false: the menu shows
        // its two entries without days.
        if (in.homelessRed >= 1) out.push_back(otherFolders(false));
        out.push_back(Piece::make(K::primary, QStringLiteral("openBoth"), openBothText,
                                  [m, card] { if (CardSession* session = m->card(card.uuid)) session->openBoth(std::nullopt); }, plugged));
    }
    return out;
}

// A copy planned: the copy and the choices around it.
std::vector<Piece> withPlan(AppModel& model, const DriveRecord& card, const BlockInputs& in, bool plugged) {
    AppModel* m = &model;
    const QString id = card.uuid;
    std::vector<Piece> out;
    // Asked of the session on each build, so the offer of another drive comes and goes with its
    // answer. Only that drive's uuid goes into the closure, and the press makes it the card's
    // target in the same way as a pick in CopyTargetPicker.
    if (const std::optional<DriveRecord> other = askCard(model.card(id), &CardSession::roomElsewhere)) {
        const QString drive = other->uuid;
        out.push_back(Piece::make(K::secondary, QStringLiteral("roomElsewhere"),
                                  QStringLiteral("Copy to ") + DriveList::shownName(*other) + QStringLiteral(" instead"),
                                  [m, drive, id] { m->copyTargets().choose(drive, id); }));
    }
    // Files without a home need a place first, so the extra choices are about them: the day's
    // project if there is one, else a new project. With none of them left, the menu instead lets
    // the user turn down the suggestions the plan rests on, and only while the card is plugged in.
    if (in.homelessRed >= 1) {
        if (in.sameDayShoot) {
            out.push_back(otherFolders(false));
            out.push_back(addToPiece(m, id, in, K::secondary));
        } else {
            out.push_back(newProjectPiece(m, id, K::secondary));
        }
    } else if (plugged) {
        out.push_back(otherFolders(true));
    }
    // While the copy asked for is planned, a press would do nothing.
    const bool planning = askCard(model.card(id), &CardSession::copyPlanning);
    // Reads *in.plan, which copyTargetBlock has checked before coming here. The button is enabled
    // only when three things hold together: the card is mounted, the plan lists no problems, and
    // no copy is being planned already.
    out.push_back(Piece::make(K::primary, QStringLiteral("copy"), Summary::copyButton(*in.plan),
                              [m, id] {
                                  if (CardSession* session = m->card(id)) session->copy(false);
                              }, plugged && in.plan->problems.empty() && !planning));
    out.push_back(Piece::make(K::secondary, QStringLiteral("openBoth"), openBothText,
                              [m, card] { if (CardSession* session = m->card(card.uuid)) session->openBoth(std::nullopt); }, true, openBothTip(model)));
    return out;
}

// A remembered result: the new project waiting for the drive, or the drive to plug in.
std::vector<Piece> rememberedResult(AppModel& model, const DriveRecord& card, const BlockInputs& in, bool plugged) {
    AppModel* m = &model;
    const QString id = card.uuid;
    std::vector<Piece> out;
    // The pointer is used only while this function runs. The caption copies its text out at once
    // and the cancel closure holds the id, so nothing keeps pointing into the session.
    const auto* waiting = cardValue(model.card(id), &CardSession::waitingShoot);
    if (waiting) {
        out.push_back(caption(QStringLiteral("readyCaption"), QStringLiteral("New project ") + waiting->client +
                                                                  QStringLiteral(" is ready for ") + in.check.target));
        out.push_back(cancelNewProjectPiece(m, id));
        return out;
    }
    out.push_back(caption(QStringLiteral("plugInCaption"),
                          QStringLiteral("Plug in ") + in.check.target + QStringLiteral(" to copy")));
    // Here plugged speaks of the card, not of the target the caption asks for, so a new project
    // can be started from a mounted card before its drive is there.
    if (in.noSuggestion && plugged) out.push_back(newProjectPiece(m, id, K::primary));
    return out;
}

}  // namespace

// The tests run from special to general, and their order carries preconditions: withoutPlan is
// reached only with a suggestion, and withPlan only with a plan, which it dereferences unchecked.
// Moving a line up would break that.
std::vector<Piece> copyTargetBlock(AppModel& model, const DriveRecord& card, const BlockInputs& in) {
    const QString id = card.uuid;
    // A check that carries fromMemory is a remembered result, not one read now. It skips every
    // branch that could offer a copy and ends in rememberedResult.
    const bool live = !in.check.fromMemory.has_value();
    const bool plugged = model.driveList().isMounted(card);

    // While the session is asking which drive to use, this caption replaces all buttons, so no
    // copy can be started before the question is answered. The session is tested for null before
    // it is asked.
    if (live && model.card(id) && model.card(id)->askingTarget())
        return {caption(QStringLiteral("pickDrive"), QStringLiteral("Pick a drive below"))};
    if (live && in.noSuggestion) return withoutSuggestion(model, card, in);
    if (live && !in.plan) return withoutPlan(model, card, in, plugged);
    if (live) return withPlan(model, card, in, plugged);
    return rememberedResult(model, card, in, plugged);
}

// An empty result means the program does not hold the key, and openBothSideBySideTip relies on
// that to leave out its brackets. The native text spells the keys as the platform does.
QString openBothTip(AppModel& model) {
    if (!model.globalKeys().held(GlobalKeys::Key::openBoth)) return {};
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O).toString(QKeySequence::NativeText) +
           QStringLiteral(" from any app");
}

// With the key held the tip ends in "(Ctrl+Alt+O from any app)", in the platform's spelling;
// without it the sentence stands alone.
QString openBothSideBySideTip(AppModel& model) {
    const QString tip = QStringLiteral("Open the card and the folder side by side in the file manager");
    const QString key = openBothTip(model);
    return key.isEmpty() ? tip : tip + QStringLiteral(" (") + key + u')';
}

QString waitingLabel(const AppModel::WaitingShoot& shoot) {
    const QString own = shoot.shootName.isEmpty() ? Texts::shortDayText(shoot.day) : shoot.shootName;
    QStringList parts;
    // Empty parts are dropped before joining, so a project without a client shows just its own
    // name or day, with no chevron in front.
    for (const QString& part : {shoot.client, own}) {
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(Summary::chevron);
}

QString newProjectDetail(const AppModel::WaitingShoot& shoot, const Check1Result& check) {
    return QStringLiteral("New project ") + waitingLabel(shoot) +
           QStringLiteral(" is ready: it's made, and Copy offered, as soon as ") + check.target +
           QStringLiteral(" is plugged in. ") + Summary::cardLines(check, 3).join(QLatin1Char('\n'));
}

// At most one button comes back. A waiting project can only be cancelled, whatever the check says.
// Otherwise a new one is offered once the check is past reading and has files, a working drive is
// known and the card is mounted; if any of these fails, the row stays empty.
std::vector<Piece> newProjectButtons(AppModel& model, const DriveRecord& card,
                                     const std::optional<AppModel::WaitingShoot>& shoot, const Check1Result& check) {
    AppModel* m = &model;
    const QString id = card.uuid;
    if (shoot) {
        return {cancelNewProjectPiece(m, id)};
    }
    if (check.waiting != Check1Result::Waiting::reading && !check.files.empty() && model.copyTargets().workingDrive() &&
        model.driveList().isMounted(card)) {
        return {newProjectPiece(m, id, Piece::Kind::primary)};
    }
    return {};
}

QString menuDayText(const QString& key) {
    const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) return key;
    // Noon, not midnight, stands for the day: some time zones skip midnight when the clocks
    // change, and a time in the middle of the day stays clear of both neighbouring dates.
    return Summary::dayAndDate(Date::fromQDateTime(QDateTime(day, QTime(12, 0))));
}

// Days matter only when suggestions are to be set aside, and only from two days on. With none or
// one, the result is the plain pair without a day; with three days it is nine entries, a header
// and a pair for each.
std::vector<MenuEntry> otherFolderEntries(AppModel& model, const QString& card, bool setsAside) {
    std::vector<std::pair<QString, int64_t>> days;
    if (setsAside) days = askCard(model.card(card), &CardSession::headedDays);
    // Both choices carry the same day, which chooseOtherFolder passes on to the session; nullopt
    // stands for no particular day.
    const auto pair = [](std::vector<MenuEntry>& out, const std::optional<QString>& day) {
        out.push_back({MenuEntry::Kind::newProject, QStringLiteral("New project") + Summary::ellipsis, day});
        out.push_back({MenuEntry::Kind::existingFolder, QStringLiteral("A folder already on the drive") + Summary::ellipsis,
                       day});
    };
    std::vector<MenuEntry> out;
    if (days.size() < 2) {
        pair(out, std::nullopt);
        return out;
    }
    for (const auto& [day, files] : days) {
        out.push_back({MenuEntry::Kind::header, menuDayText(day) + Summary::dot + Summary::counted(files, "file"), day});
        pair(out, day);
    }
    return out;
}

void chooseOtherFolder(AppModel& model, const DriveRecord& card, const MenuEntry& entry, bool inPopover,
                       bool setsAside, const std::function<void()>& close) {
    switch (entry.kind) {
    case MenuEntry::Kind::header: return;
    case MenuEntry::Kind::newProject:
        // Comes before either form opens, so the suggestions are already aside when the new
        // project form shows. The day limits this to one shooting day, and nullopt is passed when
        // the menu was not split.
        if (CardSession* session = model.card(card.uuid); setsAside && session) session->setAsideSuggestions(entry.day);
        if (inPopover) {
            // In the popover the form takes its place inside it, so close is not called here,
            // unlike for an existing folder. The form is then read back, and the focus is set only
            // if the popover really holds one.
            model.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::newShoot, card.uuid});
            if (const auto& form = model.popover().form()) model.popover().setFocus(form->card);
        } else {
            if (CardSession* session = model.card(card.uuid)) session->showNewShoot();
        }
        return;
    case MenuEntry::Kind::existingFolder:
        // close may be an empty function, and calling an empty std::function throws, hence the
        // test. It runs before the session is asked for a folder.
        if (close) close();
        if (CardSession* session = model.card(card.uuid)) {
            if (setsAside)
                session->chooseFolderInstead(entry.day, inPopover);
            else
                session->chooseFolder(inPopover);
        }
        return;
    }
}

QString questionText(int drives) {
    const QString count = drives == 2 ? QStringLiteral("Both") : QStringLiteral("All ") + Summary::number(drives);
    return count + QStringLiteral(
                       " working drives are plugged in and set up differently. Veskar copies this card to the one you "
                       "pick.");
}

QString questionLine(AppModel& model, const QString& card, const DriveRecord& drive) {
    // The project the drive was last used for, as the sort last read it; else its layout describes it.
    if (const std::optional<QString> last = model.sorting().lastUsed(drive.uuid)) return QStringLiteral("Last used for ") + *last;
    const std::optional<FolderTemplate> layout = askCard(model.card(card), &CardSession::pluggedLayout, drive.uuid);
    return layout ? layout->summary() : QString();
}

std::optional<QString> pickerReason(AppModel& model, const std::optional<QString>& card) {
    if (!card) return std::nullopt;
    const std::optional<QString> why = askCard(model.card(*card), &CardSession::targetBecause);
    if (!why) return std::nullopt;
    return Summary::upperFirst(*why);
}

}  // namespace CardTargets

// ---- Another folder ----

OtherFolderMenu::OtherFolderMenu(AppModel& model, const DriveRecord& card, bool inPopover, bool setsAside,
                                 std::function<void()> close, QWidget* parent)
    : QToolButton(parent), model_(model), card_(card), inPopover_(inPopover), setsAside_(setsAside),
      close_(std::move(close)) {
    setObjectName(QStringLiteral("otherFolders"));
    setText(QStringLiteral("Another folder"));
    setAccessibleName(QStringLiteral("Another folder: New project, or a folder already on the drive"));
    setFont(Look::font(12));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setCursor(Qt::PointingHandCursor);
    // The button owns the menu through the parent given here; setMenu by itself takes no
    // ownership.
    setMenu(new QMenu(this));
    MenuKeys::install(menu());
    // The entries are read when the menu opens, so the days are the model's of that moment.
    connect(menu(), &QMenu::aboutToShow, this, &OtherFolderMenu::fill);
    // Filled once at the start too, so the menu has entries before its first opening.
    fill();
}

// Clearing deletes the old actions, which the menu owns, and their connections go with them, so
// filling again at each opening never makes one pick act twice.
void OtherFolderMenu::fill() {
    QMenu* m = menu();
    m->clear();
    for (const CardTargets::MenuEntry& entry : CardTargets::otherFolderEntries(model_, card_.uuid, setsAside_)) {
        // Menu texts are plain: an "&" in a day or count is no accelerator.
        QAction* a = m->addAction(Texts::titleText(entry.text));
        if (entry.kind == CardTargets::MenuEntry::Kind::header) {
            // A day's header is shown as a disabled action and gets no connection, so it cannot be
            // picked.
            a->setEnabled(false);
            continue;
        }
        // entry is captured by value because the vector it comes from is gone when the loop ends,
        // long before a pick.
        connect(a, &QAction::triggered, this, [this, entry] {
            CardTargets::chooseOtherFolder(model_, card_, entry, inPopover_, setsAside_, close_);
        });
    }
}

// ---- Copy to ----

namespace {

// The picker's menu button: the target's name whole while the row has room
// for it, else cut with "…" (whole in its tip), so a drive of a long name
// never pushes the page past the window.
class TargetMenuButton : public QToolButton {
public:
    TargetMenuButton(const QString& name, QWidget* parent) : QToolButton(parent), name_(name) {
        setText(Texts::titleText(name));
        // A tool button is fixed in width by default. Preferred lets the layout shrink it as far
        // as minimumSizeHint.
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
        setProperty("givesWay", true);  // as the kit's buttons that end their title in "…"
    }
    // Swaps the width of the whole text for that of about eight average characters and keeps the
    // rest of the button. With a hint of 200, a text of 150 and characters of 7, the minimum is
    // 200 - 150 + 56 = 106. A short name would come out wider than its own hint, so the smaller of
    // the two is taken.
    QSize minimumSizeHint() const override {
        QSize s = sizeHint();
        s.setWidth(std::min(s.width(), s.width() - textWidth() + 8 * fontMetrics().averageCharWidth()));
        return s;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton o;
        initStyleOption(&o);
        // The hint less the text is what the frame and menu mark take up, and what is left of the
        // real width is for the name. At a width of 120 with 50 taken, the name is cut to 70; at
        // the full hint it fits whole.
        const int room = width() - (sizeHint().width() - textWidth());
        o.text = fontMetrics().elidedText(text(), Qt::ElideRight, room, Qt::TextShowMnemonic);
        p.drawComplexControl(QStyle::CC_ToolButton, o);
    }
    // The tip appears only while the name is cut, judged by the same hint the painting uses. It
    // takes name_, not text(), whose "&" has been doubled for display.
    void resizeEvent(QResizeEvent* event) override {
        QToolButton::resizeEvent(event);
        setToolTip(width() < sizeHint().width() ? Look::plainTip(name_) : QString());
    }

private:
    // Measured with the mnemonic flag, so a doubled "&" counts as the single one that is drawn.
    int textWidth() const { return fontMetrics().size(Qt::TextShowMnemonic, text()).width(); }

    QString name_;
};

}  // namespace

CopyTargetPicker::CopyTargetPicker(AppModel& model, const std::optional<QString>& card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card) {
    setObjectName(QStringLiteral("copyTargetPicker"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(2);
    connect(&model_, &AppModel::modelChanged, this, &CopyTargetPicker::refresh);
    refresh();
}

// Runs on every modelChanged, so it first boils all it would show down to one string and stops if
// that is the same as last time. Anything newly shown here must go into that string too, or its
// changes will not appear.
void CopyTargetPicker::refresh() {
    const std::vector<DriveRecord> drives = model_.driveList().connectedWorking();
    const std::optional<DriveRecord> target = model_.target(card_);
    const std::optional<QString> reason = CardTargets::pickerReason(model_, card_);
    // Rebuilt only when what it shows changed, so an open menu is not pulled away.
    QString key;
    // An empty key means there is nothing to choose: fewer than two working drives, or no target.
    // It also hides the picker.
    if (drives.size() >= 2 && target) {
        // With drives A "Red" and B "Blue", target A and no reason, the key is
        // "A\n\nA=Red\nB=Blue". A renamed drive, another target or a new reason each changes it.
        key = target->uuid + QLatin1Char('\n') + reason.value_or(QString());
        for (const DriveRecord& d : drives) key += QLatin1Char('\n') + d.uuid + QLatin1Char('=') + DriveList::shownName(d);
    }
    if (key == shown_ && column_->count() > 0) return;
    shown_ = key;
    // The keyboard on the menu (a drive just picked from it) stays on the menu made again.
    const QWidget* focused = window()->focusWidget();
    // Must be found out before the old row is taken down, while the focused widget is still inside
    // this one.
    const bool keepFocus = focused && isAncestorOf(focused);
    while (QLayoutItem* item = column_->takeAt(0)) {
        // Deleted later, not at once: a pick in the menu can lead back here while that menu's own
        // signal is still being handled.
        if (item->widget()) item->widget()->deleteLater();
        delete item->layout();
        delete item;
    }
    setVisible(!key.isEmpty());
    if (key.isEmpty()) {
        // An empty filler keeps the column's count above zero, so the test at the top also stops
        // repeated refreshes while there is nothing to show.
        column_->addWidget(new QWidget(this));
        return;
    }
    auto* rowHost = new QWidget(this);
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(plainLabel(QStringLiteral("Copy to"), Look::font(11), Look::secondary, rowHost));
    auto* pick = new TargetMenuButton(DriveList::shownName(*target), rowHost);
    pick->setObjectName(QStringLiteral("targetMenu"));
    pick->setFont(Look::font(11, QFont::Medium));
    pick->setAutoRaise(true);
    pick->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(pick);
    MenuKeys::install(menu);
    for (const DriveRecord& d : drives) {
        QAction* a = menu->addAction(Texts::titleText(DriveList::shownName(d)));
        a->setObjectName(d.uuid);
        // The checkmark marks the current target, and changeEvent finds that entry again simply by
        // its having an icon.
        if (d.uuid == target->uuid) a->setIcon(Look::icon(QStringLiteral("checkmark")));
        // Takes its own copy of the uuid, as the drives listed here are local to this refresh.
        connect(a, &QAction::triggered, this, [this, uuid = d.uuid] { model_.copyTargets().choose(uuid, card_); });
    }
    pick->setMenu(menu);
    row->addWidget(pick);
    row->addStretch(1);
    column_->addWidget(rowHost);
    if (keepFocus) {
        // Shown now, not once the layout gets to it: a hidden button takes no focus.
        rowHost->show();
        pick->setFocus(Qt::OtherFocusReason);
    }
    if (reason) {
        QLabel* why = plainLabel(*reason, Look::font(11), Look::secondary, this);
        why->setObjectName(QStringLiteral("targetReason"));
        why->setWordWrap(true);
        column_->addWidget(why);
    }
}

// A change of palette does not alter the key, so refresh would leave the old tint in place. The
// icon is replaced within the existing menu instead, which also works while it is open.
void CopyTargetPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // Only the target's entry carries a symbol, tinted by the appearance it was made in.
    if (auto* pick = findChild<QToolButton*>(QStringLiteral("targetMenu")); pick && pick->menu()) {
        for (QAction* a : pick->menu()->actions())
            if (!a->icon().isNull()) a->setIcon(Look::icon(QStringLiteral("checkmark")));
    }
}

// ---- Which drive ----

TargetChoice::TargetChoice(const QString& symbol, const QString& name, const QString& line, QWidget* parent)
    : QAbstractButton(parent) {
    // Its "&" doubled, as a title's: the name marks no Alt key.
    setText(Texts::titleText(name));
    setAccessibleName(name);
    // A name or line too long for the row ends in "…": the row's tip names the drive whole.
    setToolTip(Look::plainTip(name));
    setProperty("givesWay", true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    // The symbols follow the appearance, as the texts do.
    auto* icon = new SymbolLabel(symbol, [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 13, this);
    icon->setFixedWidth(18);
    icon->setAlignment(Qt::AlignCenter);
    icon->setObjectName(QStringLiteral("symbol:") + symbol);
    row->addWidget(icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(rowLine(name, Look::font(12, QFont::DemiBold), 1.0, QStringLiteral("choiceName"), this));
    names->addWidget(rowLine(line, Look::font(11), Look::secondary, QStringLiteral("choiceLine"), this));
    // The stretch gives the two lines all spare width and pushes the chevron to the right edge.
    row->addLayout(names, 1);
    row->addWidget(new SymbolLabel(QStringLiteral("chevron.right"), [](const QPalette& p) { return Look::ink(p, Look::tertiary); }, 11, this));
    // The labels cover most of the row. Letting the mouse through them makes a click or hover
    // anywhere count for the button itself.
    for (QLabel* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Looks the label up by the name the constructor gave it and does nothing if the text is the same,
// so repeated refreshes cause no new layout.
void TargetChoice::setLine(const QString& line) {
    if (auto* second = findChild<QLabel*>(QStringLiteral("choiceLine")); second && second->text() != line) {
        second->setText(line);
        updateGeometry();
    }
}

// The vertical policy is Fixed, so this hint sets the row's height, and it follows the labels as
// the layout measures them.
QSize TargetChoice::sizeHint() const { return layout()->sizeHint(); }

// Draws only the background and outline; the labels are child widgets and paint themselves on top
// afterwards.
void TargetChoice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moved in by half a pixel so that a line one pixel wide falls on whole pixels and is not
    // clipped: a row 300 wide is outlined from 0.5 to 299.5.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    p.fillPath(shape, Look::adaptiveColor(palette(), QColor::fromRgbF(0.145f, 0.149f, 0.169f),
                                          QColor::fromRgbF(0.965f, 0.965f, 0.965f)));
    // The ring shows only once the keyboard has been used to move focus in this window, so a mouse
    // click leaves no ring.
    const bool ringed = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    p.setPen(ringed ? QPen(Look::systemBlue(palette()), 1.5) : QPen(Look::ink(palette(), 0.08), 1));
    p.drawPath(shape);
}

TargetQuestion::TargetQuestion(AppModel& model, const QString& card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card) {
    setObjectName(QStringLiteral("targetQuestion"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(QStringLiteral("Which drive is this project for?"), Look::font(12, QFont::DemiBold),
                                 1.0, this));
    explain_ = plainLabel(QString(), Look::font(11), Look::secondary, this);
    explain_->setObjectName(QStringLiteral("questionText"));
    explain_->setWordWrap(true);
    column->addWidget(explain_);
    choices_ = new QVBoxLayout;
    choices_->setContentsMargins(0, 0, 0, 0);
    choices_->setSpacing(6);
    column->addLayout(choices_);
    // Needs explain_ and choices_, so it comes after both are made.
    showDrives();
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        // A drive unplugged or plugged in while the question shows: no answer names a drive that went.
        if (f == AppModel::Field::mounts || f == AppModel::Field::drives) showDrives();
        // A change of mounts reaches both calls, and the rows are brought up to date first, so the
        // lines are then set on the drives now shown.
        if (f == AppModel::Field::cardFacts || f == AppModel::Field::mounts || f == AppModel::Field::sort) refreshLines();
    });
}

// Matches the rows to the drives by uuid: unchanged ones are reused, changed or missing ones
// dropped and new ones made, all in the current order of the drives.
void TargetQuestion::showDrives() {
    std::vector<DriveRecord> drives = model_.driveList().connectedWorking();
    // Compares just what a row is built from: the identity, the name, and the two facts that
    // choose its symbol. The second line is left out because refreshLines changes it in place.
    const auto same = [](const DriveRecord& x, const DriveRecord& y) {
        return x.uuid == y.uuid && x.name == y.name && x.role == y.role && x.isComputerFolder() == y.isComputerFolder();
    };
    // Given both ends of both lists, the comparison also fails on a different length, and on a
    // different order. The first call always goes on, as there are no rows yet.
    if (!choices_->isEmpty() && std::equal(drives.begin(), drives.end(), drives_.begin(), drives_.end(), same)) return;
    // A drive that stays keeps its row, and the keyboard on it; a drive that went takes its row with it.
    std::map<QString, TargetChoice*> kept;
    // Taking an item out of the layout leaves its widget alive as a child of this one, which is
    // what lets a kept row go back in below.
    while (QLayoutItem* item = choices_->takeAt(0)) {
        if (auto* choice = qobject_cast<TargetChoice*>(item->widget())) {
            // The row's object name carries its drive: "choice:A1" gives "A1".
            const QString uuid = choice->objectName().mid(QStringLiteral("choice:").size());
            const auto before = std::find_if(drives_.begin(), drives_.end(), [&](const DriveRecord& d) { return d.uuid == uuid; });
            const auto now = std::find_if(drives.begin(), drives.end(), [&](const DriveRecord& d) { return d.uuid == uuid; });
            if (before != drives_.end() && now != drives.end() && same(*before, *now)) {
                kept[uuid] = choice;
            } else {
                // Off the question at once; deleted once the event that led here is over.
                choice->hide();
                // Without a parent the row can no longer be found by name from here, so
                // refreshLines cannot mistake it for a new row of the same drive.
                choice->setParent(nullptr);
                choice->deleteLater();
            }
        }
        // Frees the layout's item only; the widget it pointed to is kept or dropped separately.
        delete item;
    }
    // Not before the loop above, which still compares against the old list.
    drives_ = std::move(drives);
    explain_->setText(CardTargets::questionText(static_cast<int>(drives_.size())));
    AppModel* m = &model_;
    for (const DriveRecord& d : drives_) {
        if (const auto found = kept.find(d.uuid); found != kept.end()) {
            choices_->addWidget(found->second);
            continue;
        }
        const QString symbol = d.isComputerFolder()            ? QStringLiteral("laptopcomputer")
                               : d.role == DriveRole::card ? QStringLiteral("sdcard")
                                                           : QStringLiteral("externaldrive");
        auto* choice = new TargetChoice(symbol, DriveList::shownNameOpening(d), CardTargets::questionLine(model_, card_, d), this);
        choice->setObjectName(QStringLiteral("choice:") + d.uuid);
        connect(choice, &QAbstractButton::clicked, this, [m, uuid = d.uuid, card = card_] { m->copyTargets().choose(uuid, card); });
        choices_->addWidget(choice);
    }
    // Tab goes down the rows in the order shown, a row made later included.
    for (int i = 1; i < choices_->count(); ++i)
        QWidget::setTabOrder(choices_->itemAt(i - 1)->widget(), choices_->itemAt(i)->widget());
}

// Texts only: the rows, their order and the focus stay as they are. Each row is looked up by its
// drive's uuid, so nothing depends on its place in the layout.
void TargetQuestion::refreshLines() {
    for (const DriveRecord& d : drives_) {
        if (auto* choice = findChild<TargetChoice*>(QStringLiteral("choice:") + d.uuid))
            choice->setLine(CardTargets::questionLine(model_, card_, d));
    }
}
