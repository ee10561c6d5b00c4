// The planning model's change path on a big board, against one plain copy of
// that board's cards (every card copied into a vector) in the same run:
// - one keystroke-sized update (a card's text one character longer) with its
//   undo record (goal: under 2 ms and at most 3 times the copy; boards share
//   their unchanged cards, so it should cost far less than the copy);
// - the memory the undo history holds after 100 such updates, against the
//   memory of one plain copy.
// The store is a temporary folder; the save after each change waits on a clock
// that never fires, so only the change path is timed (the write itself runs on
// the save queue, off the GUI thread). Release build; prints
// the times, the memory and the ratios.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleModel.h"

#include "BestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace wendle;

namespace {

Board bigBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Big"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    for (int i = 0; i < 5000; ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::note, (i % 100) * 220.0, (i / 100) * 160.0);
        card.text = QStringLiteral("Card %1: a note of a few words, as people write them on a board.").arg(i);
        card.z = i;
        b.free.push_back(std::move(card));
    }
    return b;
}

// Small blocks and the large ones malloc maps on their own.
std::size_t heapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program's model, in a data folder of its own: a change waits for the
    // save delay, on a clock that never fires here.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString name = QStringLiteral("veskar wendle");
    const QString folder = dir.path() + u'/' + name;
    QDir().mkdir(folder);
    const Board stored = bigBoard();
    Storage(folder, dir.path()).saveBoards({stored});
    auto makeModel = [&] {
        WendleModel::Setup setup;
        setup.clock = {[] { return Date::now(); }, [](double, std::function<void()>) {}};
        return WendleModel::live(name, std::move(setup));
    };
    const QUuid id = stored.id;
    const QUuid cardId = stored.free[2500].id;
    auto keystroke = [&](WendleModel& model, int n) {
        model.clearLastRecord();
        model.updateCard(cardId, id, [&](FreeCard& c) { c.text += QChar(u'a' + n % 26); });
    };

    volatile std::size_t sink = 0;
    double copy = 0;
    double update = 0;
    {
        auto model = makeModel();
        copy = best(50, [&] {
            const std::vector<FreeCard> plain = model->boardHandle(id)->free.values();
            sink = sink + plain.size();
        });
        int n = 0;
        update = best(50, [&] { keystroke(*model, ++n); });
    }
    std::printf("one keystroke on a board of 5,000 cards, with its undo record: %.3f ms; one plain copy %.3f ms; "
                "ratio %.2f (goal <= 3, under 2 ms)\n",
                update * 1e3, copy * 1e3, update / copy);

    auto model = makeModel();
    const std::size_t before = heapInUse();
    auto one = std::make_unique<std::vector<FreeCard>>(model->boardHandle(id)->free.values());
    const std::size_t copyBytes = heapInUse() - before;
    one.reset();
    const std::size_t start = heapInUse();
    for (int i = 0; i < 100; ++i) keystroke(*model, i);
    const std::size_t history = heapInUse() - start;
    std::printf("undo history of 100 keystrokes: %.1f MB; one plain copy %.1f MB; ratio %.1f\n", history / 1e6,
                copyBytes / 1e6, static_cast<double>(history) / static_cast<double>(copyBytes));
    return sink == 0 ? 1 : 0;
}
