// Board search on a big board, against the plainest search of the same texts
// in the same run:
// - a two-letter query over a 5,000-card board beside 200 other boards (the
//   whole collection, hits and snippets included), against case-folded
//   QString::contains over every text the search reads (goal: at most 3 times
//   that, under 30 ms);
// - the same query again, answered from the search's memo.
// Release build; prints the times and the ratio.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/WendleModel.h"

#include "BestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace wendle;

namespace {

Board boardOf(int cards, int n) {
    Board b(QUuid::createUuid(), QStringLiteral("Board %1").arg(n), QStringLiteral("Client %1").arg(n),
            LayoutKind::production, Date::now());
    for (int i = 0; i < cards; ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::note, (i % 100) * 220.0, (i / 100) * 160.0);
        card.title = QStringLiteral("Idea %1").arg(i);
        card.text = QStringLiteral("Card %1: a note of a few words, as people write them on a board.").arg(i);
        card.detail = QStringLiteral("Café scene, take %1").arg(i % 7);
        b.free.push_back(std::move(card));
    }
    return b;
}

// Every text the search reads, in its order.
std::vector<QString> textsOf(const std::vector<Board>& boards) {
    std::vector<QString> out;
    for (const Board& b : boards) {
        out.push_back(b.title);
        out.push_back(b.client);
        for (const BoardSection& s : b.sections) {
            out.push_back(s.title);
            for (const auto& [key, text] : s.text) out.push_back(text);
        }
        for (const FreeCard& c : b.free) {
            out.push_back(c.title);
            out.push_back(c.text);
            out.push_back(c.detail);
        }
        for (const Shot& shot : b.shots()) {
            out.push_back(shot.summary);
            out.push_back(shot.talent);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/veskar wendle");
    QDir().mkdir(folder);
    std::vector<Board> boards{boardOf(5000, 0)};
    for (int n = 1; n <= 200; ++n) boards.push_back(boardOf(25, n));
    Storage(folder, dir.path()).saveBoards(boards);

    WendleModel::Setup setup;
    setup.clock = {[] { return Date::now(); }, [](double, std::function<void()>) {}};
    WendleModel model(std::make_shared<Storage>(folder, dir.path()), std::move(setup));
    const QUuid big = boards.front().id;
    const Board stored = *model.board(big);
    const std::vector<QString> texts = textsOf(boards);
    const QString query = QStringLiteral("wo");

    volatile std::size_t sink = 0;
    const double plain = best(20, [&] {
        std::size_t found = 0;
        for (const QString& t : texts) found += t.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        sink = sink + found;
    });
    std::size_t hits = 0;
    const double search = best(20, [&] {
        hits = model.search().findHits(query, stored).size();
        sink = sink + hits;
    });
    // What a new query costs the GUI thread: the walk itself runs on a worker.
    int asked = 0;
    const double start = best(20, [&] { model.search().search(query + QString::number(++asked), big); });
    model.search().search(query, big);
    while (model.search().finding()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double memo = best(20, [&] { sink = sink + model.search().search(query, big).size(); });
    std::printf("two-letter search over a 5,000-card board beside 200 boards (%zu hits, %zu texts): %.2f ms; "
                "case-folded QString::contains over the same texts %.2f ms; ratio %.2f (goal <= 3, under 30 ms); "
                "a new query on the GUI thread %.3f ms; again from the memo %.3f ms\n",
                hits, texts.size(), search * 1e3, plain * 1e3, search / plain, start * 1e3, memo * 1e3);
    return sink == 0 ? 1 : 0;
}
