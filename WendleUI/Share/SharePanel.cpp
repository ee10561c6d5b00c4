/*
 * Builds the panel's widgets once, then keeps them in step with the model through follow(), which
 * re-reads the board's share, the server and the send each time one of them reports a change. User
 * actions change the model through BoardSharing and do not paint their own result in full; most
 * call follow() afterwards. The panel itself remembers little: a password box ticked without a
 * password, the timer of the "Copied" caption and the open question. Because follow() sets the
 * same boxes the user ticks, it blocks their signals while doing so.
 */
#include "WendleUI/Share/SharePanel.h"

#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Share/PanelHead.h"
#include "WendleUI/Share/PanelRule.h"
#include "WendleUI/Share/SendingLine.h"
#include "WendleUI/Share/ShareWords.h"
#include "WendleUI/Share/SharingNote.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Small/SymbolLine.h"
#include "WendleSync/SwitchOffs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace wendle {

namespace {

constexpr int kCopiedMs = 2000;

// The options' ticks, in the panel's order.
struct SharePanelOption {
    // A function rather than a finished QString, so the table holds no text of its own and the
    // title is made when the box is built.
    QString (*title)();
    bool ShareOptions::*field;
};
// A row's index here is also its box's index in options_ and the `which` that optionTicked()
// receives. The password box comes after the last row, which is why it is read as options_.back().
const SharePanelOption kSharePanelOptions[] = {
    {&ShareWords::askToApprove, &ShareOptions::askToApprove},
    {&ShareWords::allowComments, &ShareOptions::allowComments},
    {&ShareWords::allowDownload, &ShareOptions::allowDownload},
};

}  // namespace

// The first follow() comes last, since it touches nearly every widget made here.
SharePanel::SharePanel(WendleModel& model, const QUuid& board, Reach reach, QWidget* parent)
    : QWidget(parent), model_(model), board_(board), reach_(std::move(reach)) {
    setObjectName(QStringLiteral("sharePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    // Takes openSettings from reach_, because the `reach` parameter has already been moved from.
    const PanelHead head =
        PanelHead::make(column, ShareWords::switchTitle(), ShareWords::switchingOff(), reach_.openSettings, this);
    switch_ = head.linkSwitch;
    switchLine_ = head.switchLine;
    note_ = head.note;
    switchingOff_ = head.switchingOff;
    switch_->setObjectName(QStringLiteral("shareSwitch"));
    switchingOff_->setObjectName(QStringLiteral("switchingOff"));

    // Holds everything that makes sense only while the link is on, so follow() hides it all with
    // one call.
    onPart_ = new QWidget(this);
    auto* on = new QVBoxLayout(onPart_);
    on->setContentsMargins(0, 0, 0, 0);
    on->setSpacing(10);
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(8);
    address_ = new QLineEdit(onPart_);
    address_->setObjectName(QStringLiteral("shareAddress"));
    address_->setReadOnly(true);
    address_->setFont(planningFont(11.5));
    address_->setMinimumHeight(26);
    linkRow->addWidget(address_, 1);
    copy_ = new QPushButton(ShareWords::copyLink(), onPart_);
    copy_->setObjectName(QStringLiteral("copyLink"));
    copy_->setToolTip(ShareWords::copyTip());
    linkRow->addWidget(copy_);
    on->addLayout(linkRow);
    copiedFor_ = new QTimer(this);
    copiedFor_->setSingleShot(true);
    copiedFor_->setInterval(kCopiedMs);
    connect(copiedFor_, &QTimer::timeout, this, [this] { copy_->setText(ShareWords::copyLink()); });

    // Runs one past the table: with three rows, i goes from 0 to 3, and 3 is the password box.
    for (std::size_t i = 0; i < std::size(kSharePanelOptions) + 1; ++i) {
        const QString title = i < std::size(kSharePanelOptions) ? kSharePanelOptions[i].title() : ShareWords::requirePassword();
        auto* box = new QCheckBox(title, onPart_);
        box->setFont(planningFont(13));
        // The index is captured by value, so each box keeps its own after the loop has moved on.
        connect(box, &QCheckBox::toggled, this, [this, i](bool ticked) { optionTicked(i, ticked); });
        options_.push_back(box);
        on->addWidget(box);
    }
    passwordRow_ = new QWidget(onPart_);
    auto* passwordLine = new QHBoxLayout(passwordRow_);
    passwordLine->setContentsMargins(24, 0, 0, 0);
    passwordLine->setSpacing(8);
    password_ = new QLineEdit(passwordRow_);
    password_->setObjectName(QStringLiteral("sharePassword"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(ShareWords::passwordPlaceholder());
    password_->setAccessibleName(ShareWords::passwordPlaceholder());
    passwordLine->addWidget(password_, 1);
    showPassword_ = new QPushButton(ShareWords::showPassword(), passwordRow_);
    showPassword_->setObjectName(QStringLiteral("showPassword"));
    passwordLine->addWidget(showPassword_);
    on->addWidget(passwordRow_);
    // editingFinished comes on Return or when the field loses the keyboard, so a password is
    // stored once it is typed and not letter by letter.
    connect(password_, &QLineEdit::editingFinished, this, &SharePanel::passwordDone);
    // The field's echo mode is the only record of whether the password shows. The caption names
    // what the next press will do.
    connect(showPassword_, &QPushButton::clicked, this, [this] {
        const bool masked = password_->echoMode() == QLineEdit::Password;
        password_->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
        showPassword_->setText(masked ? ShareWords::hidePassword() : ShareWords::showPassword());
    });

    newLink_ = new QPushButton(ShareWords::newLink(), onPart_);
    newLink_->setObjectName(QStringLiteral("newLink"));
    on->addWidget(newLink_, 0, Qt::AlignLeft);
    on->addWidget(new PanelRule(onPart_));
    tryAgain_ = new QPushButton(ShareWords::tryAgain(), onPart_);
    tryAgain_->setObjectName(QStringLiteral("tryAgain"));
    tryAgain_->setDefault(true);
    on->addWidget(tryAgain_, 0, Qt::AlignLeft);
    status_ = PanelRule::line(QString(), 11.5, onPart_);
    status_->setObjectName(QStringLiteral("shareStatus"));
    on->addWidget(status_);
    sending_ = new SendingLine(onPart_);
    on->addWidget(sending_);
    problem_ = PanelRule::line(QString(), 12, onPart_);
    problem_->setObjectName(QStringLiteral("shareProblem"));
    on->addWidget(problem_);
    column->addWidget(onPart_);

    connect(switch_, &QCheckBox::toggled, this, &SharePanel::switched);
    // The panel is no dialog: Return presses the button that has the keyboard, as Space does.
    for (QPushButton* button : {copy_, showPassword_, newLink_}) ReturnPress::on(button);
    connect(copy_, &QPushButton::clicked, this, &SharePanel::copy);
    connect(newLink_, &QPushButton::clicked, this, &SharePanel::askNewLink);
    connect(tryAgain_, &QPushButton::clicked, this, [this] {
        model_.sharing().putOnline(board_, reach_.heights ? reach_.heights() : CardHeights());
    });
    using F = WendleModel::Field;
    // Three sources can make the panel stale: the board or settings in the model, the sharing's
    // sends and problems, and the switch-offs still waiting. Each leads to the same full refresh.
    ModelFields::follow(model_, this, {F::boards, F::settings}, [this] { follow(); });
    connect(&model_.sharing(), &BoardSharing::changed, this, &SharePanel::follow);
    connect(&model_.sharing().switchOffs(), &SwitchOffs::changed, this, &SharePanel::follow);
    follow();
}

// Empty both when the board is gone and when it has never had a share, so callers treat the two
// alike. The result is a value of its own, which lets optionTicked() and passwordDone() compare an
// edited copy against it.
std::optional<ShareState> SharePanel::state() const {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board || !board->share) return std::nullopt;
    return board->share;
}

bool SharePanel::online() const { return model_.shareServer().online(); }

// Sets every widget from the present state and keeps no record of what changed, so it can run at
// any time and as often as wanted.
void SharePanel::follow() {
    const std::optional<ShareState> share = state();
    const bool on = share && share->isOn();
    const ShareServer server = model_.shareServer();
    {
        // Without the blocker, setChecked() would emit toggled and run switched(), as if the user
        // had put the link on or off.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(on);
    }
    // While sharing is off no link is made: only a link that is on can be switched.
    switch_->setEnabled(on || server.online());
    switchLine_->setText(on ? ShareWords::switchOnLine() : ShareWords::switchOffLine());
    note_->showServer(server);
    switchingOff_->setVisible(!on && model_.sharing().switchOffs().isSwitchingOff(PendingSwitchOff::Kind::clientLink, board_));
    onPart_->setVisible(on);
    // The lines below dereference `share` and its link, which only a share that is on is taken to
    // have.
    if (!on) return;
    const QString address = server.address(*share->link).toString();
    // setText() drops the selection and moves the cursor, so an unchanged address is left alone. A
    // new one is scrolled back to its beginning.
    if (address_->text() != address) {
        address_->setText(address);
        address_->setCursorPosition(0);
    }
    address_->setAccessibleName(address);
    copy_->setEnabled(server.online());
    for (std::size_t i = 0; i < std::size(kSharePanelOptions); ++i) {
        // Blocked for the same reason as the switch: otherwise optionTicked() would write the
        // model's own value back to it.
        const QSignalBlocker quiet(options_[i]);
        options_[i]->setChecked(share->options.*(kSharePanelOptions[i].field));
    }
    const bool passworded = share->options.password.has_value();
    {
        const QSignalBlocker quiet(options_.back());
        // Between the tick and the first typed password the model has nothing to show for it.
        // wantsPassword_ keeps the box ticked and the row open meanwhile.
        options_.back()->setChecked(passworded || wantsPassword_);
    }
    passwordRow_->setVisible(passworded || wantsPassword_);
    // A field that has the keyboard is not overwritten, so a refresh during typing does not lose
    // the letters typed so far.
    if (passworded && !password_->hasFocus() && password_->text() != *share->options.password)
        password_->setText(*share->options.password);

    BoardSharing& sharing = model_.sharing();
    const QString key = BoardSharing::clientKey(board_);
    const auto progress = sharing.sending().find(key);
    const bool sendingNow = progress != sharing.sending().end();
    // Busy also covers the time when a start has been asked for but no progress is recorded yet.
    const bool busy = sendingNow || sharing.isStarting(board_);
    const bool published = share->published.has_value();
    const CardHeights heights = reach_.heights ? reach_.heights() : CardHeights();
    // Asked only of a published board with nothing under way; in all other cases it counts as
    // false.
    const bool needsUpdate = published && !busy && sharing.shareNeedsUpdate(board_, heights);
    // What the first send, or the last push of the changes, met.
    const auto problem = sharing.shareProblems().find(key);
    const bool failed = problem != sharing.shareProblems().end();
    const ShareWords::Status line = ShareWords::status(published, busy, sendingNow, needsUpdate, failed);
    status_->setText(ShareWords::statusText(line, share->published));
    status_->setAccessibleName(status_->text());
    // The same condition under which ShareWords::status() gives notOnline, so the button and the
    // sentence asking to try again appear together.
    tryAgain_->setVisible(!published && !busy);
    tryAgain_->setEnabled(server.online());
    sending_->setVisible(sendingNow);
    if (sendingNow) sending_->showProgress(progress->second);
    // A recorded problem shows only while something is still unsent. For a published board with
    // failed true and needsUpdate false, the status reads current and the problem stays hidden.
    const bool showProblem = failed && !busy && (!published || needsUpdate);
    problem_->setVisible(showProblem);
    problem_->setText(showProblem ? problem->second : QString());
}

// Reached by the user's clicks, since follow() blocks the switch's signal. The closing follow()
// sets the switch to what the model then says, whatever was clicked.
void SharePanel::switched(bool on) {
    if (!on) {
        // Forgotten with the link, so a later switch-on does not open with a ticked password box
        // left from before.
        wantsPassword_ = false;
        model_.sharing().shareLinkOff(board_);
        return follow();
    }
    // The button may still say "Copied" about an earlier link. Stopping the timer and restoring
    // the caption together leaves nothing pending.
    copiedFor_->stop();
    copy_->setText(ShareWords::copyLink());
    // Sharing off: the switch stays off and the note says why.
    if (!online()) return follow();
    // The card heights are asked for at the moment of sending, so they are the current ones.
    // Without a heights function, default CardHeights go instead.
    model_.sharing().putOnline(board_, reach_.heights ? reach_.heights() : CardHeights());
    follow();
}

// Checks the state again instead of trusting that the button was disabled in time, and builds the
// address from the model, not from the field's text.
void SharePanel::copy() {
    const std::optional<ShareState> share = state();
    const ShareServer server = model_.shareServer();
    if (!share || !share->isOn() || !server.online()) return;
    QApplication::clipboard()->setText(server.address(*share->link).toString());
    copy_->setText(ShareWords::copied());
    // Starting a running timer restarts it, so a second press gives the caption its full two
    // seconds again.
    copiedFor_->start();
}

// Changes one field in a copy of the options and hands the whole set to the sharing. Index 0 to 2
// is a tick from the table; 3 is the password box.
void SharePanel::optionTicked(std::size_t which, bool on) {
    const std::optional<ShareState> share = state();
    if (!share) return;
    ShareOptions options = share->options;
    if (which < std::size(kSharePanelOptions)) {
        options.*(kSharePanelOptions[which].field) = on;
    } else {
        wantsPassword_ = on;
        if (!on) {
            // Emptied so that ticking the box again starts from nothing and does not bring the
            // removed password back through the branch below.
            password_->clear();
            options.password.reset();
        } else if (!password_->text().isEmpty()) {
            options.password = password_->text();
        }
        passwordRow_->setVisible(on);
        if (on) password_->setFocus(Qt::OtherFocusReason);
        // Ticking with an empty field changes only wantsPassword_: the options are equal, nothing
        // is sent, and the password takes effect once passwordDone() has one to store.
        if (options == share->options) return follow();
    }
    model_.sharing().setShareOptions(options, board_);
    follow();
}

// Can run without any edit, as when the keyboard merely leaves the field, so the options are
// compared before anything is sent. With the box unticked the text is ignored.
void SharePanel::passwordDone() {
    const std::optional<ShareState> share = state();
    if (!share || !options_.back()->isChecked()) return;
    ShareOptions options = share->options;
    const QString typed = password_->text();
    // An empty field means no password at all, not a password of zero letters.
    options.password = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    if (options != share->options) model_.sharing().setShareOptions(options, board_);
}

// question_ is non-null exactly while the box is open, so a second press does not stack another
// question.
void SharePanel::askNewLink() {
    if (question_) return;
    question_ = new QMessageBox(QMessageBox::Warning, ShareWords::newLinkTitle(), ShareWords::newLinkQuestion(),
                                QMessageBox::NoButton, window());
    question_->setObjectName(QStringLiteral("newLinkQuestion"));
    question_->setTextFormat(Qt::PlainText);
    QPushButton* yes = question_->addButton(ShareWords::newLinkConfirm(), QMessageBox::AcceptRole);
    question_->addButton(ShareWords::cancel(), QMessageBox::RejectRole);
    question_->setDefaultButton(yes);
    // The box deletes itself after closing, so the handler below has to clear question_ or it
    // would point at a deleted object.
    question_->setAttribute(Qt::WA_DeleteOnClose);
    question_->setWindowModality(Qt::WindowModal);
    connect(question_, &QMessageBox::finished, this, [this, yes] {
        // Read before question_ is cleared. Closing the box by Escape or its frame counts as no,
        // since only the confirming button renews.
        const bool renew = question_ && question_->clickedButton() == yes;
        question_ = nullptr;
        if (!renew) return;
        // The new link is made first, so the send that follows is asked for with that link already
        // in place.
        model_.sharing().newShareLink(board_);
        model_.sharing().putOnline(board_, reach_.heights ? reach_.heights() : CardHeights());
    });
    // open() returns at once; the answer arrives through `finished`.
    question_->open();
}

}  // namespace wendle
