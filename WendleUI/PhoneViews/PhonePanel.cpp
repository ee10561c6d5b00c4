/*
 * Shows one board's phone link and passes the user's actions on to the model. The constructor
 * builds every widget once and connects the model's signals to follow, which reads the state
 * afresh and sets texts, visibility and enabling from it. The switch, "Copy link" and "Try again"
 * call the model's phones feature, so what they change shows here when follow next runs. The
 * panel's own state is little more than the "Copied" caption and its timer.
 */
#include "WendleUI/PhoneViews/PhonePanel.h"

#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/PhoneViews/PhonePanelWords.h"
#include "WendleUI/PhoneViews/QRCode.h"
#include "WendleUI/Share/PanelHead.h"
#include "WendleUI/Share/PanelRule.h"
#include "WendleUI/Share/SendingLine.h"
#include "WendleUI/Share/SharingNote.h"
#include "WendleUI/Small/MiddleCutField.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Small/SymbolLine.h"
#include "WendleSync/SwitchOffs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wendle {

namespace {

constexpr int kCodeSide = 124;

}  // namespace

PhonePanel::PhonePanel(WendleModel& model, const QUuid& board, Reach reach, QWidget* parent)
    : QWidget(parent), model_(model), board_(board), reach_(std::move(reach)) {
    setObjectName(QStringLiteral("phonePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    const PanelHead head =
        PanelHead::make(column, PhonePanelWords::switchTitle(), PhonePanelWords::switchingOff(), reach_.openSettings, this);
    switch_ = head.linkSwitch;
    switchLine_ = head.switchLine;
    note_ = head.note;
    switchingOff_ = head.switchingOff;
    switch_->setObjectName(QStringLiteral("phoneSwitch"));
    switchingOff_->setObjectName(QStringLiteral("phoneSwitchingOff"));

    // Everything that makes sense only for a link that is on sits in this one widget, so a single
    // setVisible in follow shows or hides it all.
    onPart_ = new QWidget(this);
    auto* on = new QVBoxLayout(onPart_);
    on->setContentsMargins(0, 0, 0, 0);
    on->setSpacing(14);
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(14);
    code_ = new QRCode(onPart_);
    code_->setFixedSize(kCodeSide, kCodeSide);
    code_->setToolTip(PhonePanelWords::scanTip());
    linkRow->addWidget(code_, 0, Qt::AlignTop);
    auto* beside = new QVBoxLayout;
    beside->setSpacing(8);
    beside->addWidget(PanelRule::line(PhonePanelWords::scan(), 12, onPart_));
    address_ = new MiddleCutField(onPart_);
    address_->setObjectName(QStringLiteral("phoneAddress"));
    address_->setFont(planningFont(11.5));
    address_->setMinimumHeight(26);
    address_->setTextMargins(8, 0, 8, 0);
    beside->addWidget(address_);
    copy_ = new QPushButton(PhonePanelWords::copyLink(), onPart_);
    copy_->setObjectName(QStringLiteral("phoneCopyLink"));
    ReturnPress::on(copy_);
    copy_->setToolTip(PhonePanelWords::copyTip());
    beside->addWidget(copy_, 0, Qt::AlignLeft);
    beside->addStretch(1);
    linkRow->addLayout(beside, 1);
    on->addLayout(linkRow);
    on->addWidget(PanelRule::line(PhonePanelWords::crewOnly(), 11.5, onPart_));
    on->addWidget(new PanelRule(onPart_));
    tryAgain_ = new QPushButton(PhonePanelWords::tryAgain(), onPart_);
    tryAgain_->setObjectName(QStringLiteral("phoneTryAgain"));
    tryAgain_->setDefault(true);
    on->addWidget(tryAgain_, 0, Qt::AlignLeft);
    // Created empty: follow fills in the text, as it does for the problem line below.
    status_ = PanelRule::line(QString(), 11.5, onPart_);
    status_->setObjectName(QStringLiteral("phoneStatus"));
    on->addWidget(status_);
    sending_ = new SendingLine(onPart_);
    on->addWidget(sending_);
    problem_ = PanelRule::line(QString(), 12, onPart_);
    problem_->setObjectName(QStringLiteral("phoneProblem"));
    on->addWidget(problem_);
    column->addWidget(onPart_);

    // Single shot, so each copy brings the button's usual caption back once.
    copiedFor_ = new QTimer(this);
    copiedFor_->setSingleShot(true);
    copiedFor_->setInterval(kCopiedMs);
    connect(copiedFor_, &QTimer::timeout, this, [this] { copy_->setText(PhonePanelWords::copyLink()); });
    connect(switch_, &QCheckBox::toggled, this, &PhonePanel::switched);
    connect(copy_, &QPushButton::clicked, this, &PhonePanel::copy);
    connect(tryAgain_, &QPushButton::clicked, this, [this] { model_.phones().startPhoneSharing(board_, heights()); });
    using F = WendleModel::Field;
    ModelFields::follow(model_, this, {F::boards, F::settings}, [this] { follow(); });
    connect(&model_.phones(), &BoardPhones::changed, this, &PhonePanel::follow);
    // The share service's address kept meanwhile (the settings window is beside this one).
    connect(&model_.sharing(), &BoardSharing::changed, this, &PhonePanel::follow);
    connect(&model_.sharing().switchOffs(), &SwitchOffs::changed, this, &PhonePanel::follow);
    // Has to come last, since follow uses nearly all the widgets made above.
    follow();
}

// Calling an empty std::function throws, so a panel given no measuring function uses default card
// heights.
CardHeights PhonePanel::heights() const { return reach_.heights ? reach_.heights() : CardHeights(); }

// Safe to repeat at any signal, as it derives the whole display from the model. A board that is
// gone, or has no link, counts as a link that is off.
void PhonePanel::follow() {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    const std::optional<PhoneLink> link = board ? board->phone : std::nullopt;
    const bool on = link && link->isOn();
    const ShareServer server = model_.shareServer();
    {
        // Without the blocker, setChecked would emit toggled and run switched, so merely showing
        // the model's state would turn the link on or off.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(on);
    }
    switchLine_->setText(on ? PhonePanelWords::switchOnLine() : PhonePanelWords::switchOffLine());
    note_->showServer(server);
    switchingOff_->setVisible(!on && model_.sharing().switchOffs().isSwitchingOff(PendingSwitchOff::Kind::phoneLink, board_));
    onPart_->setVisible(on);
    // The rest needs a link, which is dereferenced below. The hidden part keeps its old contents
    // until the link is on again.
    if (!on) return;
    const QString address = server.address(*link).toString();
    // Set only on a change, so a refresh during a send doesn't disturb a selection in the field.
    // The cursor goes to the start so that the address shows from its beginning.
    if (address_->text() != address) {
        address_->setText(address);
        address_->setCursorPosition(0);
    }
    address_->setAccessibleName(address);
    code_->setText(address);
    copy_->setEnabled(server.online());

    BoardPhones& phones = model_.phones();
    const QString key = BoardPhones::phoneKey(board_);
    const auto progress = phones.sending().find(key);
    const bool sendingNow = progress != phones.sending().end();
    // Also covers a start that has no progress entry yet, which keeps "Try again" hidden in that
    // gap.
    const bool busy = sendingNow || phones.startingPhone().count(board_);
    const bool sent = link->sent.has_value();
    // The order of the tests matters for cost: the card heights are asked for only when something
    // was sent and no send is running.
    const bool needsUpdate = sent && !sendingNow && phones.phoneNeedsUpdate(board_, heights());
    // What the first upload, or the last push of the changes, met.
    const auto problem = phones.shareProblems().find(key);
    const bool failed = problem != phones.shareProblems().end();
    const PhonePanelWords::Status line = PhonePanelWords::status(
        sent, busy, sendingNow ? std::optional<QString>(progress->second.step) : std::nullopt, needsUpdate, failed);
    status_->setText(PhonePanelWords::statusText(line, link->sent));
    status_->setAccessibleName(status_->text());
    // For the first send only: once link->sent has a value the button stays hidden, even if a
    // later update fails.
    tryAgain_->setVisible(!sent && !busy);
    tryAgain_->setEnabled(server.online());
    sending_->setVisible(sendingNow);
    if (sendingNow) sending_->showProgress(progress->second);
    // A recorded problem shows only while it still matters. With a first send that failed, sent
    // and busy are false and it shows; with sent true and needsUpdate false, the same entry stays
    // hidden.
    const bool showProblem = failed && !busy && (!sent || needsUpdate);
    problem_->setVisible(showProblem);
    problem_->setText(showProblem ? problem->second : QString());
}

// Runs for the user's own toggles, as follow blocks the signal. Ending in follow puts the switch
// back to what the model holds, whatever was clicked.
void PhonePanel::switched(bool on) {
    if (!on) {
        model_.phones().phoneLinkOff(board_);
        return follow();
    }
    // A "Copied" still showing from before the link was switched off must not greet the user now.
    copiedFor_->stop();
    copy_->setText(PhonePanelWords::copyLink());
    // The link is turned on before its first send is started.
    model_.phones().phoneLinkOn(board_);
    model_.phones().startPhoneSharing(board_, heights());
    follow();
}

void PhonePanel::copy() {
    // The address comes from the model, not from the field. When there is none, the clipboard and
    // the caption stay untouched.
    const std::optional<QUrl> address = model_.phones().phoneLinkNow(board_, heights());
    if (!address) return;
    QApplication::clipboard()->setText(address->toString());
    copy_->setText(PhonePanelWords::copied());
    // Starting a running timer restarts it: with presses at 0 and 1.5 seconds, the caption returns
    // at 3.5 seconds.
    copiedFor_->start();
}

// Qt also calls this when the window is restored from being minimised, so these steps can run many
// times in a panel's life.
void PhonePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board || !board->phone) return;
    if (board->phone->isOn()) model_.phones().startPhoneSharing(board_, heights());
    // The phones' ticks once for each showing; a failed pull is silent.
    if (!model_.shareServer().online() || !board->phone->sent) return;
    model_.phoneTicks().takePhoneTicks(board_);
}

}  // namespace wendle
