// A check of the write-up sheet's text landing while the sheet is open, its
// note ~100 kB (a pasted number of 100,000 digits, another at each round, as
// after each burst of typing): from the check's release to the note shown and
// the sheet fitted to the screen, against the same note put in a bare
// QPlainTextEdit of the note's width, in the same run. Prints median and p95 of
// both and their ratio. Goal: the sheet's median at most 3x the bare edit's.
// Release build; offscreen.
#include "BestTime.h"
#include "FixedWriter.h"
#include "WendleCore/Store/Storage.h"
#include "WendleCore/Writing/HouseStyleChecks.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/WriteUp/WriteUpNote.h"
#include "WendleUI/WriteUp/WriteUpSheet.h"
#include "WendleUI/WriteUp/WriteUpWords.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace wendle;

namespace {

constexpr int kRounds = 20;
constexpr int kDigits = 100'000;
const QString kGoal = QStringLiteral("goal");
const QString kNotes = QStringLiteral("8am shoot");

bool until(const std::function<bool()>& done) {
    const QDeadlineTimer patience(60'000);
    while (!done()) {
        if (patience.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Board board(QUuid::createUuid(), QStringLiteral("Launch film"), QString(), LayoutKind::blank, Date::now());
    const QUuid brief = QUuid::createUuid();
    board.sections = {BoardSection(brief, SectionKind::brief, QStringLiteral("Brief"), {}, {{kGoal, kNotes}})};
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    store->saveBoards({board});
    WendleModel::Setup setup;
    setup.writer = std::make_shared<FixedWriter>(QStringLiteral("Call at 8am"));
    setup.writerSettings = dir.path() + QStringLiteral("/writer.ini");
    WendleModel model(store, std::move(setup));
    model.writeUps().startWriteUp(board.id, brief, kGoal);
    if (!until([&] { return model.writeUps().writeUp() && !model.writeUps().writeUp()->working; }) ||
        !model.writeUps().writeUp()->result) {
        std::printf("the writer never answered\n");
        return 1;
    }

    WriteUpSheet sheet(model, *model.writeUps().writeUp());
    // Each check waits here until the round lets it land.
    QSemaphore gate;
    sheet.setChecking([&gate](const QString&) { gate.acquire(); });
    sheet.show();
    WriteUpNote& note = *sheet.note();
    gate.release();
    if (!until([&] { return note.isVisible() && !note.text().isEmpty(); })) {
        std::printf("the first check never landed\n");
        return 1;
    }
    // A check started before the gate was set took no permit.
    while (gate.tryAcquire()) {
    }

    QPlainTextEdit bare;
    bare.setFrameShape(QFrame::NoFrame);
    bare.setReadOnly(true);
    bare.setFont(note.font());
    bare.show();

    std::vector<double> landed, plain;
    long long noteSize = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QString written = QStringLiteral("Reference ") + QString(kDigits, QChar(u'1' + round % 9));
        const QString expected = WriteUpWords::check(HouseStyle::unsupported(written, kNotes));
        noteSize = expected.size();
        sheet.editor()->setPlainText(written);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        gate.release();
        if (!until([&] { return note.text() == expected && sheet.height() == sheet.maximumHeight(); })) {
            std::printf("a check never landed\n");
            return 1;
        }
        QCoreApplication::processEvents();
        landed.push_back(double(t.nsecsElapsed()) / 1e6);

        bare.setFixedSize(note.size());
        QCoreApplication::processEvents();
        t.restart();
        bare.setPlainText(expected);
        bare.viewport()->repaint();
        QCoreApplication::processEvents();
        plain.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    const double sheetMedian = median(landed);
    const double bareMedian = median(plain);
    const double ratio = sheetMedian / std::max(bareMedian, 1e-3);
    std::printf("a note of %lld characters, %d check results\n", noteSize, kRounds);
    std::printf("bare QPlainTextEdit: median %.3f ms, p95 %.3f ms\n", bareMedian, p95(plain));
    std::printf("check landing on the sheet: median %.3f ms, p95 %.3f ms, %.1fx the bare edit (goal at most 3x): %s\n",
                sheetMedian, p95(landed), ratio, ratio <= 3 ? "met" : "NOT met");
    return 0;
}
