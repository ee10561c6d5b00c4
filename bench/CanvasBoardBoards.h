#pragma once
// The boards the board canvas benchmark shows: 5,000 notes, 5,000 cards of
// every kind, 500 link cards with their previews or as notes, the notes with a
// 300-line budget or a shots section of 300 framed shots, and six 1080p loops
// made by the ffmpeg program.
#include "WendleCore/Board/Board.h"
#include "WendleCore/Production/ShotList.h"

#include <QProcess>
#include <QString>
#include <QUuid>
#include <map>
#include <vector>

namespace CanvasBoardBench {

// The planning area's names, as the benchmark's parts use them throughout.
using namespace wendle;

inline constexpr int kCards = 5000;

inline Board bigBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Big board"), QString(), LayoutKind::production, Date::now());
    for (int i = 0; i < kCards; ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::note, 100 + (i % 100) * 240, 1200 + (i / 100) * 180, 200,
                      QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i));
        b.free.push_back(card);
    }
    return b;
}

// 5,000 cards cycling through every kind, written in as a user would.
inline Board mixedBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Mixed board"), QString(), LayoutKind::production, Date::now());
    Shot shot = Board::blankShot();
    shot.number = QStringLiteral("1");
    shot.summary = QStringLiteral("Hands pull the rope taut");
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay"), {}, {}, {shot}}};
    for (int i = 0; i < kCards; ++i) {
        const FreeKind kind = allFreeKinds[std::size_t(i) % allFreeKinds.size()];
        FreeCard card(QUuid::createUuid(), kind, 100 + (i % 100) * 240, 1200 + (i / 100) * 320, 200,
                      QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i),
                      QStringLiteral("Title %1").arg(i), QStringLiteral("Detail · Size 10"));
        if (kind == FreeKind::list) card.items = {ListItem{QStringLiteral("Tape"), true}, ListItem{QStringLiteral("Batteries"), false}};
        if (kind == FreeKind::swatch) card.text = QStringLiteral("#1A2B3C");
        if (kind == FreeKind::shot) card.shot = shot.id;
        b.free.push_back(card);
    }
    return b;
}

// 500 link cards with their previews kept (a picture, the page's title and
// description, the address fetched), or the same cards as plain notes.
inline Board linkBoard(bool links) {
    Board b(QUuid::createUuid(), QStringLiteral("Links board"), QString(), LayoutKind::production, Date::now());
    for (int i = 0; i < 500; ++i) {
        FreeCard card(QUuid::createUuid(), links ? FreeKind::link : FreeKind::note, 2600 + (i % 25) * 300,
                      2000 + (i / 25) * 380, 260,
                      QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i));
        if (links) {
            card.title = QStringLiteral("Location %1 on the north quay").arg(i);
            card.detail = QStringLiteral("https://www.harbour%1.example.com/quay").arg(i % 40);
            card.fetched = card.detail;
            card.media = MediaItem(QUuid::createUuid(), QStringLiteral("LINK%1.jpg").arg(i % 20), 1.6 + (i % 5) * 0.1,
                                   std::nullopt, false);
        }
        b.free.push_back(card);
    }
    return b;
}

// A board of the notes with a budget section of 300 cost lines, or without it.
inline Board budgetBoard(bool withBudget) {
    Board b = bigBoard();
    b.id = QUuid::createUuid();
    b.scenes.clear();
    b.sections.clear();
    // The board's cards below the sections, fewer than the big board's.
    b.free = SharedList<FreeCard>(b.free.begin(), b.free.begin() + 500);
    if (!withBudget) return b;
    BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    Budget budget = Budget::starting();
    budget.total = 250'000;
    budget.lines.clear();
    for (int i = 0; i < 300; ++i)
        budget.lines.emplace_back(QUuid::createUuid(),
                                  std::map<QString, QString>{{QStringLiteral("item"), QStringLiteral("Cost %1").arg(i)},
                                                             {QStringLiteral("group"), QStringLiteral("Group %1").arg(i % 7)}},
                                  100.0 + i, std::nullopt, std::nullopt);
    section.budget = budget;
    b.sections = {section};
    return b;
}

// The board of notes with, when asked, a shots section of 300 framed shots to the right of its cards.
inline Board shotsBoard(bool withSection) {
    Board b = bigBoard();
    if (!withSection) return b;
    BoardSection grid(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"));
    grid.x = 24400;
    grid.y = 1200;
    grid.width = 3000;
    grid.height = 21000;
    b.sections = {grid};
    std::vector<Shot> shots;
    for (int i = 0; i < 300; ++i) {
        Shot shot = Board::blankShot();
        shot.summary = QStringLiteral("Shot %1: hands pull the rope taut on the quay").arg(i);
        shot.frame = MediaItem(QUuid::createUuid(), QStringLiteral("frame-%1.jpg").arg(i), 4.0 / 3.0, std::nullopt, false);
        shots.push_back(shot);
    }
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay"), {}, {}, shots}};
    ShotList::renumber(b.scenes);
    return b;
}

// Six 1080p loops made by ffmpeg, as six video cards in view.
inline Board videoBenchBoard(const QString& folder) {
    Board b(QUuid::createUuid(), QStringLiteral("Video board"), QString(), LayoutKind::blank, Date::now());
    b.sections.clear();
    for (int i = 0; i < 6; ++i) {
        const QString path = folder + QStringLiteral("/loop%1.mp4").arg(i);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=s=1920x1080:r=30:d=4"), "-c:v", "libx264", "-preset", "ultrafast",
                      "-pix_fmt", "yuv420p", path});
        ffmpeg.waitForFinished(-1);
        HeroVideo video;
        video.path = path;
        video.name = QStringLiteral("loop%1.mp4").arg(i);
        video.duration = 4;
        video.aspect = 16.0 / 9;
        FreeCard card(QUuid::createUuid(), FreeKind::video, 100 + (i % 3) * 560, 200 + (i / 3) * 360, 520);
        card.video = video;
        b.free.push_back(card);
    }
    return b;
}

}  // namespace CanvasBoardBench
