// The planning model's change path on a big board, against one plain copy of
// that board's cards (every card copied into a vector) in the same run:
// - one keystroke-sized update (a card's text one character longer) with its
//   undo record (goal: under 2 ms and at most 3 times the copy; boards share
//   their unchanged cards, so it should cost far less than the copy);
// - the memory the undo history holds after 100 such updates, against the
//   memory of one plain copy;
// - a shot ticked (toggleDone) and a shot removed (removeShot, its shot cards
//   and their lines with it) on a board of 1,000 shots in 20 scenes and 2,000
//   cards, against one plain copy of that board (its scenes, cards and lines
//   copied) (goal: each under 2 ms and at most 3 times the copy).
// The store is a temporary folder; the save after each change waits on a clock
// that never fires, so only the change path is timed (the write itself runs on
// the save queue, off the GUI thread). Release build; prints
// the times, the memory and the ratios.
#include "WendleCore/Production/ShotList.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Cards/BoardCards.h"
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

// 1,000 shots in 20 scenes; 2,000 cards, every fourth a shot card, with a line
// from each shot card to the card after it.
Board shotBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Shots"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    b.scenes.clear();
    for (int s = 0; s < 20; ++s) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = QStringLiteral("Scene %1").arg(s + 1);
        for (int i = 0; i < 50; ++i) {
            Shot shot = Board::blankShot();
            shot.summary = QStringLiteral("Shot %1 of scene %2, a line of direction").arg(i).arg(s);
            scene.shots.push_back(std::move(shot));
        }
        b.scenes.push_back(std::move(scene));
    }
    ShotList::renumber(b.scenes);
    const std::vector<Shot> shots = b.shots();
    for (int i = 0; i < 2000; ++i) {
        FreeCard card(QUuid::createUuid(), i % 4 == 0 ? FreeKind::shot : FreeKind::note, (i % 50) * 220.0, (i / 50) * 160.0);
        if (i % 4 == 0) card.shot = shots[std::size_t(i / 4)].id;
        else card.text = QStringLiteral("Card %1").arg(i);
        card.z = i;
        b.free.push_back(std::move(card));
    }
    for (int i = 0; i + 1 < 2000; i += 4)
        b.lines.push_back(Line(QUuid::createUuid(), b.free[std::size_t(i)].id, b.free[std::size_t(i) + 1].id, 0, 0, 1, 1));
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
        model.cards().updateCard(cardId, id, [&](FreeCard& c) { c.text += QChar(u'a' + n % 26); });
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

    // The shot list's tick and removal.
    model.reset();
    WendleModel::waitForSaveQueue();
    const Board planned = shotBoard();
    Storage(folder, dir.path()).saveBoards({planned});
    double shotCopy = 0, tick = 0, removal = 0;
    {
        auto shots = makeModel();
        shots->setScreen(WendleModel::Screen::board(planned.id));
        shotCopy = best(50, [&] {
            const WendleModel::BoardHandle b = shots->boardHandle(planned.id);
            const std::vector<ShotScene> scenes = b->scenes;
            const std::vector<FreeCard> cards = b->free.values();
            const std::vector<Line> lines = b->lines.values();
            sink = sink + scenes.size() + cards.size() + lines.size();
        });
        const QUuid ticked = planned.scenes[10].shots[25].id;
        tick = best(50, [&] { shots->shots().toggleDone(ticked, planned.id); });
        std::size_t next = 0;
        const std::vector<Shot> all = planned.shots();
        removal = best(50, [&] { shots->shots().removeShot(all[next++ * 4].id, planned.id); });
    }
    std::printf("a shot ticked on a board of 1,000 shots and 2,000 cards: %.3f ms; a shot removed with its cards and "
                "lines: %.3f ms; one plain copy %.3f ms; ratios %.2f and %.2f (goal <= 3, under 2 ms)\n",
                tick * 1e3, removal * 1e3, shotCopy * 1e3, tick / shotCopy, removal / shotCopy);
    return sink == 0 ? 1 : 0;
}
