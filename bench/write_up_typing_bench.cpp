// Typing into the write-up sheet of a box whose notes run to 2 MB (Windows
// lines, emoji, a number on every line): each keystroke with the check of the
// text against the numbers the notes gave, against the old path's check of the
// same text against the whole notes (read again at each keystroke) in the same
// run. Prints median and p95 of both. Goal: a keystroke's median under 5 ms,
// whatever the notes' length. Release build; offscreen.
#include "FixedWriter.h"
#include "WendleCore/Store/Storage.h"
#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/WriteUp/WriteUpSheet.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wendle;

namespace {

constexpr int kKeys = 100;
const QString kGoal = QStringLiteral("goal");

QString longNotes() {
    QString notes;
    for (int day = 1; notes.size() < 1'000'000; ++day)
        notes += QStringLiteral("Day %1 \U0001F3AC call at 7:45am \U0001F469\u200D\U0001F373\r\nwrap by %2pm\r\n")
                     .arg(day)
                     .arg(day % 5 + 4);
    return notes;  // 1 M UTF-16 units: 2 MB
}

struct Stats {
    double median = 0, p95 = 0;
};

Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString notes = longNotes();
    Board board(QUuid::createUuid(), QStringLiteral("Launch film"), QString(), LayoutKind::blank, Date::now());
    const QUuid brief = QUuid::createUuid();
    board.sections = {BoardSection(brief, SectionKind::brief, QStringLiteral("Brief"), {}, {{kGoal, notes}})};
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    store->saveBoards({board});
    WendleModel::Setup setup;
    setup.writer = std::make_shared<FixedWriter>(
        QStringLiteral("Call at 7:45am\r\nwith the \U0001F469\u200D\U0001F373 bakers \U0001F44D\r\nfor 12 days"));
    setup.writerSettings = dir.path() + QStringLiteral("/writer.ini");
    WendleModel model(store, std::move(setup));
    model.writeUps().startWriteUp(board.id, brief, kGoal);
    const QDeadlineTimer patience(30'000);
    while ((!model.writeUps().writeUp() || model.writeUps().writeUp()->working) && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!model.writeUps().writeUp() || !model.writeUps().writeUp()->result) {
        std::printf("the writer never answered\n");
        return 1;
    }
    const QString jobNotes = model.writeUps().writeUp()->notes;

    WriteUpSheet sheet(model, *model.writeUps().writeUp());
    sheet.show();
    QTextEdit& editor = *sheet.editor();
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    std::vector<double> typed, old;
    for (int i = 0; i < kKeys; ++i) {
        const QChar c = i % 3 == 0 ? QChar('0' + i % 10) : QChar('a' + i % 26);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(&editor, &press);
        typed.push_back(double(t.nsecsElapsed()) / 1e6);
        // What the old path did at the same keystroke: the text read back and
        // checked against the whole notes.
        t.restart();
        const QStringList missing = HouseStyle::unsupported(editor.toPlainText(), jobNotes);
        old.push_back(double(t.nsecsElapsed()) / 1e6);
        if (missing != HouseStyle::unsupported(sheet.edited(), HouseStyle::numbers(jobNotes))) {
            std::printf("the sheet's check differs from the old one\n");
            return 1;
        }
    }

    const Stats k = stats(typed);
    const Stats o = stats(old);
    std::printf("notes of %lld characters, %d keystrokes\n", (long long)jobNotes.size(), kKeys);
    std::printf("old path's check alone: median %.3f ms, p95 %.3f ms\n", o.median, o.p95);
    std::printf("keystroke with the check: median %.3f ms, p95 %.3f ms (goal median < 5 ms): %s\n", k.median, k.p95,
                k.median < 5 ? "met" : "NOT met");
    return 0;
}
