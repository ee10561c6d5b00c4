/*
 * Turns the model's pending delete requests into warning boxes and carries out the deletion once
 * the user agrees. For each of the three kinds, the presenter is given a test for a pending
 * request, a key naming the thing asked about, a builder, a way to clear the request and a hook
 * telling it when to look again. A builder copies the ids of the board and the thing into its
 * Delete action, so the answer applies to what the question named, even if the screen or the
 * request has changed since.
 */
#include "WendleUI/Board/DeleteQuestions.h"

#include "VeskarUI/Kit/QuestionText.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/Board/BoardWords.h"

#include <QMessageBox>
#include <QPushButton>

namespace wendle::DeleteQuestions {

namespace {

// The questions come after the new-project sheet and before the problem alert.
constexpr int kOrder = 5;

// Builds the box without showing it; the caller gets it with `parent` as its owner. `erase` is
// kept in a connection that lives as long as the box, so whatever it captures by reference must
// live that long too.
QMessageBox* question(const QString& title, const QString& message, std::function<void()> erase, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("deleteQuestion"));
    box->setIcon(QMessageBox::Warning);
    // The title holds the section's name as the user wrote it: never read as markup.
    box->setTextFormat(Qt::PlainText);
    QuestionText::set(*box, title, title);
    box->setInformativeText(message);
    QPushButton* erasing = box->addButton(BoardWords::deleteButton(), QMessageBox::DestructiveRole);
    erasing->setObjectName(QStringLiteral("delete"));
    QPushButton* cancel = box->addButton(BoardWords::cancelButton(), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Return presses the default button, so a stray Return cancels and nothing is deleted.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // Before the box finishes, whose dismissal clears the question.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [erasing, erase = std::move(erase)](QAbstractButton* button) {
        // Cancel comes through here as well and must leave the work alone, so the clicked button
        // is compared with the Delete button itself.
        if (button == erasing) erase();
    });
    return box;
}

// Read while the box is being built and then captured by value. Reading it inside the Delete
// action instead could aim the deletion at another board.
QUuid openBoard(const WendleModel& model) { return model.screen().id; }

// Requests for two different things give different keys; no request gives an empty one.
QString idKey(const std::optional<QUuid>& id) { return id ? id->toString() : QString(); }

}  // namespace

// Returns null when no shot is asked about, so a caller must check before using the box.
QMessageBox* shotQuestion(WendleModel& model, QWidget* parent) {
    const std::optional<QUuid> asked = model.shots().askDeleteShot();
    if (!asked) return nullptr;
    const QUuid board = openBoard(model);
    const QUuid shot = *asked;
    return question(model.shots().deleteShotTitle(board), BoardWords::deleteShotMessage(),
                    [&model, board, shot] { model.shots().confirmDeleteShot(shot, board); }, parent);
}

QMessageBox* sectionQuestion(WendleModel& model, QWidget* parent) {
    const std::optional<QUuid> asked = model.sections().askDeleteSection();
    if (!asked) return nullptr;
    const QUuid board = openBoard(model);
    // When the board or the section can't be found, the title stays unset and the message empty,
    // and the box is still built from those.
    std::optional<QString> title;
    QString message;
    if (const auto b = model.boardHandle(board))
        for (const BoardSection& section : b->sections)
            if (section.id == *asked) {
                title = QuestionText::quoted(section.title);
                message = BoardSections::sectionDeleteMessage(section, *b);
                break;
            }
    const QUuid id = *asked;
    return question(BoardWords::deleteSectionTitle(title), message,
                    [&model, board, id] {
                        // The section goes first and its request is cleared afterwards. `id` is a
                        // copy, so clearing the request can't disturb it.
                        model.sections().removeSection(id, board);
                        model.sections().setAskDeleteSection(std::nullopt);
                    },
                    parent);
}

// A row has no id of its own here: its key and its section together pick it out, so both are
// copied from the request.
QMessageBox* rowQuestion(WendleModel& model, QWidget* parent) {
    const std::optional<ActiveBox> asked = model.sections().askDeleteRow();
    if (!asked) return nullptr;
    const QUuid board = openBoard(model);
    const ActiveBox row = *asked;
    return question(BoardWords::deleteRowTitle(row.key), BoardWords::deleteRowMessage(),
                    [&model, board, row] {
                        model.sections().removeRow(row.key, row.section, board);
                        model.sections().setAskDeleteRow(std::nullopt);
                    },
                    parent);
}

void registerWith(SheetPresenter& presenter) {
    using F = WendleModel::Field;
    // `asked` is needed by two connections: copied into the first, then moved into the second.
    // Swapping the two would leave the first with an emptied function.
    const auto followSections = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.sections(), &BoardSections::changed, context, asked);
        SheetPresenter::Row::onFields({F::screen})(m, context, std::move(asked));
    };
    const auto followShots = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.shots(), &BoardShots::changed, context, asked);
        SheetPresenter::Row::onFields({F::screen})(m, context, std::move(asked));
    };
    // Each question is about the open board: it is looked at again when it or the screen changes.
    presenter.add({kOrder, QStringLiteral("deleteShot"), [](WendleModel& m) { return bool(m.shots().askDeleteShot()); },
                   [](WendleModel& m) { return idKey(m.shots().askDeleteShot()); },
                   [](WendleModel& m, QWidget* parent) -> QDialog* { return shotQuestion(m, parent); },
                   [](WendleModel& m) { m.shots().setAskDeleteShot(std::nullopt); },
                   followShots});
    // All three questions are added with the same order value, so their order against each other
    // is not set by that number.
    presenter.add({kOrder, QStringLiteral("deleteSection"), [](WendleModel& m) { return bool(m.sections().askDeleteSection()); },
                   [](WendleModel& m) { return idKey(m.sections().askDeleteSection()); },
                   [](WendleModel& m, QWidget* parent) -> QDialog* { return sectionQuestion(m, parent); },
                   [](WendleModel& m) { m.sections().setAskDeleteSection(std::nullopt); },
                   followSections});
    presenter.add({kOrder, QStringLiteral("deleteRow"), [](WendleModel& m) { return bool(m.sections().askDeleteRow()); },
                   [](WendleModel& m) {
                       const auto& r = m.sections().askDeleteRow();
                       // The section's id is part of the key because two sections may hold rows
                       // with the same key; without it, moving from one to the other would look
                       // like the same question.
                       return r ? r->section.toString() + r->key : QString();
                   },
                   [](WendleModel& m, QWidget* parent) -> QDialog* { return rowQuestion(m, parent); },
                   [](WendleModel& m) { m.sections().setAskDeleteRow(std::nullopt); },
                   followSections});
}

}  // namespace wendle::DeleteQuestions
