// The board clipboard over a real model and store: copy, cut and paste, Select
// All, only on the board in front, clips that keep columns, shots and section
// pictures, and the real clipboard on the offscreen platform.
#include "ClipboardTest.h"
#include "HeldPicturePool.h"
#include "Support/LogCatcher.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"

#include <QTimer>
#include <atomic>
#include <functional>

using namespace wendle;
using namespace WendleHarness;
using Command = BoardClipboard::Command;

// Copy writes the clip, its texts and, for one lone picture, its bytes.
TEST_F(ClipboardTest, CopyWritesTheClipTextAndALonePicture) {
    const QByteArray bytes("\xFF\xD8 stored picture bytes");
    struct Case {
        const char* what;
        std::function<std::vector<FreeCard>(ClipboardTest&)> cards;
        std::optional<QString> text;
        bool jpeg;
    };
    const std::vector<Case> cases{
        {"a note", [](ClipboardTest&) { return std::vector{note(1, "A", "B")}; }, QString("A\n\nB"), false},
        {"blank texts", [](ClipboardTest&) { return std::vector{note(1, " \n", "\n ")}; }, std::nullopt, false},
        {"one picture",
         [&](ClipboardTest& t) {
             FreeCard c(id(610), FreeKind::image, 0, 0);
             c.media = t.stored(bytes);
             return std::vector{c};
         },
         std::nullopt, true},
        {"two pictures",
         [&](ClipboardTest& t) {
             FreeCard a(id(610), FreeKind::image, 0, 0), b(id(611), FreeKind::image, 0, 0);
             a.media = t.stored(bytes);
             b.media = t.stored(bytes);
             return std::vector{a, b};
         },
         std::nullopt, false},
        {"a picture and a note",
         [&](ClipboardTest& t) {
             FreeCard a(id(610), FreeKind::image, 0, 0);
             a.media = t.stored(bytes);
             return std::vector{a, note(1, "", "Words")};
         },
         QString("Words"), false},
        {"a shot card",
         [](ClipboardTest&) {
             FreeCard c(id(610), FreeKind::shot, 0, 0);
             c.title = "Opening";
             c.shot = id(900);
             return std::vector{c};
         },
         QString("Opening\n\nWide on the bay"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        Board b = board(1);
        b.free = c.cards(*this);
        Shot s = Board::blankShot();
        s.id = id(900);
        s.summary = "Wide on the bay";
        b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {s}}};
        start(b);
        std::set<QUuid> all;
        for (const FreeCard& card : b.free) all.insert(card.id);
        model->setMarked(all);
        const qint64 before = pasteboard->count;
        ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
        ASSERT_TRUE(waitFor([&] { return pasteboard->count != before; }));  // pictures are read on the pool
        ASSERT_TRUE(pasteboard->clipBytes);
        const auto json = JsonKit::parse(pasteboard->clipBytes->toStdString());
        ASSERT_TRUE(json);
        std::vector<std::string> keys;
        for (auto it = json->begin(); it != json->end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"board", "cards", "lines", "pictures", "shots", "media"}));
        EXPECT_EQ(pasteboard->plain, c.text);
        EXPECT_EQ(pasteboard->jpeg.has_value(), c.jpeg);
        if (c.jpeg) {
            EXPECT_EQ(*pasteboard->jpeg, bytes);
        }
        EXPECT_EQ(model->clipboard().pasteState(), (BoardClipboard::PasteState{pasteboard->count, 0}));
    }
}

// Pastes of one copy on its board land 30, 60, 90 further; a new copy, and a
// new model, start again at 30; another board gets it centred on its view.
TEST_F(ClipboardTest, PastesShiftFurtherUntilTheNextCopy) {
    Board b = board(1);
    b.free = {note(1, "A", "", 100, 100)};
    start(b);
    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        EXPECT_EQ(one().free.back().x, 100 + 30 * n);
        EXPECT_EQ(one().free.back().y, 100 + 30 * n);
        EXPECT_NE(one().free.back().id, id(601));
        EXPECT_EQ(model->selection(), one().free.back().id);
    }
    model->setScreen(WendleModel::Screen::board(id(2)));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const FreeCard centred = model->board(id(2))->free.back();
    EXPECT_EQ(centred.x, 1000 - 120);
    EXPECT_EQ(centred.y, 800 - 60);
    model->setScreen(WendleModel::Screen::board(id(1)));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().x, 100 + 150);  // the series went on

    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().x, 130);

    model->saveNow();
    WendleModel::waitForSaveQueue();
    model.reset();
    makeModel();  // a restart with the clip still on the clipboard
    model->setScreen(WendleModel::Screen::board(id(1)));
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.back().x, 130);
    EXPECT_EQ(one().free.back().y, 130);

    // Duplicate copies the copy 30 further and leaves the series alone.
    const auto series = model->clipboard().pasteState();
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    EXPECT_EQ(one().free.back().x, 160);
    EXPECT_EQ(model->clipboard().pasteState(), series);
}

// A clip pasted where it would reach past the board's left or top edge moves
// in as a whole, to 20 from the edge: its cards keep their places among each
// other rather than each landing on the one beside it.
TEST_F(ClipboardTest, AClipPastedNearTheEdgeKeepsItsCardsApart) {
    Board b = board(1);
    b.free = {note(1, "A", "", 30, 30), note(2, "B", "", 330, 30)};
    start(b);
    model->setMarked({id(601), id(602)});
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    model->setScreen(WendleModel::Screen::board(id(2)));
    model->setCamera({100, 60});
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const Board pastedOn = *model->board(id(2));
    ASSERT_EQ(pastedOn.free.size(), 2u);
    const FreeCard pasted[] = {pastedOn.free[0], pastedOn.free[1]};
    EXPECT_EQ(pasted[0].x, 20);
    EXPECT_EQ(pasted[1].x - pasted[0].x, 300);
    EXPECT_EQ(pasted[0].y, 20);
    EXPECT_EQ(pasted[1].y, 20);
}

// Cut takes the pick off into the trash once the clip is written; one undo
// brings it back. Nothing picked: nothing written, nothing deleted.
TEST_F(ClipboardTest, CutAndEmptyPicks) {
    Board b = board(1);
    b.free = {note(1, "A", "")};
    start(b);
    pasteboard->plain = "kept";
    EXPECT_FALSE(model->clipboard().command(Command::copy, pasteboard));
    EXPECT_FALSE(model->clipboard().command(Command::cut, pasteboard));
    EXPECT_FALSE(model->clipboard().command(Command::duplicate, pasteboard));
    EXPECT_EQ(pasteboard->plain, QString("kept"));
    EXPECT_EQ(one().free.size(), 1u);
    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::cut, pasteboard));
    EXPECT_TRUE(one().free.empty());
    ASSERT_TRUE(one().trash);
    model->undo();
    EXPECT_EQ(one().free.size(), 1u);
    model->setScreen(WendleModel::Screen::home());
    EXPECT_FALSE(model->clipboard().command(Command::paste, pasteboard));  // no board in front
}

// A cut column takes the cards it holds along, as its clip does: none of them
// stays behind to be pasted a second time beside the copy. Picked with Select
// All, which picks no card inside a column, the board is left empty; Paste
// brings the column back holding its cards, and one Undo of the cut puts
// everything back in its column.
TEST_F(ClipboardTest, ACutColumnTakesItsCardsAlong) {
    Board b = board(1);
    FreeCard column(id(610), FreeKind::column, 300, 300);
    FreeCard first = note(1, "first", "", 10, 10), second = note(2, "second", "", 10, 140);
    first.parent = second.parent = column.id;
    FreeCard loose = note(3, "loose", "", 900, 300);
    b.free = {column, first, second, loose};
    b.lines = {Line(id(800), first.id, loose.id, 0, 0, 0, 0)};
    start(b);

    ASSERT_TRUE(model->clipboard().command(Command::selectAll, pasteboard));
    ASSERT_TRUE(model->clipboard().command(Command::cut, pasteboard));
    EXPECT_TRUE(one().free.empty()) << "a card of the cut column stayed on the board";
    EXPECT_TRUE(one().lines.empty());

    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const Board pasted = one();
    ASSERT_EQ(pasted.free.size(), 4u);
    const auto held = std::count_if(pasted.free.begin(), pasted.free.end(), [&](const FreeCard& c) {
        return c.parent && *c.parent == pasted.free[0].id;
    });
    EXPECT_EQ(held, 2) << "the pasted column holds its two cards";
    EXPECT_EQ(pasted.lines.size(), 1u);

    model->undo();
    model->undo();
    const Board back = one();
    ASSERT_EQ(back.free.size(), 4u);
    for (const FreeCard& c : back.free)
        if (c.id == first.id || c.id == second.id) {
            EXPECT_EQ(c.parent, column.id) << c.title.toStdString();
        }
    ASSERT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(back.lines[0].from, first.id);
}

// A card opening a board below is never copied, so a cut leaves it where it
// is, still opening its board: cut, it went into the trash and let go of
// that board, and no paste brought it back.
TEST_F(ClipboardTest, ACutLeavesTheCardOfABoardBelow) {
    Board b = board(1);
    FreeCard opener(id(621), FreeKind::board, 500, 100);
    opener.link = id(2);
    b.free = {note(1, "A", ""), opener};
    start(b, board(2, 1));

    ASSERT_TRUE(model->clipboard().command(Command::selectAll, pasteboard));
    ASSERT_TRUE(model->clipboard().command(Command::cut, pasteboard));
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free[0].id, opener.id);
    EXPECT_EQ(model->board(id(2))->parent, id(1)) << "the board below was let go";
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    EXPECT_EQ(one().free.size(), 2u);
}

// An Undo asked while a copy is still being made waits for it, then takes
// back the step of the board it was asked on. Should the user have left for
// another screen meanwhile, nothing is taken back there: the home screen's
// step (a project made) stays, and so does the board's.
TEST_F(ClipboardTest, AnUndoWaitingForACopyTakesNothingBackOnTheScreenLeftFor) {
    const FreeCard picture = freshPictureCard("picture U");
    Board b = board(1);
    b.free = {picture};
    start(b);
    const QUuid made = model->createBoard("Made since", "", LayoutKind::blank);
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->update(id(1), [](Board& changed) { changed.title = "Retitled"; });
    model->setSelection(picture.id);

    auto held = std::make_unique<HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    model->undo();
    EXPECT_EQ(one().title, QString("Retitled")) << "the undo waits for the copy";
    model->setScreen(WendleModel::Screen::home());
    held->release();
    ASSERT_TRUE(waitFor([&] { return pasteboard->clipBytes.has_value(); }));
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    EXPECT_TRUE(model->board(made)) << "the project made on the home screen was undone";
    EXPECT_EQ(one().title, QString("Retitled"));
    EXPECT_EQ(model->screen(), WendleModel::Screen::home());
}

namespace {

// A document of `size` bytes in the store, written sparse: its bytes are read
// only by whoever reads them.
FreeCard bigDocument(Storage& store, int n, qint64 size) {
    FreeCard document(id(660 + n), FreeKind::file, 100 + 200 * n, 100);
    document.title = "treatment.pdf";
    document.media = MediaItem(QUuid::createUuid(), store.saveMedia(QByteArray(), "pdf"), 1, std::nullopt, false);
    QFile file(store.url(document.media->file));
    EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(size));
    return document;
}

}  // namespace

// A pick whose stored files are more than a clip Paste reads can carry (a
// few big documents) goes on the clipboard without the store's bytes, decided
// from their sizes before any is read, and Paste reads them from the store:
// the cards come back, not their text. A file gone from the store by then
// (deleted at quit as unused) is said to be missing, and the rest lands.
TEST_F(ClipboardTest, ACopyTooBigToCarryItsFilesPastesBackAsCards) {
    const qint64 size = CardClip::kLargest / 4 * 3 + 1;  // its Base64 alone is past the limit
    Board b = board(1);
    const FreeCard document = bigDocument(*openStore(), 0, size);
    b.free = {document, note(1, "beside it", "", 100, 400)};
    start(b);
    std::atomic<qint64> read = 0;
    model->clipboard().setReadSeen([&](qint64 bytes) { read += bytes; });
    model->setMarked({document.id, id(601)});
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->clipBytes.has_value(); }));
    EXPECT_LE(pasteboard->clipBytes->size(), CardClip::kLargest);
    EXPECT_EQ(read, 0) << "no stored file is read for a clip that cannot carry it";

    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return one().free.size() == 4; }));
    const FreeCard pasted = one().free[2];
    EXPECT_EQ(pasted.kind, FreeKind::file);
    EXPECT_EQ(pasted.x, 130);
    ASSERT_TRUE(pasted.media);
    EXPECT_NE(pasted.media->file, document.media->file);
    const QString copy = openStore()->url(pasted.media->file);
    EXPECT_TRUE(waitFor([&] { return QFileInfo(copy).size() == size; })) << "the copy is written on the picture pool";

    ASSERT_TRUE(QFile::remove(openStore()->url(document.media->file)));
    LogCatcher log;
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(waitFor([&] { return one().free.size() == 6; }));
    EXPECT_EQ(log.count("wendle.model", QtWarningMsg, "a pasted document is not in the store"), 1);
    const Board after = one();
    std::map<QString, const FreeCard*> landed;
    for (std::size_t i = 4; i < 6; ++i) landed[after.free[i].title] = &after.free[i];
    ASSERT_TRUE(landed["beside it"]);
    ASSERT_TRUE(landed["treatment.pdf"]);
    EXPECT_FALSE(landed["treatment.pdf"]->media);
}

// A copy of cards whose pictures are still being written carries their bytes
// only as far as Paste reads: the rest goes without, and the clip is one this
// program pastes back.
TEST_F(ClipboardTest, ACopyOfPicturesStillBeingWrittenStaysWithinWhatPasteReads) {
    const qint64 size = CardClip::kLargest / 8 * 3 + 1;  // two of them are past the limit
    Board b = board(1);
    const FreeCard one0 = bigDocument(*openStore(), 0, size), one1 = bigDocument(*openStore(), 1, size);
    b.free = {one0, one1};
    start(b);
    model->setMarked({one0.id, one1.id});
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->clipBytes.has_value(); }));

    // The paste reads the files on the pool, held until the pool is full, so
    // that the copies' writes wait.
    QSemaphore started, go;
    model->clipboard().setWorkHold([&] {
        started.release();
        go.acquire();
    });
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    ASSERT_TRUE(started.tryAcquire(1, 60000));
    auto held = std::make_unique<HeldPicturePool>();
    go.release();
    ASSERT_TRUE(waitFor([&] { return this->one().free.size() == 4; }));
    model->setMarked({this->one().free[2].id, this->one().free[3].id});
    const qint64 before = pasteboard->count;
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    held->release();
    ASSERT_TRUE(waitFor([&] { return pasteboard->count != before; }));
    ASSERT_TRUE(pasteboard->clipBytes);
    EXPECT_LE(pasteboard->clipBytes->size(), CardClip::kLargest);
    EXPECT_TRUE(CardClip::decode(*pasteboard->clipBytes));
}

// Select All: the top-level cards and every line.
TEST_F(ClipboardTest, SelectAllPicksTopLevelCardsAndLines) {
    Board b = board(1);
    FreeCard inside = note(2, "", "");
    inside.parent = id(601);
    b.free = {FreeCard(id(601), FreeKind::column, 100, 100), inside};
    start(b);
    model->setEditing(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::selectAll, pasteboard));
    EXPECT_EQ(model->selection(), id(601));
    EXPECT_TRUE(model->marked().empty());
    EXPECT_FALSE(model->editing());
    model->lines().addLine({0, 0}, {500, 500}, {}, id(1));
    model->clipboard().selectAllCards(id(1));
    EXPECT_FALSE(model->selection());
    EXPECT_EQ(model->marked().size(), 2u);
}

// Nothing over the board is the board in front: the picture viewer, the
// client preview, a video, write-up, brief or add-shot sheet and an opened
// document each keep the commands from the board beneath; gone, it takes them.
TEST_F(ClipboardTest, NoCommandReachesABoardWithSomethingOverIt) {
    Board b = board(1);
    b.free = {note(2, "", "")};
    start(b);
    // The thing laid over the board while `on`, gone otherwise.
    const auto when = [](bool on, auto over) { return on ? std::optional(std::move(over)) : std::nullopt; };
    const WriteUpJob writeUp{QUuid::createUuid(), id(1), {}, QStringLiteral("goal"),
                             HouseStyle::field(QStringLiteral("goal"), SectionKind::brief), QStringLiteral("8am")};
    struct Case {
        const char* what;
        std::function<void(bool)> over;
    };
    const Case cases[] = {
        {"the picture viewer", [&](bool on) { model->shots().setViewer(when(on, Viewer(id(1), id(2)))); }},
        {"the client preview", [&](bool on) { model->printing().setClientPreview(when(on, id(1))); }},
        {"a video", [&](bool on) { model->videos().setVideo(when(on, VideoJob{QUuid::createUuid(), id(1)})); }},
        {"a write-up", [&](bool on) { model->writeUps().setWriteUp(when(on, writeUp)); }},
        {"a brief", [&](bool on) { model->briefs().setBriefJob(when(on, BriefJob{QUuid::createUuid(), id(1)})); }},
        {"the add-shot sheet", [&](bool on) { model->shots().setAddShot(when(on, AddShotDraft(id(1), 0))); }},
        {"an opened document", [&](bool on) { model->documents().setOpenFile(when(on, OpenFile{id(1), id(2)})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.over(true);
        EXPECT_EQ(model->boardInFront(), std::nullopt);
        EXPECT_FALSE(model->clipboard().command(Command::selectAll, pasteboard));
        EXPECT_EQ(model->selection(), std::nullopt);
        c.over(false);
        EXPECT_EQ(model->boardInFront(), id(1));
    }
    EXPECT_TRUE(model->clipboard().command(Command::selectAll, pasteboard));
    EXPECT_EQ(model->selection(), b.free.front().id);
}

// A board away on the other computer takes nothing by the keys either, as
// it takes no drop: a paste of our clip, text, photos or a movie, and a
// duplicate, start nothing (no video sheet, no stored files) and leave the
// pick on what the board holds. Copy still reads it, and Cut only copies.
TEST_F(ClipboardTest, ABoardAwayTakesNoPasteNorDuplicate) {
    Board b = board(1);
    b.free = {note(1, "Kept", "")};
    b.away = BoardAway{time.now};
    start(b);
    const QString photo = dir.path() + "/photo.png", movie = dir.path() + "/take.mov";
    for (const auto& [path, bytes] : {std::pair{photo, pngBytes(40, 30)}, std::pair{movie, QByteArray("not a movie")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CardClip own;
    own.board = id(1);
    own.cards = {note(2, "Pasted", "")};
    const QStringList mediaBefore = QDir(openStore()->mediaFolder()).entryList(QDir::Files);
    const struct {
        const char* what;
        std::function<void()> offer;
        Command command;
    } cases[] = {
        {"our clip", [&] { pasteboard->clipBytes = *own.encode(); }, Command::paste},
        {"text", [&] { pasteboard->plain = QStringLiteral("call at eight"); }, Command::paste},
        {"a photo file", [&] { pasteboard->files = {QUrl::fromLocalFile(photo)}; }, Command::paste},
        {"a picture", [&] { pasteboard->picture = pngBytes(40, 30); }, Command::paste},
        {"a movie file", [&] { pasteboard->files = {QUrl::fromLocalFile(movie)}; }, Command::paste},
        {"the picked card", [] {}, Command::duplicate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pasteboard->clear();
        c.offer();
        model->setSelection(id(601));
        model->clipboard().command(c.command, pasteboard);
        EXPECT_FALSE(model->videos().video());
        EXPECT_FALSE(model->pictures().photoLandings().busy());
        EXPECT_TRUE(model->clipboard().finishPastes(QDeadlineTimer(0)));
        EXPECT_EQ(model->selection(), id(601));
        EXPECT_TRUE(model->marked().empty());
        EXPECT_EQ(one().free.size(), 1u);
        EXPECT_EQ(QDir(openStore()->mediaFolder()).entryList(QDir::Files), mediaBefore);
    }
    pasteboard->clear();
    EXPECT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(pasteboard->clipBytes);
    pasteboard->clear();
    EXPECT_TRUE(model->clipboard().command(Command::cut, pasteboard));
    EXPECT_TRUE(pasteboard->clipBytes);
    EXPECT_EQ(one().free.size(), 1u);
}

// What Select All and Duplicate pick is what Delete takes next: a section or
// shot picked before them is let go, not deleted in their place.
TEST_F(ClipboardTest, SelectAllAndDuplicateLetGoOfAPickedSectionOrShot) {
    Board b = board(1);
    b.sections.push_back(BoardSection(id(701), SectionKind::idea, "Idea"));
    Shot shot = Board::blankShot();
    shot.id = id(901);
    b.scenes.push_back(ShotScene{id(950), "Scene 1", {}, {}, {shot}});
    b.free = {note(1, "", ""), note(2, "", "")};
    b.free[1].x = 900;
    struct Case {
        const char* what;
        std::function<void(WendleModel&)> pickFirst;
        Command command;
        std::size_t cardsLeft;
    };
    const std::vector<Case> cases{
        {"a section, then Select All", [](WendleModel& m) { m.setPickedSection(id(701)); }, Command::selectAll, 0},
        {"a shot, then Select All", [](WendleModel& m) { m.setPickedShot(id(901)); }, Command::selectAll, 0},
        {"a section, then Duplicate",
         [](WendleModel& m) {
             m.setMarked({id(601), id(602)});
             m.setPickedSection(id(701));
         },
         Command::duplicate, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        start(b);
        c.pickFirst(*model);
        ASSERT_TRUE(model->clipboard().command(c.command, pasteboard));
        EXPECT_FALSE(model->pickedSection());
        EXPECT_FALSE(model->pickedShot());
        model->picking().deletePicked(id(1));
        EXPECT_EQ(one().free.size(), c.cardsLeft);
        EXPECT_EQ(one().sections.size(), 1u);
        EXPECT_EQ(one().shots().size(), 1u);
    }
}

// Copying a column takes its cards along; a card cut off from its column
// lands beside it; pictures in a section with the section picture picked go
// into that section; shots are copied anew.
TEST_F(ClipboardTest, ClipsKeepColumnsShotsAndSectionPictures) {
    const QByteArray bytes("picture");
    Board b = board(1);
    FreeCard column(id(610), FreeKind::column, 300, 300);
    FreeCard child = note(1, "in", "", 10, 10);
    child.parent = column.id;
    FreeCard shotCard(id(611), FreeKind::shot, 1000, 1000);
    shotCard.shot = id(900);
    Shot s = Board::blankShot();
    s.id = id(900);
    s.done = true;
    b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {s}}};
    b.free = {column, child, shotCard};
    const MediaItem p1 = stored(bytes), p2 = stored(bytes);
    b.sections = {BoardSection(id(700), SectionKind::moodboard, "Mood", {p1, p2})};
    start(b);

    model->setMarked({column.id, shotCard.id});
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    Board after = one();
    ASSERT_EQ(after.free.size(), 6u);
    EXPECT_EQ(after.free[5].parent, after.free[3].id);  // the column's card follows it, unshifted
    EXPECT_EQ(after.free[5].x, 10);
    EXPECT_EQ(after.free[3].x, 330);
    ASSERT_EQ(after.scenes[0].shots.size(), 2u);
    EXPECT_FALSE(after.scenes[0].shots[1].done);
    EXPECT_EQ(after.free[4].shot, after.scenes[0].shots[1].id);
    EXPECT_EQ(model->marked().size(), 2u);

    model->setMarked({});
    model->setSelection(child.id);
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    EXPECT_FALSE(one().free.back().parent);
    EXPECT_EQ(one().free.back().x, 300 + 20 + 30);
    EXPECT_EQ(one().free.back().y, 300 + 60 + 30);

    model->setMarked({});
    model->setSelection(p1.id);
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    ASSERT_TRUE(waitFor([&] { return one().sections[0].items.size() == 3; })) << "once the picture is read";
    after = one();
    ASSERT_EQ(after.sections[0].items.size(), 3u);
    EXPECT_EQ(after.sections[0].items[0], p1);
    EXPECT_NE(after.sections[0].items[1].file, p1.file);
    EXPECT_EQ(written(after.sections[0].items[1].file), bytes);  // written on the picture pool
    EXPECT_EQ(model->selection(), after.sections[0].items[1].id);
}

// The real clipboard on the offscreen platform: our type, the text and the
// change count; a copy by another program starts a new count.
TEST_F(ClipboardTest, TheSystemClipboardCarriesTheClip) {
    Board b = board(1);
    b.free = {note(1, "A", "B")};
    start(b);
    auto system = std::make_shared<SystemPasteboard>(QGuiApplication::clipboard());
    model->setSelection(id(601));
    ASSERT_TRUE(model->clipboard().command(Command::copy, system));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(Pasteboard::kClipType));
    EXPECT_EQ(data->text(), "A\n\nB");
    const qint64 count = system->changeCount();
    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    EXPECT_EQ(one().free.back().x, 160);
    EXPECT_EQ(system->changeCount(), count);

    QGuiApplication::clipboard()->setText("from elsewhere");
    QCoreApplication::processEvents();
    EXPECT_GT(system->changeCount(), count);
    ASSERT_TRUE(model->clipboard().command(Command::paste, system));
    EXPECT_EQ(one().free.back().text, "from elsewhere");
}
