/*
 * Builds the two handoff confirmation boxes and gives the presenter the functions that drive them.
 * The requests standing in the model's handoff decide everything: moveQuestion and
 * takeBackQuestion each read their own, return null when there is none, and otherwise hand their
 * words and a confirm action to one shared builder. Confirming goes back to the model, which drops
 * the request and starts the transfer. Cancel does nothing in the box itself, so the presenter
 * gets a separate function that clears the request.
 */
#include "WendleUI/Handoff/HandoffQuestions.h"

#include "VeskarUI/Kit/QuestionText.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Handoff/HandoffViewWords.h"

#include <QMessageBox>
#include <QPushButton>

namespace wendle::HandoffQuestions {

namespace {

// After the delete questions, before the problem alert.
constexpr int kHandoffOrder = 6;

// A board the model no longer holds gives a null handle and is passed on as no title, so the
// question reads "this board" instead of failing.
QString handoffNameOf(const WendleModel& model, const QUuid& board) {
    const auto b = model.boardHandle(board);
    return HandoffViewWords::boardName(b ? std::optional(QuestionText::quoted(b->title)) : std::nullopt);
}

QMessageBox* handoffQuestion(const QString& name, const QString& title, const QString& message, const QString& yes,
                             std::function<void()> confirmed, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(name);
    box->setIcon(QMessageBox::Question);
    // The board's title is shown as typed.
    box->setTextFormat(Qt::PlainText);
    QuestionText::set(*box, title, title);
    box->setInformativeText(message);
    QPushButton* go = box->addButton(yes, QMessageBox::AcceptRole);
    go->setObjectName(QStringLiteral("confirm"));
    QPushButton* cancel = box->addButton(HandoffViewWords::cancelButton(), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Return confirms here, unlike in the delete alert, where Cancel is the default.
    box->setDefaultButton(go);
    box->setEscapeButton(cancel);
    // Cancel's click arrives here too, so the button is compared before anything runs. With the
    // box as context, the connection ends when the box does.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [go, confirmed = std::move(confirmed)](QAbstractButton* b) {
        if (b == go) confirmed();
    });
    return box;
}

// No request gives an empty key, and a request for another board gives a different one.
QString handoffKey(const std::optional<QUuid>& id) { return id ? id->toString() : QString(); }

}  // namespace

QMessageBox* moveQuestion(WendleModel& model, QWidget* parent) {
    const std::optional<QUuid> asked = model.handoff().askSendAway();
    if (!asked) return nullptr;
    // The closure runs after this function has returned and clears the request before it needs the
    // id, so it carries its own copy. The model is held by reference and has to outlive the box.
    const QUuid id = *asked;
    return handoffQuestion(QStringLiteral("moveQuestion"), HandoffViewWords::moveTitle(handoffNameOf(model, id)),
                           HandoffViewWords::moveMessage(), HandoffViewWords::moveButton(),
                           [&model, id] {
                               model.handoff().setAskSendAway(std::nullopt);
                               model.handoff().sendToOtherMac(id);
                           },
                           parent);
}

QMessageBox* takeBackQuestion(WendleModel& model, QWidget* parent) {
    const std::optional<QUuid> asked = model.handoff().askTakeBack();
    if (!asked) return nullptr;
    const QUuid id = *asked;
    return handoffQuestion(QStringLiteral("takeBackQuestion"), HandoffViewWords::takeBackTitle(handoffNameOf(model, id)),
                           HandoffViewWords::takeBackMessage(), HandoffViewWords::takeBackButton(),
                           [&model, id] {
                               model.handoff().setAskTakeBack(std::nullopt);
                               model.handoff().takeBack(id);
                           },
                           parent);
}

void registerWith(SheetPresenter& presenter) {
    // Listens to every handoff change without looking at the field, so the callback also runs when
    // neither request has changed.
    const auto followHandoff = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.handoff(), &BoardHandoff::changed, context, asked);
    };
    // The name given here is also the object name of the box; keep the two the same.
    presenter.add({kHandoffOrder, QStringLiteral("moveQuestion"), [](WendleModel& m) { return bool(m.handoff().askSendAway()); },
                   [](WendleModel& m) { return handoffKey(m.handoff().askSendAway()); },
                   [](WendleModel& m, QWidget* parent) -> QDialog* { return moveQuestion(m, parent); },
                   [](WendleModel& m) { m.handoff().setAskSendAway(std::nullopt); }, followHandoff});
    presenter.add({kHandoffOrder, QStringLiteral("takeBackQuestion"),
                   [](WendleModel& m) { return bool(m.handoff().askTakeBack()); },
                   [](WendleModel& m) { return handoffKey(m.handoff().askTakeBack()); },
                   [](WendleModel& m, QWidget* parent) -> QDialog* { return takeBackQuestion(m, parent); },
                   [](WendleModel& m) { m.handoff().setAskTakeBack(std::nullopt); }, followHandoff});
}

}  // namespace wendle::HandoffQuestions
