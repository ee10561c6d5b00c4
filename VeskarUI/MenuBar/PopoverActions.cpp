/*
 * Keeps one card's action area in step with the model, touching widgets only when what they show
 * has changed. present() stores the presenter's choice in block_, then compares a text key with
 * the one it last built for; only a difference leads to build(). signature() and build() both
 * switch on block_, so it has to be set before either runs. ticks() follows on each present() and
 * writes moving numbers into the labels and bar that build() left in line_, left_ and bar_. The
 * button helpers at the end serve the block functions and note the default button in default_.
 */
#include "VeskarUI/MenuBar/PopoverActions.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using PopoverPresenter::Block;

PopoverActions::PopoverActions(AppModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(model), close_(std::move(close)), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("popoverActions"));
    // The gap above the area comes from the owner, which sets contents margins on the widget
    // itself.
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(5);
}

void PopoverActions::present(const DriveRecord& card, const Check1Result& result) {
    const Block block = PopoverPresenter::chooseBlock(PopoverPresenter::blockFacts(model_, card, result));
    // Stored before the key is made, because signature() reads block_ rather than taking the block
    // as an argument.
    block_ = block;
    // The open-both buttons' tips name the key while it is held.
    const QString key = QString::number(int(block)) + u'\n' + card.uuid + u'\n' + signature(card, result) + u'\n' +
                        CardTargets::openBothTip(model_);
    if (!built_ || key != shown_) {
        built_ = true;
        shown_ = key;
        build(card, result);
    }
    // Also shows the area again after the owner has hidden it for a card without actions.
    setVisible(block_ != Block::nothing);
    // Needed right after a build too: the progress blocks create their labels empty and leave the
    // first text to this call.
    ticks(card);
}

// Whatever a block function reads that can change while the block stays the same belongs in here.
// A value left out keeps the old widgets, along with the copies their handlers captured, until
// something else in the key changes.
QString PopoverActions::signature(const DriveRecord& card, const Check1Result& result) const {
    const QString id = card.uuid;
    const bool homeless = !askCard(model_.card(id), &CardSession::homelessGroups).empty();
    const auto* sameDay = cardValue(model_.card(id), &CardSession::sameDayShoots);
    // Only the first project of the day gets a button of its own, so only its name counts here.
    const QString firstSameDay =
        sameDay && !sameDay->empty() ? sameDay->front().name : QString();
    switch (block_) {
    case Block::waitingProject: {
        const auto* shoot = cardValue(model_.card(id), &CardSession::waitingShoot);
        return shoot ? PopoverPresenter::waitingProjectText(*shoot, result.target)
                                                    : QString();
    }
    case Block::plugIn:
        return PopoverPresenter::plugInText(result.target, result.redCount()) + (homeless ? u'+' : u'-');
    case Block::copyResult: return model_.copyOutcomes().result()->lines().join(u'\n');
    // Two clashes a.jpg and b.jpg with 12 other items, while a copy is being planned, give
    // "a.jpg", "b.jpg", "12" and "P" on four lines. When planning ends, P turns to - and the
    // rebuild enables the button again.
    case Block::clashes: {
        QStringList names;
        for (const VerifiedCopy::Item& item : model_.copyOutcomes().clashes()->plan.clashes) names << item.name;
        // "Copy the other N" is pressable again once the copy asked for has been planned.
        return names.join(u'\n') + u'\n' + QString::number(model_.copyOutcomes().clashes()->plan.items.size()) + u'\n' +
               (askCard(model_.card(id), &CardSession::copyPlanning) ? u'P' : u'-');
    }
    case Block::missingFolders: {
        // The id counts as well as the text: the button keeps its own copy of the request, so a
        // request with another id must bring a new button even if it reads the same.
        const std::optional<AppModel::AddFolders> request = askCard(model_.card(id), &CardSession::missingDestination, std::nullopt);
        return request ? request->id() + u'\n' + PopoverPresenter::missingFoldersText(request->missing) : QString();
    }
    case Block::copy: {
        const std::optional<VerifiedCopy::Plan> plan = askCard(model_.card(id), &CardSession::copyPlan);
        // copy() builds nothing without a plan either; the plan's arrival changes this text and so
        // brings the widgets.
        if (!plan) return {};
        // Whether this sum is zero decides the layout in copy(), and its size goes into the text
        // below the buttons.
        int64_t leftover = 0;
        for (const Check1Result::Group& g : askCard(model_.card(id), &CardSession::homelessGroups)) leftover += g.red;
        // The drive with room offered instead is one plugged in now.
        const std::optional<DriveRecord> room = askCard(model_.card(id), &CardSession::roomElsewhere);
        // Copy is pressable again once the copy asked for has been planned.
        return Summary::copyButton(*plan, askCard(model_.card(id), &CardSession::targetLayout)) + u'\n' +
               (askCard(model_.card(id), &CardSession::copyPlanning) ? u'P' : u'-') + u'\n' +
               plan->problemTexts().join(u'\n') + u'\n' + QString::number(leftover) + u'\n' + firstSameDay + u'\n' +
               (room ? room->uuid + u'=' + DriveList::shownName(*room) : QString());
    }
    case Block::targetQuestion: {
        // The question offers the working drives plugged in now.
        QString drives;
        for (const DriveRecord& d : model_.driveList().connectedWorking()) drives += d.uuid + u'=' + DriveList::shownName(d) + u'\n';
        return drives;
    }
    case Block::target: {
        const std::optional<DriveRecord> setup = askCard(model_.card(id), &CardSession::needsFolderSetup);
        // Drives may share a name: the button sets up the one it names by its id.
        return firstSameDay + u'\n' + (setup ? setup->uuid + u'=' + DriveList::shownName(*setup) : QString());
    }
    // The progress blocks end up here. Their numbers go through ticks(); in the key they would
    // rebuild the widgets at each step.
    default: return {};
    }
}

void PopoverActions::build(const DriveRecord& card, const Check1Result& result) {
    // The keyboard stays on the control it was on when the block brings it again.
    const QWidget* focus = QApplication::focusWidget();
    // The old widgets are about to go, so the object name is what carries the focus across. It
    // stays empty when the focus is outside this area, which keeps a rebuild from pulling the
    // keyboard in from elsewhere.
    const QString focused = focus && isAncestorOf(focus) ? focus->objectName() : QString();
    emptyLayout(column_);
    // A block sets only the pointers it uses. Cleared here, none of them can lead Return or
    // ticks() to a widget of the block before.
    default_ = nullptr;
    line_ = nullptr;
    left_ = nullptr;
    bar_ = nullptr;
    switch (block_) {
    case Block::nothing: break;
    case Block::waitingProject: waitingProject(card, result); break;
    case Block::newProject: newProjectRow(card); break;
    case Block::plugIn: plugIn(card, result); break;
    case Block::copyProgress: copyProgress(card); break;
    case Block::readingProgress: readingProgress(card); break;
    case Block::copyResult: copyResult(card); break;
    case Block::clashes: clashes(card); break;
    case Block::safe: safe(card, false); break;
    case Block::onlyOnComputer: safe(card, true); break;
    case Block::targetQuestion: column_->addWidget(new TargetQuestion(model_, card.uuid, this)); break;
    case Block::missingFolders: missingFolders(card, result); break;
    case Block::copy: copy(card); break;
    case Block::openBoth: openBothRow(card); break;
    case Block::target: target(card); break;
    }
    if (focused.isEmpty()) return;
    for (QWidget* again : findChildren<QWidget*>(focused)) {
        // A name can come back in another block: focus on "openBoth" during a copy moves to the
        // "openBoth" of its result. The Tab test passes over children that the keyboard can't
        // reach.
        if (again->focusPolicy() & Qt::TabFocus) {
            again->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

// Does nothing for blocks without a line and bar, so present() can call it whatever the block is.
void PopoverActions::ticks(const DriveRecord& card) {
    const QString id = card.uuid;
    if (block_ == Block::copyProgress && line_ && bar_) {
        const VerifiedCopy::Progress& p = *cardValue(model_.card(id), &CardSession::copying);
        const auto* waiting = cardValue(model_.card(id), &CardSession::copyWaiting);
        line_->setText(PopoverPresenter::progressLine(
            p, waiting ? std::optional<QString>(*waiting) : std::nullopt));
        // The bar runs from 0 to 1000, so a value of 0.4567 shows as 456; the cast drops the rest.
        bar_->setValue(int(PopoverPresenter::progressValue(p) * 1000));
        const std::optional<double> left = model_.card(id)->copyTimeLeft();
        if (left_) {
            // Without an estimate the label is hidden, so an earlier figure doesn't stay on show.
            left_->setVisible(left.has_value());
            if (left) left_->setText(Summary::left(*left));
        }
    } else if (block_ == Block::readingProgress && line_ && bar_ && cardValue(model_.card(id), &CardSession::reading)) {
        const AppModel::FileCount files = *cardValue(model_.card(id), &CardSession::reading);
        const auto* found = cardValue(model_.card(id), &CardSession::readingBytes);
        const std::optional<AppModel::ByteCount> bytes =
            found ? std::optional<AppModel::ByteCount>(*found) : std::nullopt;
        bar_->setValue(int(PopoverPresenter::readingValue(files, bytes) * 1000));
        // Read once, so that when no byte count is known yet the start and the present moment
        // passed below are equal and no time has gone by.
        const Date now = model_.now();
        line_->setText(Summary::checkingProgress(files.done, files.total, bytes ? bytes->done : 0,
                                                 bytes ? bytes->total : 0, bytes ? bytes->started : now, now));
    }
}

QAbstractButton* PopoverActions::button(bool primary, const QString& title, const QString& name,
                                        std::function<void()> act, bool isDefault) {
    auto* b = new KitButton(primary ? KitButton::Kind::primary : KitButton::Kind::secondary, title, this);
    b->setObjectName(name);
    // Includes Tab focus, which build() asks for when it gives the focus back by name.
    b->setFocusPolicy(Qt::StrongFocus);
    connect(b, &QAbstractButton::clicked, this, [act = std::move(act)] { act(); });
    // With two default buttons in one block the later one would win, so a block should ask for one
    // at most.
    if (isDefault) default_ = b;
    return b;
}

// The row joins the column at once, so call this only after the widgets that belong above it have
// been added. What the caller adds lands after the stretch, in order from the leading side.
QHBoxLayout* PopoverActions::trailingRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    column_->addLayout(row);
    return row;
}

// `primary` also makes it the default button, so pass false where the block already has one.
QAbstractButton* PopoverActions::newProjectButton(const QString& card, bool primary) {
    AppModel* m = &model_;
    return button(primary, QStringLiteral("New project…"), QStringLiteral("newProject"), [m, card] {
        m->popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::newShoot, card});
        // Reads the form back after setting it, so the popover's focus moves to the card only if a
        // form is there.
        if (m->popover().form()) m->popover().setFocus(card);
    }, primary);
}

// The project's name is used for the title alone; the press hands the form just the card's id.
QAbstractButton* PopoverActions::addToButton(const QString& card, const QString& project, bool primary) {
    AppModel* m = &model_;
    QAbstractButton* b = button(primary, PopoverPresenter::addToTitle(project), QStringLiteral("addTo"), [m, card] {
        m->popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addTo, card});
        if (m->popover().form()) m->popover().setFocus(card);
    }, primary);
    // Its title names the user's project, of any length: it gives way rather than the popover's edge.
    static_cast<KitButton*>(b)->setShrinks(true);
    return b;
}
