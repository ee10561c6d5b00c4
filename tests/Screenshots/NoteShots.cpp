/*
 * Draws a board with two notes of the same rich text: at rest, with the first note open for
 * writing, and after keys have been typed into it. One model and one canvas serve the three
 * pictures, so the note opened for the second is still open for the third. The editor is looked up
 * through the canvas before each use and may be null, in which case the cursor or typing step is
 * skipped and the picture is still saved.
 */
#include "NoteShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/RichText/RichEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>

namespace {
namespace note_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

using Run = RichText::Run;
using Para = RichText::Para;
using Size = RichText::Para::Size;


// Takes colour and mark before u and s, while Run takes them last, so the order changes here. In
// "Permit sent" five empty arguments come before the true, which therefore lands in s. An option
// left out stays unset, which is not the same as false.
Run run(const QString& text, std::optional<bool> b = {}, std::optional<bool> i = {}, std::optional<QString> colour = {},
        std::optional<QString> mark = {}, std::optional<bool> u = {}, std::optional<bool> s = {}) {
    return Run(text, b, i, u, s, std::move(colour), std::move(mark));
}

RichText everyLook() {
    return RichText({
        Para(Size::title, true, {run("Harbour launch")}),
        Para(Size::heading, {}, {run("Call sheet, day one")}),
        Para({}, {}, {run("Meet at the "), run("quay", true), run(" at "), run("05:40", {}, {}, QString("rust")),
                      run(", "), run("coffee", {}, true), run(" on the van. "), run("Fog", {}, {}, {}, QString("yellow")),
                      run(" if we are lucky.")}),
        Para({}, {}, {run("\u2022 Long lens on the pier")}),
        Para({}, {}, {run("\u2022 "), run("Drone", {}, {}, QString("teal")), run(" after sunrise")}),
        Para({}, {}, {}),
        Para({}, {}, {run("1. Wide of the boats")}),
        Para({}, {}, {run("2. Hands on the ropes", {}, {}, {}, QString("green"))}),
        Para({}, {}, {run("\u2611 Permit sent", {}, {}, {}, {}, {}, true)}),
        Para({}, {}, {run("\u2610 Batteries charged", {}, {}, QString("plum"), {}, true)}),
        Para(Size::small, {}, {run("Wrap by 14:00, lunch at the harbour caf\u00E9.")}),
    });
}

}  // namespace note_shots
}  // namespace

void noteStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace note_shots;
    QTemporaryDir dir;
    Board board(QUuid::createUuid(), QStringLiteral("Notes"), QString(), LayoutKind::blank, Date::now());
    board.sections.clear();
    const RichText text = everyLook();
    // The notes start at 120 and 460 and are 300 wide, which leaves 40 between them. The second
    // also has a fill.
    for (int i = 0; i < 2; ++i) {
        FreeCard note(QUuid::createUuid(), FreeKind::note, 120 + i * 340, 120, 300, text.plain());
        note.rich = text;
        if (i == 1) note.fill = QStringLiteral("butter");
        board.free.push_back(note);
    }
    auto store = shotStore(dir);
    store->saveBoards({board});
    WendleModel model(store);
    model.setScreen(WendleModel::Screen::board(board.id));
    BoardCanvas canvas(model);
    canvas.resize(900, 620);
    canvas.show();
    canvas.showBoard(board.id);
    model.setZoom(1);
    model.setCamera({420, 320});
    settle();
    save(canvas, "note-display" + suffix);

    // The local board still has the ids that were saved, so they find the model's own notes.
    model.setSelection(board.free[0].id);
    model.setEditing(board.free[0].id);
    settle();
    if (RichEditor* editor = canvas.boardScene().notes().editor()) {
        QTextCursor cursor = editor->textCursor();
        // Counts one position for each paragraph break: 14 + 1 + 19 + 1 + 12 = 47, just past "Meet
        // at the ". Moving to the end of the word then selects "quay".
        cursor.setPosition(text.paras[0].plain().size() + 1 + text.paras[1].plain().size() + 1 + 12);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    settle();
    save(canvas, "note-writing" + suffix);

    // Quotes typed at the end of the note turn curly as they are typed.
    if (RichEditor* editor = canvas.boardScene().notes().editor()) {
        QTextCursor cursor = editor->textCursor();
        // Moving without KeepAnchor also drops the selection of "quay", which the first typed key
        // would otherwise replace.
        cursor.movePosition(QTextCursor::End);
        editor->setTextCursor(cursor);
        for (const QChar typed : QStringLiteral(" \"Wrap\" at six, Jo's call ('fog' or not)")) {
            // Qt's letter keys run from Key_A in order, so "W" gives Key_A + 22. The other
            // characters here are ASCII, whose codes match Qt's keys. The event's text keeps the
            // case.
            const int key = typed.isLetter() ? Qt::Key_A + (typed.toUpper().unicode() - u'A') : typed.unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(typed));
            // The scene delivers the event at once, so it can live on the stack, and one key is
            // handled before the next is sent.
            canvas.scene()->sendEvent(editor, &press);
        }
    }
    settle();
    save(canvas, "note-quotes" + suffix);
}
