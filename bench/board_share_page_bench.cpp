// A client's page of a stored 5,000-card board, built and encoded, against the
// same board's JSON written by the same writer, in the same run (goal: at most
// 3 times that, and under 50 ms). The board is written by a store and read
// back, as the planning area holds it: notes, pictures, links, talent and
// video cards, a moodboard, a call sheet and a shared budget.
// Release build; prints the times and the ratio.
#include "Common/JsonKit.h"
#include "WendleCore/Share/SharePage.h"
#include "WendleCore/Store/Storage.h"

#include "BestTime.h"

#include <QDir>
#include <array>
#include <cstdio>

using namespace wendle;

namespace {

volatile std::size_t sink = 0;

Board bigBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour"), QStringLiteral("Port Authority"), LayoutKind::production,
            Date::fromReference(790000000));
    for (BoardSection& s : b.sections) {
        if (s.kind == SectionKind::moodboard)
            for (int i = 0; i < 24; ++i)
                s.items.emplace_back(QUuid::createUuid(), QStringLiteral("MOOD-%1.jpg").arg(i), 1 + i % 3 * 0.25,
                                     std::nullopt, i % 5 == 0);
        if (s.kind == SectionKind::logistics) {
            s.text[QStringLiteral("location")] = QStringLiteral("The old pier");
            s.text[QStringLiteral("talent")] = QStringLiteral("Ana · lead · Size 10");
        }
    }
    for (int i = 0; i < 5000; ++i) {
        const FreeKind kind = std::array{FreeKind::note, FreeKind::image, FreeKind::link, FreeKind::talent,
                                         FreeKind::video}[std::size_t(i % 5)];
        FreeCard c(QUuid::createUuid(), kind, (i % 70) * 260.0, 1200 + (i / 70) * 180.0);
        c.text = QStringLiteral("Note %1 with a few words on it").arg(i);
        c.title = QStringLiteral("Card %1").arg(i);
        c.detail = kind == FreeKind::link ? QStringLiteral("https://example.com/%1").arg(i)
                                          : QStringLiteral("Lead · M");
        if (kind == FreeKind::image)
            c.media = MediaItem(QUuid::createUuid(), QStringLiteral("CARD-%1.jpg").arg(i), 1.5, std::nullopt, false);
        if (kind == FreeKind::video) {
            HeroVideo v;
            v.path = QStringLiteral("/home/user/Movies/clip-%1.mov").arg(i);
            v.aspect = 16.0 / 9;
            c.video = v;
        }
        b.free.push_back(std::move(c));
    }
    return b;
}

}  // namespace

int main() {
    const std::shared_ptr<Storage> store = Storage::temporary();
    store->saveBoards({bigBoard()});
    const Board board = store->loadBoards().at(0);
    StudioSettings settings;
    settings.studioName = QStringLiteral("Studio Nord");
    const QString videos = store->videosFolder();

    const double plain = best(5, [&] { sink = sink + JsonKit::dump(board.toJson())->size(); });
    const double page = best(5, [&] {
        sink = sink + SharePage::encode(SharePage::build(board, settings, {}, videos))->size();
    });
    std::printf("client page of a stored 5,000-card board: built and encoded %.1f ms; board JSON %.1f ms; "
                "ratio %.2f (goal <= 3, and under 50 ms)\n",
                page * 1e3, plain * 1e3, page / plain);
    QDir(store->root()).removeRecursively();
    return 0;
}
