// Typing into a note of 20,000 characters written on the canvas: each
// keystroke's edit, its reading back into rich text and the model's update
// (with the canvas following it), against the bare document edit of the same
// keystroke in the same run. Prints median and p95 of both. Goal: median under
// 5 ms a keystroke. Release build; offscreen. The board is saved as the
// program saves it, half a second after a burst and off the GUI thread, so
// the keystrokes timed here (sent without the event loop running) hold no write.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/RichText/RichDocument.h"
#include "WendleUI/RichText/RichEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wendle;

namespace {

constexpr int kKeys = 200;

// 20,000 characters in paragraphs of every size, some words styled.
RichText longNote() {
    using Size = RichText::Para::Size;
    std::vector<RichText::Para> paras;
    int length = 0;
    for (int i = 0; length < 20'000; ++i) {
        const Size size = i % 12 == 0 ? Size::heading : i % 7 == 0 ? Size::small : Size::body;
        RichText::Para para(size == Size::body ? std::nullopt : std::optional(size), {}, {});
        para.runs.emplace_back(QStringLiteral("Shot %1: the quay at first light, ").arg(i), std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        para.runs.emplace_back(QStringLiteral("long lens"), true, std::nullopt, std::nullopt, std::nullopt,
                               QStringLiteral("teal"), std::nullopt);
        para.runs.emplace_back(QStringLiteral(", fog if we get it, two fishermen and a child."), std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        length += int(para.plain().size()) + 1;
        paras.push_back(std::move(para));
    }
    return RichText(std::move(paras));
}

struct Stats {
    double median = 0, p95 = 0;
};

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

QKeyEvent key(char c) { return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c))); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const RichText text = longNote();

    // The bare edit: the same document, the caret in its middle, one letter a keystroke.
    std::vector<double> bare;
    {
        QTextDocument document;
        RichDocument::write(document, text, RichInk::forAppearance(false));
        document.setTextWidth(300);
        QTextCursor cursor(&document);
        cursor.setPosition(document.characterCount() / 2);
        for (int i = 0; i < kKeys; ++i) {
            QElapsedTimer t;
            t.start();
            cursor.insertText(QString(QChar('a' + i % 26)));
            document.size();  // laid out, as the editor's is
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    // The note written on the canvas of the program's own model, in a data
    // folder of its own: its saves wait half a second and run on the save
    // queue, off the GUI thread, as they do while the user types.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString name = QStringLiteral("veskar wendle");
    QDir().mkpath(dir.path() + u'/' + name);
    Board board(QUuid::createUuid(), QStringLiteral("Notes"), QString(), LayoutKind::blank, Date::now());
    board.sections.clear();
    FreeCard note(QUuid::createUuid(), FreeKind::note, 100, 100, 324, text.plain());
    note.rich = text;
    board.free.push_back(note);
    Storage(dir.path() + u'/' + name, dir.path()).saveBoards({board});
    const std::unique_ptr<WendleModel> live = WendleModel::live(name);
    WendleModel& model = *live;
    model.setScreen(WendleModel::Screen::board(board.id));
    BoardCanvas canvas(model);
    canvas.resize(1280, 800);
    canvas.show();
    canvas.showBoard(board.id);
    model.setSelection(note.id);
    model.setEditing(note.id);
    RichEditor* editor = canvas.boardScene().notes().editor();
    if (!editor) {
        std::printf("no editor\n");
        return 1;
    }
    QTextCursor middle = editor->textCursor();
    middle.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(middle);
    std::vector<double> typed;
    for (int i = 0; i < kKeys; ++i) {
        QKeyEvent press = key(char('a' + i % 26));
        QElapsedTimer t;
        t.start();
        canvas.boardScene().sendEvent(editor, &press);
        typed.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const QString stored = model.board(board.id)->free.front().text;
    if (stored.size() != text.plain().size() + kKeys) {
        std::printf("the model did not follow the typing (%lld characters)\n", (long long)stored.size());
        return 1;
    }

    const Stats b = stats(bare);
    const Stats k = stats(typed);
    std::printf("note of %lld characters, %d keystrokes\n", (long long)text.plain().size(), kKeys);
    std::printf("bare document edit: median %.3f ms, p95 %.3f ms\n", b.median, b.p95);
    std::printf("keystroke with conversion and model update: median %.3f ms, p95 %.3f ms (goal median < 5 ms): %s\n",
                k.median, k.p95, k.median < 5 ? "met" : "NOT met");
    return 0;
}
