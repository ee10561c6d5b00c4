/*
 * Shows whether this computer holds the shared key and starts the dialogs that change it. The
 * handoff owns the key's state: the section reads it at the start and again whenever the handoff
 * reports a change, and sets the sentence and the buttons from it. The dialogs don't report back
 * here, so the row follows the handoff alone. Making a key and using one both pass through
 * askFirst, which puts a question in between when the key file is unreadable.
 */
#include "WendleUI/SettingsView/OtherComputerSection.h"

#include "Common/Tasks.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/SettingsView/ForgetKeyAlert.h"
#include "WendleUI/SettingsView/NewKeyDialog.h"
#include "WendleUI/SettingsView/OtherComputerWords.h"
#include "WendleUI/SettingsView/ReplaceKeyAlert.h"
#include "WendleUI/SettingsView/UseKeyDialog.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

OtherComputerSection::OtherComputerSection(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("otherComputer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(8);
    state_ = new PlanningLabel(QString(), planningFont(13), Planning::ink(), this);
    state_->setObjectName(QStringLiteral("otherComputerState"));
    state_->setWordWrap(true);
    column->addWidget(state_);

    auto* buttons = new QHBoxLayout;
    make_ = new QPushButton(OtherComputerWords::makeKey(), this);
    use_ = new QPushButton(OtherComputerWords::useKey(), this);
    forget_ = new QPushButton(OtherComputerWords::forgetKey(), this);
    for (QPushButton* b : {make_, use_, forget_}) {
        // Inside a dialog, a push button is otherwise auto-default and could take a Return meant
        // for something else.
        b->setAutoDefault(false);
        ReturnPress::on(b);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(make_, &QPushButton::clicked, this, [this] { askFirst([this] { makeKey(); }); });
    connect(use_, &QPushButton::clicked, this,
            [this] { askFirst([this] { (new UseKeyDialog(model_, window()))->open(); }); });
    connect(forget_, &QPushButton::clicked, this, [this] { (new ForgetKeyAlert(model_, window()))->open(); });
    connect(&model_.handoff(), &BoardHandoff::changed, this, [this](BoardHandoff::Field field) {
        if (field == BoardHandoff::Field::keyState) showState();
    });
    // The signal tells of later changes only, so the state at the start is shown by hand.
    showState();
}

QString OtherComputerSection::stateText() const { return state_->text(); }

void OtherComputerSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.handoff().lookAtKey();
}

namespace {

QString stateWords(BoardHandoff::KeyState state) {
    switch (state) {
    case BoardHandoff::KeyState::unknown: return QString();
    case BoardHandoff::KeyState::none: return OtherComputerWords::notSetUp();
    case BoardHandoff::KeyState::kept: return OtherComputerWords::setUp();
    case BoardHandoff::KeyState::unreadable: return OtherComputerWords::keyUnreadable();
    }
    // Reached just for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new state lacks its sentence.
    return QString();
}

}  // namespace

void OtherComputerSection::showState() {
    const BoardHandoff::KeyState state = model_.handoff().keyState();
    // While the state is unknown, all three buttons stay hidden, so none is offered and then
    // withdrawn. An unreadable key counts as known but not kept: making and using are offered,
    // forgetting is not.
    const bool known = state != BoardHandoff::KeyState::unknown;
    const bool kept = state == BoardHandoff::KeyState::kept;
    state_->setText(stateWords(state));
    make_->setVisible(known && !kept);
    use_->setVisible(known && !kept);
    forget_->setVisible(kept);
}

void OtherComputerSection::askFirst(const std::function<void()>& replace) {
    // A key file that cannot be read may hold the only copy of the key.
    if (model_.handoff().keyState() != BoardHandoff::KeyState::unreadable) return replace();
    // The question belongs to the window, not to this section, and may outlast it. The replace
    // function captures the section's plain pointer, so it must not run once the section is gone.
    const QPointer<OtherComputerSection> self(this);
    (new ReplaceKeyAlert(window(), [self, replace] {
        if (self) replace();
    }))->open();
}

void OtherComputerSection::makeKey() {
    // Off until the answer comes, so a second click can't start another key meanwhile.
    make_->setEnabled(false);
    Tasks::whenFinished<std::optional<QString>>(this, model_.handoff().makeKey(),
                                                [this](const QFuture<std::optional<QString>>& made) {
                                                    make_->setEnabled(true);
                                                    // The count is tested first, because a future that
                                                    // was cancelled may hold no result to read. An empty
                                                    // result means there is no key to show; the button
                                                    // is already on again by then, so the user can
                                                    // retry.
                                                    if (made.resultCount() == 0 || !made.result()) return;
                                                    (new NewKeyDialog(*made.result(), window()))->open();
                                                });
}

}  // namespace wendle
