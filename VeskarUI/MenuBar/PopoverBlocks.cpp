// The blocks of the tray popover's action area, one function each.
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarModel/Drives/DriveList.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarUI/Backups/CardBackupTick.h"
#include "VeskarUI/Backups/CardSecondCopy.h"
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/CopyClashSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// As many lines as a block's text takes: in effect no limit.
constexpr int blockLines = 1000;

// A text on as many lines as it takes; a name typed without spaces breaks
// where its line ends rather than running past the popover's edge.
QLabel* blockWrapping(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    QLabel* l = limitedLabel(blockLines, font, opacity, parent);
    l->setText(text);
    return l;
}

// The range matches the factor of 1000 in ticks(); change both together. The bar's own text is off
// because a label beside or below it tells the progress.
QProgressBar* bar(QWidget* parent) {
    auto* b = new QProgressBar(parent);
    b->setRange(0, 1000);
    b->setTextVisible(false);
    b->setFixedHeight(6);
    return b;
}

}  // namespace

void PopoverActions::waitingProject(const DriveRecord& card, const Check1Result& result) {
    const auto* shoot = cardValue(model_.card(card.uuid), &CardSession::waitingShoot);
    // Leaves the column empty; signature() is empty in this case too, so the project's appearing
    // triggers a new build.
    if (!shoot) return;
    column_->addWidget(blockWrapping(PopoverPresenter::waitingProjectText(*shoot, result.target), Look::font(11), 1, this));
    AppModel* m = &model_;
    const QString id = card.uuid;
    trailingRow()->addWidget(button(false, QStringLiteral("Cancel new project"), QStringLiteral("cancelNewProject"),
                                    [m, id] {
                                        // The session is looked up at the press, not kept from the
                                        // build, since the card may have gone in between.
                                        if (CardSession* session = m->card(id)) session->cancelWaitingShoot();
                                    }));
}

void PopoverActions::newProjectRow(const DriveRecord& card) { trailingRow()->addWidget(newProjectButton(card.uuid, true)); }

void PopoverActions::plugIn(const DriveRecord& card, const Check1Result& result) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* text = blockWrapping(PopoverPresenter::plugInText(result.target, result.redCount()), Look::font(11), Look::secondary, this);
    text->setObjectName(QStringLiteral("plugIn"));
    row->addWidget(text, 1);
    // Offered only when there are red files and at least one group without a home. signature()
    // marks the homeless part with + or -, so the button comes and goes with it.
    if (result.redCount() > 0 && !askCard(model_.card(card.uuid), &CardSession::homelessGroups).empty()) row->addWidget(newProjectButton(card.uuid, true));
    column_->addLayout(row);
}

// Sets up line_, bar_ and left_ without values; ticks() fills them in the same present() call. It
// needs both line_ and bar_, while left_ may be missing.
void PopoverActions::copyProgress(const DriveRecord& card) {
    // It may name the drive the copy waits for, as long as its owner made it.
    line_ = blockWrapping(QString(), Look::digitsFont(12, QFont::Medium), 1, this);
    line_->setObjectName(QStringLiteral("copyLine"));
    column_->addWidget(line_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    bar_ = bar(this);
    bar_->setObjectName(QStringLiteral("copyBar"));
    row->addWidget(bar_, 1);
    left_ = plainLabel(QString(), Look::digitsFont(11), Look::secondary, this);
    left_->setObjectName(QStringLiteral("timeLeft"));
    row->addWidget(left_);
    column_->addLayout(row);
    // The note takes the whole width: beside the two buttons it would be
    // squeezed into a narrow column of many lines.
    QLabel* note = blockWrapping(PopoverPresenter::copyNote, Look::font(10), Look::secondary, this);
    note->setObjectName(QStringLiteral("copyNote"));
    column_->addWidget(note);
    QHBoxLayout* foot = trailingRow();
    AppModel* m = &model_;
    // A copy, because `card` is a reference good for this call only, while the handler runs later.
    // The same goes for `close`, which the handler holds for itself.
    const DriveRecord c = card;
    const std::function<void()> close = close_;
    // Neither button of this row is the default, so Return can't stop a running copy.
    QAbstractButton* open = button(false, CardTargets::openBothText, QStringLiteral("openBoth"), [m, c, close] {
        close();
        if (CardSession* session = m->card(c.uuid)) session->openBoth(std::nullopt);
    });
    // The tip is part of the key in present(), so a change to it rebuilds the button and this line
    // runs again. An empty tip stays empty, which in Qt means no tooltip.
    const QString tip = CardTargets::openBothTip(model_);
    open->setToolTip(tip.isEmpty() ? QString() : Look::plainTip(tip));
    foot->addWidget(open);
    foot->addWidget(button(false, QStringLiteral("Stop"), QStringLiteral("stop"), [m, c] {
        if (CardSession* session = m->card(c.uuid)) session->stopCopy();
    }));
}

// Uses the same line_ and bar_ as a copy does; ticks() tells the two apart by block_. left_ stays
// null, as this block has no separate label for the time left.
void PopoverActions::readingProgress(const DriveRecord&) {
    column_->setSpacing(4);
    bar_ = bar(this);
    bar_->setObjectName(QStringLiteral("readingBar"));
    column_->addWidget(bar_);
    line_ = plainLabel(QString(), Look::digitsFont(11), Look::secondary, this);
    line_->setObjectName(QStringLiteral("readingLine"));
    column_->addWidget(line_);
}

void PopoverActions::copyResult(const DriveRecord& card) {
    for (const QString& line : model_.copyOutcomes().result()->lines())
        column_->addWidget(blockWrapping(line, Look::font(11), 1, this));
    AppModel* m = &model_;
    const DriveRecord c = card;
    const std::function<void()> close = close_;
    QHBoxLayout* row = trailingRow();
    // Opening both also puts the result away, just as OK does, and does so before the popover
    // closes.
    row->addWidget(button(false, CardTargets::openBothText, QStringLiteral("openBoth"), [m, c, close] {
        m->copyOutcomes().setResult(std::nullopt);
        close();
        if (CardSession* session = m->card(c.uuid)) session->openBoth(std::nullopt);
    }));
    row->addWidget(
        button(true, QStringLiteral("OK"), QStringLiteral("ok"), [m] { m->copyOutcomes().setResult(std::nullopt); }, true));
}

void PopoverActions::clashes(const DriveRecord& card) {
    // The reference serves the build only. The handlers capture the model and the card's id
    // instead, because the ask may be gone by the time of a press.
    const CopyOutcomes::CopyAsk& ask = *model_.copyOutcomes().clashes();
    QStringList names;
    for (const VerifiedCopy::Item& item : ask.plan.clashes) names << item.name;
    // Counts the clashing files, while the button below counts the rest: with 2 clashes and 12
    // other items the sentence gets 2 and the button's title 12.
    column_->addWidget(blockWrapping(PopoverPresenter::clashSentence(int(names.size())), Look::font(11), 1, this));
    QLabel* list = blockWrapping(PopoverPresenter::clashNames(names), Look::font(11), Look::secondary, this);
    list->setObjectName(QStringLiteral("clashNames"));
    column_->addWidget(list);
    AppModel* m = &model_;
    const QString id = card.uuid;
    QHBoxLayout* row = trailingRow();
    row->addWidget(button(false, QStringLiteral("Cancel"), QStringLiteral("cancel"), [m] { CopyClashSheet::cancelAsk(*m); }));
    // Whether it can be pressed is settled at build time. Both inputs, the number of items and the
    // planning state, are in signature(), so a change to either builds the button anew. With no
    // other items it stays disabled.
    QAbstractButton* others = button(true, PopoverPresenter::copyOthersTitle(int(ask.plan.items.size())),
                                     QStringLiteral("copyOthers"), [m, id] {
                                         // Passes true where the Copy button of the copy block
                                         // passes false.
                                         if (CardSession* session = m->card(id)) session->copy(true);
                                     }, true);
    // While the copy of the others is planned, a press would do nothing.
    others->setEnabled(!ask.plan.items.empty() && !askCard(model_.card(id), &CardSession::copyPlanning));
    row->addWidget(others);
}

// Serves two blocks. `onlyOnComputer` picks the answer's text and symbol, the weight of the Eject
// button, and what stands below: a note, or the card's second copy.
void PopoverActions::safe(const DriveRecord& card, bool onlyOnComputer) {
    column_->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (onlyOnComputer) {
        row->addWidget(new PopUpAnswer(PopoverPresenter::onlyOnComputerText(), QStringLiteral("exclamationmark.circle.fill"),
                                       false, this), 1);
    } else {
        row->addWidget(new PopUpAnswer(PopoverPresenter::safeText, QStringLiteral("checkmark.circle.fill"), true, this), 1);
    }
    AppModel* m = &model_;
    const QString id = card.uuid;
    const std::function<void()> close = close_;
    // Primary and default only when the photos are not just on the computer; otherwise Return does
    // not eject the card.
    row->addWidget(button(!onlyOnComputer, QStringLiteral("Eject"), QStringLiteral("eject"), [m, id, close] {
        close();
        // Null once the card is no longer plugged in, and then the press only closes the popover.
        if (DriveSession* plugged = m->plugged(id)) plugged->eject();
    }, !onlyOnComputer));
    column_->addLayout(row);
    if (onlyOnComputer) {
        column_->addWidget(new OnlyOnComputerNote(true, this));
    } else {
        column_->addWidget(new CardSecondCopy(model_, id, this));
    }
}

void PopoverActions::missingFolders(const DriveRecord& card, const Check1Result& result) {
    const std::optional<AppModel::AddFolders> request = askCard(model_.card(card.uuid), &CardSession::missingDestination, std::nullopt);
    // Without a request there is nothing to offer, and signature() is empty to match.
    if (!request) return;
    column_->addWidget(blockWrapping(PopoverPresenter::missingFoldersText(request->missing), Look::font(12), 1, this));
    QHBoxLayout* row = trailingRow();
    bool guessed = false;
    for (const Check1Result::Group& g : result.groups) {
        // One group is enough, but it must meet all three conditions: red, a guess, and suggesting
        // the very destination whose folders are missing. A guess for another destination, or a
        // group that isn't red, does not bring the menu.
        if (g.status == Status::red && g.isGuess() && g.suggest == request->missing.destination) guessed = true;
    }
    if (guessed) row->addWidget(new OtherFolderMenu(model_, card, true, true, close_, this));
    AppModel* m = &model_;
    const QString id = card.uuid;
    // Kept by value, so the press adds the folders that the text above named, even if the
    // session's request has changed since.
    const AppModel::AddFolders offer = *request;
    row->addWidget(button(true, PopoverPresenter::addFoldersTitle(request->missing), QStringLiteral("addFolders"), [m, id, offer] {
        // The form below carries only its kind and the card's id, so the request itself has to be
        // in place before the form opens.
        m->shootForms().setAddFolders(offer);
        m->popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addFolders, id});
        if (m->popover().form()) m->popover().setFocus(id);
    }, true));
}

void PopoverActions::copy(const DriveRecord& card) {
    const std::optional<VerifiedCopy::Plan> plan = askCard(model_.card(card.uuid), &CardSession::copyPlan);
    // No plan, no widgets; the block is built once signature() sees a plan.
    if (!plan) return;
    const QString id = card.uuid;
    column_->setSpacing(6);
    column_->addWidget(new CopyTargetPicker(model_, id, this));
    QLabel* planLine = blockWrapping(Summary::copyButton(*plan, askCard(model_.card(id), &CardSession::targetLayout)),
                                Look::font(12, QFont::Medium), 1, this);
    planLine->setObjectName(QStringLiteral("planLine"));
    column_->addWidget(planLine);
    column_->addWidget(new CardBackupTick(model_, id, this));
    const QStringList problems = plan->problemTexts();
    // Only the first problem is shown, but any problem at all disables Copy further down.
    if (!problems.isEmpty()) {
        QLabel* problem = blockWrapping(problems.front(), Look::font(11), 1, this);
        problem->setObjectName(QStringLiteral("problem"));
        QPalette pal = problem->palette();
        pal.setColor(QPalette::WindowText, Look::statusRed());
        problem->setPalette(pal);
        column_->addWidget(problem);
        // Another drive is offered only alongside a problem, and only if the session knows one
        // with room.
        if (const std::optional<DriveRecord> other = askCard(model_.card(id), &CardSession::roomElsewhere)) {
            AppModel* m = &model_;
            // The id is captured rather than the name, since two drives may share a name.
            const QString drive = other->uuid;
            trailingRow()->addWidget(button(false, Texts::titleText(QStringLiteral("Copy to ") + DriveList::shownName(*other) + QStringLiteral(" instead")),
                                            QStringLiteral("roomElsewhere"), [m, drive, id] { m->copyTargets().choose(drive, id); }));
        }
    }
    // Adds up the red files of the groups without a home: groups with 3 and 4 give 7. At zero the
    // row below gets the folder menu and the short "Open both" title; otherwise the choices for
    // the leftover files go under a divider.
    int64_t leftover = 0;
    for (const Check1Result::Group& g : askCard(model_.card(id), &CardSession::homelessGroups)) leftover += g.red;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Left out when there are leftover files, because leftoverRow() may then bring a folder menu
    // of its own. It goes before the stretch, so it stands at the leading edge, away from the
    // buttons.
    if (leftover == 0) row->addWidget(new OtherFolderMenu(model_, card, true, true, close_, this));
    row->addStretch(1);
    AppModel* m = &model_;
    const DriveRecord c = card;
    const std::function<void()> close = close_;
    QAbstractButton* open = button(false, leftover == 0 ? QStringLiteral("Open both") : CardTargets::openBothText,
                                   QStringLiteral("openBoth"), [m, c, close] {
                                       close();
                                       if (CardSession* session = m->card(c.uuid)) session->openBoth(std::nullopt);
                                   });
    open->setToolTip(Look::plainTip(CardTargets::openBothSideBySideTip(model_)));
    row->addWidget(open);
    // Disabled while there is a problem or a plan is being made. Both are in signature(), so the
    // button is rebuilt when either changes.
    QAbstractButton* go = button(true, QStringLiteral("Copy"), QStringLiteral("copy"), [m, id] {
        if (CardSession* session = m->card(id)) session->copy(false);
    }, true);
    // While the copy asked for is planned, a press would do nothing.
    go->setEnabled(problems.isEmpty() && !askCard(model_.card(id), &CardSession::copyPlanning));
    row->addWidget(go);
    column_->addLayout(row);
    // The divider and the row depend on the text, so neither appears alone.
    if (const std::optional<QString> text = Summary::leftOver(leftover)) {
        column_->addWidget(divider(this));
        column_->addWidget(blockWrapping(*text, Look::font(11), Look::secondary, this));
        leftoverRow(card);
    }
}

// Adds to the row only when it returns true, so on false the caller can fill the same row with
// other choices. `primary` also makes the "Add to" button the default.
bool PopoverActions::sameDayChoice(const DriveRecord& card, QHBoxLayout* row, bool primary) {
    const auto* sameDay = cardValue(model_.card(card.uuid), &CardSession::sameDayShoots);
    if (!sameDay || sameDay->empty()) return false;
    row->addWidget(new OtherFolderMenu(model_, card, true, false, close_, this));
    row->addWidget(addToButton(card.uuid, sameDay->front().name, primary));
    return true;
}

QAbstractButton* PopoverActions::chooseFolderButton(const DriveRecord& card) {
    AppModel* m = &model_;
    const std::function<void()> close = close_;
    // Not a default button, so it can stand beside a primary one without taking Return from it.
    return button(false, QStringLiteral("Choose folder…"), QStringLiteral("chooseFolder"), [m, card, close] {
        close();
        if (CardSession* session = m->card(card.uuid)) session->chooseFolder(true);
    });
}

void PopoverActions::leftoverRow(const DriveRecord& card) {
    QHBoxLayout* row = trailingRow();
    // False because copy() has already made Copy the default. button() keeps the last default it
    // is given, so a primary button here would take Return away from Copy.
    if (sameDayChoice(card, row, false)) return;
    row->addWidget(chooseFolderButton(card));
    row->addWidget(newProjectButton(card.uuid, false));
}

void PopoverActions::openBothRow(const DriveRecord& card) {
    AppModel* m = &model_;
    const DriveRecord c = card;
    const std::function<void()> close = close_;
    trailingRow()->addWidget(button(true, CardTargets::openBothText, QStringLiteral("openBoth"), [m, c, close] {
        close();
        if (CardSession* session = m->card(c.uuid)) session->openBoth(std::nullopt);
    }, true));
}

void PopoverActions::target(const DriveRecord& card) {
    const QString id = card.uuid;
    column_->addWidget(new CopyTargetPicker(model_, id, this));
    QHBoxLayout* row = trailingRow();
    // The choices rank: a project of the same day comes first, then a drive that needs its folders
    // set up, then choosing a folder or starting a new project. With both a same-day project and
    // such a drive, only the project's row appears.
    if (sameDayChoice(card, row, true)) return;
    AppModel* m = &model_;
    const std::function<void()> close = close_;
    if (const std::optional<DriveRecord> drive = askCard(model_.card(id), &CardSession::needsFolderSetup)) {
        // Copied for the handler, so the press sets up the drive its title names. The drive's id
        // is in signature(), so another drive brings a new button.
        const DriveRecord d = *drive;
        row->addWidget(button(true, PopoverPresenter::setUpTitle(DriveList::shownName(d)), QStringLiteral("setUp"), [m, d, close] {
            close();
            m->setup().startFolderSetup(d, false);
        }, true));
        // Ends here so that the row keeps a single default; "New project…" below would claim
        // Return as well.
        return;
    }
    row->addWidget(chooseFolderButton(card));
    row->addWidget(newProjectButton(id, true));
}
