// What the board clipboard takes from outside: text, web links and pictures
// from other programs, a picture on a real full disk, and hostile clips.
#include "ClipboardTest.h"

#include "Support/HostileJson.h"
#include "Support/LogCatcher.h"
#include "Support/TestVolumes.h"

#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleWords.h"

#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

using namespace wendle;
using namespace WendleHarness;
using Command = BoardClipboard::Command;

// Text from other programs: a note, or a link card for an http(s) address.
TEST_F(ClipboardTest, TextAndWebLinksFromOtherPrograms) {
    start(board(1));
    struct Case {
        QString text;
        FreeKind kind;
        QString title, body;
    };
    const std::vector<Case> cases{
        {"  word \n", FreeKind::note, "", "word"},
        {"https://www.example.com/a?b=1", FreeKind::link, "example.com", "https://www.example.com/a?b=1"},
        {"http://films.example.org", FreeKind::link, "films.example.org", "http://films.example.org"},
        {"www.example.com", FreeKind::note, "", "www.example.com"},
        {"https://example.com/a b", FreeKind::note, "", "https://example.com/a b"},
        {"ftp://example.com/file", FreeKind::note, "", "ftp://example.com/file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        pasteboard->clear();
        pasteboard->plain = c.text;
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        const FreeCard card = one().free.back();
        EXPECT_EQ(card.kind, c.kind);
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(c.kind == FreeKind::link ? card.detail : card.text, c.body);
        EXPECT_EQ(card.x, 1000 - defaultWidth(c.kind) / 2);
    }
    pasteboard->clear();
    EXPECT_FALSE(model->clipboard().command(Command::paste, pasteboard));
}

// A picture from another program becomes an image card above the camera; with
// a web link as its text too; with ordinary text the text wins.
TEST_F(ClipboardTest, PicturesFromOtherPrograms) {
    start(board(1));
    pasteboard->picture = pngBytes(300, 200);
    pasteboard->plain = "https://www.example.com/picture";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return !one().free.empty(); }));
    const FreeCard card = one().free.back();
    EXPECT_EQ(card.kind, FreeKind::image);
    EXPECT_EQ(card.x, 1000 - 150);
    EXPECT_EQ(card.y, 800 - 120);
    ASSERT_TRUE(card.media);
    EXPECT_TRUE(openStore()->mediaData(card.media->file));

    pasteboard->plain = "a caption";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().kind, FreeKind::note);
}

// A picture pasted just before quitting, stored but not yet on the board:
// quitting puts its card on the board, saved, and keeps its file.
TEST_F(ClipboardTest, APicturePastedAsTheProgramQuitsIsKept) {
    start(board(1));
    pasteboard->picture = pngBytes(300, 200);
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    PictureReading::pool().waitForDone();  // stored; the board not changed yet
    ASSERT_TRUE(one().free.empty());

    model->appWillTerminate();
    ASSERT_EQ(one().free.size(), 1u);
    ASSERT_TRUE(one().free.back().media);
    EXPECT_TRUE(openStore()->mediaData(one().free.back().media->file));
    const std::vector<Board> saved = storedBoards();
    const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& b) { return b.id == id(1); });
    ASSERT_NE(first, saved.end());
    EXPECT_EQ(first->free, one().free);
}

namespace {

// Another program's clip of one picture card on board 1, its picture to be
// checked by the media reader when pasted.
void putOthersPictureClip(FakePasteboard& pasteboard) {
    FreeCard picture(id(610), FreeKind::image, 100, 100);
    picture.media = MediaItem(id(500), "picture.png", 1.5, std::nullopt, false);
    CardClip clip;
    clip.board = id(1);
    clip.cards = {picture};
    clip.media = {{"picture.png", pngBytes(30, 20)}};
    pasteboard.clear();
    pasteboard.clipBytes = *clip.encode();
}

}  // namespace

// Another program's clip still being checked as the program quits: quitting
// waits for the check, places the paste, writes its picture and saves it.
TEST_F(ClipboardTest, AClipStillBeingCheckedAsTheProgramQuitsIsPlacedAndSaved) {
    start(board(1));
    putOthersPictureClip(*pasteboard);
    QSemaphore release, quitting;
    std::atomic<bool> checking = false;
    model->clipboard().setWorkHold([&] {
        checking = true;
        release.acquire();
    });
    // A failure half-way leaves no check of the pool waiting on this test.
    const auto letGo = qScopeGuard([&] {
        model->clipboard().setWorkHold({});
        release.release(1000);
    });
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return checking.load(); }));
    EXPECT_TRUE(one().free.empty());

    std::thread releaser([&] {
        quitting.acquire();
        release.release();
    });
    quitting.release();
    model->appWillTerminate();
    releaser.join();
    model->clipboard().setWorkHold({});
    ASSERT_EQ(one().free.size(), 1u);
    const FreeCard pasted = one().free[0];
    EXPECT_EQ(pasted.x, 130);
    ASSERT_TRUE(pasted.media);
    EXPECT_TRUE(openStore()->mediaData(pasted.media->file)) << "its picture was not written";
    const std::vector<Board> saved = storedBoards();
    const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& b) { return b.id == id(1); });
    ASSERT_NE(first, saved.end());
    EXPECT_EQ(first->free, one().free);
}

// Two pastes of the same clip checked on the picture pool, the first held
// while the second's check ends: the second waits for the first, then they
// land in the order they were asked for, each at the step of the series it
// was asked at (the first 30 from the clip, the second 60), and the second's
// card is the pick, undone first.
TEST_F(ClipboardTest, PastesWaitingForTheirChecksLandInTheOrderAsked) {
    start(board(1));
    putOthersPictureClip(*pasteboard);
    QSemaphore first;
    std::atomic<int> checks = 0;
    model->clipboard().setWorkHold([&] {
        if (++checks == 1) first.acquire();
    });
    const auto letGo = qScopeGuard([&] {  // should the test end half-way
        model->clipboard().setWorkHold({});
        first.release(1000);
    });
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return checks == 1; }));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    // The second's check over, only the held first is left on the pool; what
    // the second's end posted to this thread has come through.
    ASSERT_TRUE(waitFor([&] { return checks == 2 && PictureReading::pool().activeThreadCount() == 1; }));
    for (int round = 0; round < 2; ++round) {
        bool through = false;
        QMetaObject::invokeMethod(model.get(), [&through] { through = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitFor([&] { return through; }));
    }
    EXPECT_TRUE(one().free.empty()) << "the second paste landed before the first";
    first.release();
    ASSERT_TRUE(waitFor([&] { return one().free.size() == 2; }));
    model->clipboard().setWorkHold({});
    EXPECT_EQ(one().free[0].x, 130) << "the first paste";
    EXPECT_EQ(one().free[0].y, 130);
    EXPECT_EQ(one().free[1].x, 160) << "the second paste";
    EXPECT_EQ(one().free[1].y, 160);
    EXPECT_EQ(model->selection(), one().free[1].id);
    EXPECT_EQ(model->clipboard().pasteState().times, 2);
    model->undo();
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free[0].x, 130) << "the undo took the first paste";
}

// On a real full disk a pasted picture, and one added to the board's pictures,
// say that the disk is full, not that they are no photos; no card is made.
TEST_F(ClipboardTest, APictureOnAFullDiskSaysTheDiskIsFull) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    makeModelOn(volume.mountPoint());
    model->setScreen(WendleModel::Screen::board(id(1)));
    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillUp(filler);
    const QString full = "Couldn't save: No space left on device.";
    pasteboard->picture = pngBytes(300, 200);
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_EQ(model->problem(), full);
    model->setProblem(std::nullopt);
    const WendleModel::Task added = model->pictures().addPhotos({}, {pngBytes(300, 200)}, id(1), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return added.isFinished() && model->problem().has_value(); }));
    EXPECT_EQ(model->problem(), full);
    EXPECT_TRUE(model->board(id(1))->free.empty());
    filler.close();
    model.reset();
    store.reset();
}

// Clips are outside input: a damaged clip is no clip, media names reach only
// the store, pasted board links and videos of files that are no movie here
// are dropped.
TEST_F(ClipboardTest, HostileClipsReadNothingOutsideTheStore) {
    start(board(1));
    CardClip sample;
    sample.board = id(1);
    FreeCard picture(id(610), FreeKind::image, 0, 0);
    picture.media = MediaItem(id(500), "../../../../etc/hostname", 1.5, std::nullopt, false);
    sample.cards = {note(1, "A", "B"), picture};
    sample.lines = {Line(id(700), id(601), id(610), 0, 0, 5, 5)};
    sample.media = {{"../../../../etc/hostname", QByteArray("carried")}, {"unused.jpg", QByteArray("x")}};
    const auto json = JsonKit::parse(sample.encode()->toStdString());
    ASSERT_TRUE(json);
    std::size_t read = 0;
    for (const HostileJson::Case& c : HostileJson::cases(*json))
        if (const auto clip = CardClip::decode(QByteArray::fromStdString(c.text))) {
            ++read;
            EXPECT_FALSE(clip->media.count("unused.jpg")) << c.describe();
        }
    EXPECT_GT(read, 0u);

    // Placed: the carried bytes are no picture, so only the note lands.
    pasteboard->clipBytes = *sample.encode();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return !one().free.empty(); }));
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free.back().title, "A");
    EXPECT_FALSE(one().free.back().media);

    // Without carried bytes a name outside the store finds nothing: no card.
    sample.media.clear();
    sample.cards = {picture};
    sample.lines.clear();
    pasteboard->clear();
    pasteboard->clipBytes = *sample.encode();
    const std::size_t before = one().free.size();
    EXPECT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.size(), before);

    FreeCard opener(id(620), FreeKind::board, 0, 0);
    opener.link = id(2);
    FreeCard video(id(621), FreeKind::video, 0, 0);
    video.video = HeroVideo{"/etc/passwd", "v", 1, 1, QString("/etc/shadow")};
    sample.cards = {opener, video};
    pasteboard->clear();
    pasteboard->clipBytes = *sample.encode();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return one().free.size() == before + 2; })) << "the videos' files looked at on the pool";
    const Board after = one();
    EXPECT_FALSE(after.free[after.free.size() - 2].link);
    EXPECT_FALSE(after.free.back().video);

    pasteboard->clear();
    pasteboard->clipBytes = QByteArray(CardClip::kLargest + 1, ' ');
    pasteboard->plain = "fallback";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().text, "fallback");
}

// A clip over 8 MB is read on the picture pool. One that cannot be read is
// refused there as a smaller one is at once: it takes no step of the paste
// series, and what else the clipboard holds is pasted instead.
TEST_F(ClipboardTest, ABigClipThatCannotBeReadTakesNoStepOfTheSeries) {
    start(board(1));
    pasteboard->clear();
    pasteboard->clipBytes = "{\"cards\":[" + QByteArray(BoardClipboard::kBigClip, ' ');
    for (int paste = 0; paste < 2; ++paste) {
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        model->clipboard().finishPastes();
        EXPECT_EQ(model->clipboard().pasteState().times, 0) << "paste " << paste;
    }
    EXPECT_TRUE(one().free.empty());
    pasteboard->plain = "fallback";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    model->clipboard().finishPastes();
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free.back().text, "fallback");
    EXPECT_EQ(model->clipboard().pasteState().times, 0);
}

// What a paste puts into the board itself is bounded: a clip whose cards'
// texts alone are past the limit is refused whole, with its own plain text
// beside it not pasted instead, and so is plain text past it; the paste
// series does not move on. A clip as large but for its pictures' bytes still
// lands, as does a clip of ordinary notes.
TEST_F(ClipboardTest, ATooLargeClipOfTextsIsRefusedAndAnOrdinaryOneLands) {
    start(board(1));
    const QString huge(CardClip::kLargestThings / 3 + 1, u'w');
    CardClip texts;
    texts.board = id(1);
    texts.cards = {note(1, "", huge), note(2, "", huge, 400), note(3, huge, "", 700)};
    const QByteArray textBytes = *texts.encode();
    ASSERT_GT(textBytes.size(), BoardClipboard::kBigClip) << "read on the picture pool";
    const QString refused = WendleWords::tooMuchToPaste();
    struct Case {
        const char* what;
        std::optional<QByteArray> clip;
        std::optional<QString> plain;
    };
    const std::vector<Case> cases{
        {"huge texts in a clip", textBytes, *texts.text()},
        {"huge plain text", std::nullopt, QString(CardClip::kLargestThings + 1, u'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setProblem(std::nullopt);
        pasteboard->clear();
        pasteboard->clipBytes = c.clip;
        pasteboard->plain = c.plain;
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        model->clipboard().finishPastes();
        ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
        EXPECT_EQ(model->problem(), refused);
        EXPECT_TRUE(one().free.empty());
        EXPECT_EQ(model->clipboard().pasteState().times, 0);
    }

    // As large, but the bulk is a document's bytes (stored apart, not in the board).
    FreeCard document(id(640), FreeKind::file, 100, 400);
    document.title = "treatment.pdf";
    document.media = MediaItem(id(641), "4A5F0E2C-treatment.pdf", 1, std::nullopt, false);
    CardClip pictured;
    pictured.board = id(2);
    pictured.cards = {note(4, "Shot", "wide"), document};
    pictured.media[document.media->file] = "%PDF-1.4\n" + QByteArray(CardClip::kLargestThings, 'x');
    CardClip ordinary;
    ordinary.board = id(2);
    ordinary.cards = {note(5, "Opening", QString(2000, u'o')), note(6, "Close", "fade out", 400)};
    std::size_t landed = 0;
    for (const CardClip* clip : {&pictured, &ordinary}) {
        model->setProblem(std::nullopt);
        pasteboard->clear();
        pasteboard->clipBytes = *clip->encode();
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        model->clipboard().finishPastes();
        landed += 2;
        ASSERT_TRUE(waitFor([&] { return one().free.size() == landed; })) << landed;
        EXPECT_NE(model->problem(), refused);
    }
    EXPECT_EQ(one().free.back().text, "fade out");
}

// Another program's clip on the real clipboard: a picture it carries is
// decoded by the media reader and stored as the JPEG the reader gives; bytes
// that are no picture leave their card off the board, which is said; bytes
// that are the store's own file of that name (a clip of ours pasted after a
// restart) are stored as they are.
TEST_F(ClipboardTest, PicturesInAnotherProgramsClipAreReadByTheMediaReader) {
    start(board(1));
    const QByteArray ownBytes = pngBytes(40, 30);
    const MediaItem ours = stored(ownBytes);
    FreeCard picture(id(610), FreeKind::image, 100, 100), unreadable(id(611), FreeKind::image, 400, 100),
        kept(id(612), FreeKind::image, 700, 100);
    picture.media = MediaItem(id(500), "picture.png", 1.5, std::nullopt, true);
    unreadable.media = MediaItem(id(501), "unreadable.jpg", 1, std::nullopt, false);
    kept.media = ours;
    // Documents are kept as dropped ones are: only of a document's kind.
    FreeCard document(id(613), FreeKind::file, 100, 400), launcher(id(614), FreeKind::file, 400, 400);
    document.media = MediaItem(id(502), "brief.pdf", 1, std::nullopt, false);
    launcher.media = MediaItem(id(503), "open.desktop", 1, std::nullopt, false);
    const QByteArray pdf("%PDF-1.4 a brief");
    CardClip clip;
    clip.board = id(2);
    clip.cards = {note(1, "A", ""), picture, unreadable, kept, document, launcher};
    clip.media = {{"picture.png", pngBytes(300, 200)}, {"unreadable.jpg", QByteArray("not a picture")}, {ours.file, ownBytes},
                  {"brief.pdf", pdf}, {"open.desktop", QByteArray("[Desktop Entry]\nExec=sh")}};
    auto* data = new QMimeData;
    data->setData(Pasteboard::kClipType, *clip.encode());
    QGuiApplication::clipboard()->setMimeData(data);
    const auto system = std::make_shared<SystemPasteboard>(QGuiApplication::clipboard());

    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
    EXPECT_EQ(model->problem(), WendleWords::photosUnreadable());
    const Board after = one();
    // The launcher's card is left out, as the unreadable picture's is.
    ASSERT_EQ(after.free.size(), 4u);
    EXPECT_EQ(after.free[0].title, "A");
    ASSERT_TRUE(after.free[3].media);
    EXPECT_EQ(written(after.free[3].media->file), pdf);
    const FreeCard &read = after.free[1], &same = after.free[2];
    ASSERT_TRUE(read.media && same.media);
    EXPECT_TRUE(read.media->file.endsWith(".jpg"));
    EXPECT_FALSE(read.media->isLoop);
    const std::optional<QByteArray> jpeg = written(read.media->file);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8")) << "a JPEG the reader wrote";
    EXPECT_EQ(QImage::fromData(*jpeg).size(), QSize(300, 200));
    EXPECT_NE(same.media->file, ours.file);
    EXPECT_EQ(written(same.media->file), ownBytes);
}

// A clip spread wider than numbers reach cannot be centred on the view:
// nothing of it lands (a number that is not finite would leave the board
// unsaveable), and the board still saves.
TEST_F(ClipboardTest, AClipTooWideToCentreLandsNothing) {
    start(board(1));
    for (const bool withLine : {false, true}) {
        SCOPED_TRACE(withLine ? "cards and a line" : "cards");
        CardClip wide;
        wide.board = id(2);
        wide.cards = {note(1, "West", "", -1.7e308, 100), note(2, "East", "", 1.7e308, 100)};
        if (withLine) wide.lines = {Line(id(700), std::nullopt, std::nullopt, 0, 0, 50, 50)};
        pasteboard->clear();
        pasteboard->clipBytes = *wide.encode();
        model->clipboard().command(Command::paste, pasteboard);
        EXPECT_TRUE(one().free.empty());
        EXPECT_TRUE(one().lines.empty());
        EXPECT_TRUE(JsonKit::dump(one().toJson()).ok());
    }
    model->saveAndWait();
    EXPECT_FALSE(model->saveFailed());
}

// Another program's clip may name any parent: a card lands on the board or in
// a column of the clip standing on the board, never drawn nowhere inside a
// note, itself or a column inside a column.
TEST_F(ClipboardTest, APastedCardSitsOnTheBoardOrInAColumnOfTheClip) {
    start(board(1));
    FreeCard inNote = note(1, "in a note", ""), host = note(2, "a note", ""), inItself = note(3, "in itself", "");
    FreeCard column(id(610), FreeKind::column, 300, 100), inner(id(611), FreeKind::column, 0, 0);
    FreeCard inColumn = note(4, "in the column", "", 10, 10), inInner = note(5, "in the inner column", "");
    inNote.parent = host.id;
    inItself.parent = inItself.id;
    inner.parent = column.id;
    inColumn.parent = column.id;
    inInner.parent = inner.id;
    CardClip clip;
    clip.board = id(2);
    clip.cards = {inNote, host, inItself, column, inner, inColumn, inInner};
    pasteboard->clipBytes = *clip.encode();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const Board after = one();
    ASSERT_EQ(after.free.size(), 7u);
    std::map<QString, std::optional<QUuid>> parents;
    for (const FreeCard& c : after.free) parents[c.title] = c.parent;
    const FreeCard& pastedColumn = after.free[3];
    EXPECT_FALSE(pastedColumn.parent);
    EXPECT_EQ(parents["in the column"], pastedColumn.id);
    for (const char* title : {"in a note", "in itself"}) EXPECT_FALSE(parents[title]) << title;
    // The column inside a column stands on the board, with its card.
    EXPECT_FALSE(after.free[4].parent);
    EXPECT_EQ(parents["in the inner column"], after.free[4].id);
}

// Another program's clip may give any card the id of a shot already on the
// board: the pasted card stands for no shot, so deleting it takes neither
// that shot nor the card showing it.
TEST_F(ClipboardTest, AnotherProgramsCardNeverStandsForAShotOfTheBoard) {
    Board b = board(1);
    Shot s = Board::blankShot();
    s.id = id(900);
    s.summary = "Wide of the harbour";
    b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {s}}};
    FreeCard shotCard(id(611), FreeKind::shot, 1000, 1000);
    shotCard.shot = s.id;
    b.free = {shotCard};
    start(b);

    CardClip clip;
    clip.board = id(2);
    for (const FreeKind kind : {FreeKind::note, FreeKind::shot}) {
        FreeCard card(QUuid::createUuid(), kind, 100, 100);
        card.title = "pasted";
        card.shot = s.id;
        clip.cards.push_back(card);
    }
    pasteboard->clipBytes = *clip.encode();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_EQ(one().free.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_FALSE(one().free[i].shot) << i;

    model->setSelection(std::nullopt);
    model->setMarked({one().free[1].id, one().free[2].id});
    model->picking().deleteSelection(id(1));
    const Board after = one();
    ASSERT_EQ(after.free.size(), 1u);
    EXPECT_EQ(after.free[0].id, shotCard.id);
    ASSERT_EQ(after.scenes.size(), 1u);
    ASSERT_EQ(after.scenes[0].shots.size(), 1u);
    EXPECT_EQ(after.scenes[0].shots[0].id, s.id);
}

// Another program's clip may give two cards one id: each lands under an id of
// its own, the column child going into the column with the id and the line
// ending at the first card with the id that landed, whichever comes first in
// the clip: a note, or a picture card whose picture is missing.
TEST_F(ClipboardTest, CardsSharingAnIdInAClipLandUnderIdsOfTheirOwn) {
    struct Case {
        const char* name;
        bool columnFirst;
        FreeKind twinKind;
    };
    for (const Case& k : {Case{"column first", true, FreeKind::note}, Case{"note first", false, FreeKind::note},
                          Case{"missing picture first", false, FreeKind::image}}) {
        SCOPED_TRACE(k.name);
        model.reset();
        store.reset();
        start(board(1));
        FreeCard column(id(610), FreeKind::column, 300, 100);
        FreeCard twin(id(610), k.twinKind, 600, 100);
        twin.title = "twin";
        if (k.twinKind == FreeKind::image) twin.media = MediaItem(id(500), "gone.jpg", 1.5, std::nullopt, false);
        FreeCard child = note(1, "in the column", "", 10, 10);
        child.parent = column.id;
        CardClip clip;
        clip.board = id(2);
        clip.cards = k.columnFirst ? std::vector<FreeCard>{column, twin} : std::vector<FreeCard>{twin, column};
        clip.cards.insert(clip.cards.end(), {child, note(2, "end", "", 900, 100)});
        clip.lines = {Line(id(700), id(610), id(602), 0, 0, 5, 5)};
        pasteboard->clear();
        pasteboard->clipBytes = *clip.encode();
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        ASSERT_TRUE(waitFor([&] { return !one().free.empty(); }));
        const Board after = one();
        const bool twinLands = k.twinKind != FreeKind::image;
        ASSERT_EQ(after.free.size(), twinLands ? 4u : 3u);
        std::set<QUuid> ids;
        const FreeCard* pastedColumn = nullptr;
        const FreeCard* pastedTwin = nullptr;
        std::map<QString, const FreeCard*> byTitle;
        for (const FreeCard& c : after.free) {
            ids.insert(c.id);
            if (c.kind == FreeKind::column) pastedColumn = &c;
            else if (c.title == "twin") pastedTwin = &c;
            else byTitle[c.title] = &c;
        }
        EXPECT_EQ(ids.size(), after.free.size());
        ASSERT_TRUE(pastedColumn);
        ASSERT_TRUE(byTitle["in the column"]);
        EXPECT_EQ(byTitle["in the column"]->parent, pastedColumn->id);
        ASSERT_EQ(after.lines.size(), 1u);
        const FreeCard* firstLanded = k.columnFirst || !twinLands ? pastedColumn : pastedTwin;
        ASSERT_TRUE(firstLanded);
        EXPECT_EQ(after.lines[0].from, firstLanded->id);
        EXPECT_EQ(after.lines[0].to, byTitle["end"]->id);
        EXPECT_EQ(model->marked().size(), after.free.size()) << "every top thing that landed is picked";
    }
}

// A pasted video keeps its movie file but not a copy outside the store's
// videos folder (a file of the store itself would be sent as the video to the
// other computer), and the log says the copy was left out.
TEST_F(ClipboardTest, APastedVideosCopyOutsideTheStoreIsLeftOutAndSaidSo) {
    start(board(1));
    const QString movie = dir.filePath("harbour.mp4");
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not much of a movie");
    file.close();
    if (!QFileInfo::exists(folder() + "/settings.json")) writeFile("settings.json", "{}");
    ASSERT_TRUE(QFileInfo(folder() + "/settings.json").isFile());
    for (const QString& copy : {dir.filePath("elsewhere.mp4"), folder() + "/settings.json"}) {
        SCOPED_TRACE(copy.toStdString());
        FreeCard video(QUuid::createUuid(), FreeKind::video, 100, 100);
        video.video = HeroVideo{movie, "harbour", 1, 1, copy};
        CardClip clip;
        clip.board = id(2);
        clip.cards = {video};
        pasteboard->clear();
        pasteboard->clipBytes = *clip.encode();
        const std::size_t before = one().free.size();
        LogCatcher log;
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        ASSERT_TRUE(waitFor([&] { return one().free.size() == before + 1; })) << "the video's files are looked at on the pool";
        const FreeCard pasted = one().free.back();
        ASSERT_TRUE(pasted.video);
        EXPECT_EQ(pasted.video->path, movie);
        EXPECT_FALSE(pasted.video->copy);
        EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "outside the store"), 1);
    }
}

// A video card copied once its own file is gone (the camera card taken out
// after the copy was made) pastes as the same video, played from the store's
// copy, whether the clip is the one written here or came back from elsewhere;
// with neither its file nor a copy of the store's, or under a name that is no
// movie's, it pastes without a video.
TEST_F(ClipboardTest, AVideoWhoseFileIsGonePastesWithItsCopy) {
    const QString movie = dir.filePath("card/C0001.MP4");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("card")));
    {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the only take");
    }
    const QString copy = openStore()->copyVideo(movie, std::int64_t(1) << 40);
    ASSERT_TRUE(QFile::remove(movie));
    const QString notAMovie = dir.filePath("card/notes.txt");
    const struct {
        const char* what;
        HeroVideo video;
        bool written;  // copied here, rather than a clip from elsewhere
        bool kept;
    } cases[] = {
        {"copied here", HeroVideo{movie, "C0001", 12, 16.0 / 9, copy}, true, true},
        {"from elsewhere", HeroVideo{movie, "C0001", 12, 16.0 / 9, copy}, false, true},
        {"no copy", HeroVideo{movie, "C0001", 12, 16.0 / 9, std::nullopt}, false, false},
        {"no movie's name", HeroVideo{notAMovie, "notes", 12, 16.0 / 9, copy}, false, false},
    };
    FreeCard card(id(660), FreeKind::video, 100, 100, 420);
    card.video = cases[0].video;
    Board b = board(1);
    b.free = {card};
    start(b);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pasteboard->clear();
        if (c.written) {
            model->setSelection(id(660));
            ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
        } else {
            FreeCard carried = card;
            carried.video = c.video;
            CardClip clip;
            clip.board = id(2);
            clip.cards = {carried};
            pasteboard->clipBytes = *clip.encode();
        }
        const std::size_t before = one().free.size();
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        ASSERT_TRUE(waitFor([&] { return one().free.size() == before + 1; }));
        const FreeCard pasted = one().free.back();
        if (c.kept) {
            ASSERT_TRUE(pasted.video);
            EXPECT_EQ(*pasted.video, c.video);
            EXPECT_EQ(model->videos().videoFile(*pasted.video), copy);
        } else {
            EXPECT_FALSE(pasted.video);
        }
    }
}

// A paste whose pictures are still being read when the user goes on to
// another board lands on its own board, and leaves the pick on the board now
// shown alone: the card being typed in there keeps its editing.
TEST_F(ClipboardTest, APasteLandingOnABoardNotShownLeavesThePickAlone) {
    Board b = board(1);
    const MediaItem inSection = stored(pngBytes(40, 30));
    b.sections = {BoardSection(id(700), SectionKind::moodboard, "Mood", {inSection})};
    Board other = board(2);
    other.free = {note(9, "Typing", "")};
    CardClip foreign;
    foreign.board = id(3);
    FreeCard picture(id(610), FreeKind::image, 100, 100);
    picture.media = MediaItem(id(500), "picture.png", 1.5, std::nullopt, false);
    foreign.cards = {picture};
    foreign.media = {{"picture.png", pngBytes(300, 200)}};
    const QString photo = dir.path() + "/photo.png";
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes(200, 100));
    }
    const struct {
        const char* what;
        std::function<void()> offer;  // what the clipboard holds and what is picked
        std::function<std::size_t()> landed;
    } cases[] = {
        {"another program's clip, its picture read by the media reader",
         [&] { pasteboard->clipBytes = *foreign.encode(); }, [&] { return one().free.size(); }},
        {"a photo file pasted beside a picked section picture",
         [&] {
             pasteboard->files = {QUrl::fromLocalFile(photo)};
             model->setSelection(inSection.id);
         },
         [&] { return one().sections[0].items.size() - 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        start(b, other);
        pasteboard->clear();
        c.offer();
        QSemaphore release;
        std::atomic<bool> held = false;
        PhotoIntake::setHold([&](const PhotoIntake::Input&) {
            held = true;
            release.acquire();
        });
        const auto letGo = qScopeGuard([&] {
            PhotoIntake::setHold({});
            release.release(100);
        });
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        ASSERT_TRUE(waitFor([&] { return held.load(); }));
        model->setScreen(WendleModel::Screen::board(id(2)));
        model->setSelection(id(609));
        model->setEditing(id(609));
        model->setMarked({});
        release.release();
        ASSERT_TRUE(waitFor([&] { return c.landed() == 1; }));
        EXPECT_EQ(model->selection(), id(609));
        EXPECT_EQ(model->editing(), id(609));
        EXPECT_TRUE(model->marked().empty());
    }
}
