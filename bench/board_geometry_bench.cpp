// Board geometry on a board written by the store and read back:
// - sectionFrames of 200 sections (every kind, pictures in the picture
//   sections, some placed by hand), against Mosaic::grown alone on the picture
//   sections' aspects (it runs on every canvas change: goal under 0.5 ms);
// - tidying a board of 5,000 cards, against Tidy::rows alone on the same cards
//   (goal: at most 1.5 times);
// - one picture section of 6,000 pictures laid out, against six sections of
//   1,000 each; the rows grow with the pictures, so searching between the
//   neighbouring best splits is about 7 times, trying every split for every
//   row end about 36 (goal: at most 8 times).
// Release build; prints the times and the ratios.
#include "WendleCore/Layout/BoardTidy.h"
#include "WendleCore/Layout/Mosaic.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/Tidy.h"
#include "WendleCore/Store/Storage.h"

#include "BestTime.h"

#include <QDir>
#include <cstdio>
#include <random>

using namespace wendle;

namespace {

volatile double sink = 0;

Board storedBoard(const Board& board) {
    const auto store = Storage::temporary();
    store->saveBoards({board});
    Board back = store->loadBoards().at(0);
    QDir(store->root()).removeRecursively();
    return back;
}

Board sectionsBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Sections"), QStringLiteral("Client"), LayoutKind::production,
            Date::fromReference(790000000));
    b.sections.clear();
    b.setHeroVideos({HeroVideo{QStringLiteral("/v/a.mov"), QStringLiteral("a"), 10, 1.78, std::nullopt}});
    std::mt19937 random(3);
    std::uniform_real_distribution<double> aspect(0.5, 2);
    for (int i = 0; i < 200; ++i) {
        BoardSection s(QUuid::createUuid(), sectionKindNames[std::size_t(i) % sectionKindNames.size()].first,
                       QStringLiteral("Section %1").arg(i));
        if (isMosaic(s.kind))
            for (int p = 0; p < 12; ++p)
                s.items.emplace_back(QUuid::createUuid(), QStringLiteral("p.jpg"), aspect(random), std::nullopt, false);
        if (s.kind == SectionKind::budget) s.budget = Budget::starting();
        if (i % 3 == 0) {
            s.x = 200.0 * i;
            s.y = 300;
        }
        b.sections.push_back(std::move(s));
    }
    return storedBoard(b);
}

void framesBench() {
    const Board b = sectionsBoard();
    const double frames = best(200, [&] { sink = sink + static_cast<double>(sectionFrames(b.sections, b).size()); });
    std::vector<std::vector<double>> aspects;
    for (const BoardSection& s : b.sections) {
        if (!isMosaic(s.kind)) continue;
        aspects.emplace_back();
        for (const MediaItem& m : s.items) aspects.back().push_back(m.aspect);
    }
    const double mosaics = best(200, [&] {
        double h = 0;
        for (const auto& a : aspects) h += Mosaic::grown(a, 4, 560, 766, 4).height();
        sink = sink + h;
    });
    std::printf("sectionFrames of 200 sections: %.3f ms; Mosaic::grown of its picture sections alone %.3f ms; "
                "ratio %.2f (goal under 0.5 ms)\n",
                frames * 1e3, mosaics * 1e3, frames / mosaics);
}

void tidyBench() {
    Board b(QUuid::createUuid(), QStringLiteral("Cards"), QStringLiteral("Client"), LayoutKind::blank,
            Date::fromReference(790000000));
    b.sections.clear();
    std::mt19937 random(2);
    std::uniform_real_distribution<double> pos(0, 20000), width(40, 400);
    CardHeights heights;
    for (int i = 0; i < 5000; ++i) {
        b.free.emplace_back(QUuid::createUuid(), allFreeKinds[std::size_t(i) % 3], pos(random), pos(random), width(random));
        if (i % 2) heights.insert(b.free.back().id, width(random));
    }
    b = storedBoard(b);
    std::vector<Tidy::Card> cards;
    for (const FreeCard& c : b.free) cards.push_back({c.id, FreeLayout::frame(c, heights)});
    const double tidy = best(5, [&] {
        Board copy = b;
        tidyBoardChange(copy, heights);
        sink = sink + copy.free.back().x;
    });
    const double rows = best(5, [&] { sink = sink + static_cast<double>(Tidy::rows(cards, {160, 240}, 2100, 24, 28).size()); });
    std::printf("tidying a board of 5,000 cards: %.3f ms; Tidy::rows alone %.3f ms; ratio %.2f (goal <= 1.5)\n",
                tidy * 1e3, rows * 1e3, tidy / rows);
}

std::vector<QRectF> laidOut(const std::vector<double>& aspects) {
    return Mosaic::section(aspects, 3, Mosaic::grown(aspects, 3, 900, 600, 4), 4);
}

void hugeSectionBench() {
    std::vector<double> all;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> aspect(0.5, 2);
    for (int i = 0; i < 6000; ++i) all.push_back(aspect(random));
    std::vector<std::vector<double>> sixths;
    for (std::size_t i = 0; i < all.size(); i += 1000) sixths.emplace_back(all.begin() + long(i), all.begin() + long(i) + 1000);
    const double whole = best(3, [&] { sink = sink + laidOut(all).back().bottom(); });
    const double parts = best(3, [&] {
        for (const auto& part : sixths) sink = sink + laidOut(part).back().bottom();
    });
    std::printf("a section of 6,000 pictures: %.3f ms; six sections of 1,000 %.3f ms; ratio %.2f (goal <= 8)\n",
                whole * 1e3, parts * 1e3, whole / parts);
}

}  // namespace

int main() {
    framesBench();
    tidyBench();
    hugeSectionBench();
    return 0;
}
