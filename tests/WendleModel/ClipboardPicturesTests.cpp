// The pictures of a pasted clip over a real model and store: each stored anew
// on its own card, shown at once and written after, with the picture pool held.
#include "ClipboardTest.h"
#include "HeldPicturePool.h"
#include "ModelSupport/LetGoAfter.h"
#include "WendleModel/WendleWords.h"

#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <thread>

using namespace wendle;
using namespace WendleHarness;
using Command = BoardClipboard::Command;

// Every picture of a placed clip is stored anew, each use a file of its own,
// and lands on its own card or shot: two cards sharing one file, a shot's
// frame between them, and a card whose file is gone (left out, the others
// keeping theirs).
TEST_F(ClipboardTest, EachPlacedPictureGetsItsOwnCopyOnItsOwnCard) {
    Board b = board(1);
    const MediaItem a = stored("picture A"), frame = stored("frame B");
    const MediaItem gone(QUuid::createUuid(), "gone.jpg", 1, std::nullopt, false);
    FreeCard first(id(620), FreeKind::image, 100, 100), lost(id(621), FreeKind::image, 400, 100),
        shotCard(id(622), FreeKind::shot, 700, 100), second(id(623), FreeKind::image, 1000, 100);
    first.media = a;
    second.media = a;
    lost.media = gone;
    Shot s = Board::blankShot();
    s.id = id(901);
    s.frame = frame;
    shotCard.shot = s.id;
    b.scenes = {ShotScene{id(951), "Scene 1", {}, {}, {s}}};
    b.free = {first, lost, shotCard, second};
    start(b);

    model->setMarked({first.id, lost.id, shotCard.id, second.id});
    ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
    ASSERT_TRUE(waitFor([&] { return one().free.size() > 4; })) << "once the pictures are read";
    const Board after = one();
    ASSERT_EQ(after.free.size(), 7u);  // the card whose file is gone is left out
    const FreeCard &one1 = after.free[4], &shot1 = after.free[5], &two1 = after.free[6];
    EXPECT_EQ(one1.x, 130);
    EXPECT_EQ(shot1.kind, FreeKind::shot);
    EXPECT_EQ(two1.x, 1030);
    const auto store = openStore();
    ASSERT_TRUE(one1.media && two1.media);
    EXPECT_NE(one1.media->file, a.file);
    EXPECT_NE(two1.media->file, a.file);
    EXPECT_NE(one1.media->file, two1.media->file);
    EXPECT_EQ(written(one1.media->file), QByteArray("picture A"));
    EXPECT_EQ(written(two1.media->file), QByteArray("picture A"));
    ASSERT_EQ(after.scenes[0].shots.size(), 2u);
    const Shot& copied = after.scenes[0].shots[1];
    EXPECT_EQ(shot1.shot, copied.id);
    ASSERT_TRUE(copied.frame);
    EXPECT_NE(copied.frame->file, frame.file);
    EXPECT_EQ(written(copied.frame->file), QByteArray("frame B"));
}

// A pasted copy of a picture card is measured from the bytes still being
// written, on the picture pool: the GUI thread answers at once and turns while
// the read is held, the card's size is known once it lands (its covers are
// then drawn), and its small copy is made as soon as the file is there.
TEST_F(ClipboardTest, APastedPictureIsMeasuredOffTheGuiThreadWhileItsFileIsStillBeingWritten) {
    Board b = board(1);
    FreeCard picture(id(640), FreeKind::image, 100, 100);
    picture.media = stored(pngBytes(1200, 800));
    b.free = {picture};
    start(b);
    model->setSelection(picture.id);
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->count > 0; }));  // the picture is read on the pool
    BoardPictures& pictures = model->pictures();
    QSemaphore release;
    std::atomic<int> measured = 0;
    std::atomic<bool> onGuiThread = false;
    pictures.setMeasureHold([&](const QString&) {
        if (QThread::currentThread() == qApp->thread()) onGuiThread = true;
        ++measured;
        release.acquire();
    });
    // A failure half-way leaves no read of the pool waiting on this test.
    const auto letGo = qScopeGuard([&] {
        pictures.setMeasureHold({});
        release.release(1000);
    });
    auto held = std::make_unique<HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const FreeCard copy = one().free.back();
    ASSERT_NE(copy.id, picture.id);
    ASSERT_TRUE(copy.media);
    ASSERT_FALSE(QFileInfo::exists(openStore()->url(copy.media->file))) << "still being written";
    EXPECT_FALSE(pictures.pixelSize(copy.media->file, true)) << "its header was read on the GUI thread";
    const std::optional<WendleModel::Task> measuring = pictures.measuring(copy.media->file);
    ASSERT_TRUE(measuring);
    held->release();
    ASSERT_TRUE(waitFor([&] { return measured == 1; }));
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    EXPECT_FALSE(onGuiThread);
    EXPECT_FALSE(measuring->isFinished());
    release.release();
    ASSERT_TRUE(waitFor([&] { return measuring->isFinished(); }));
    pictures.setMeasureHold({});
    EXPECT_EQ(pictures.pixelSize(copy.media->file, true), QSize(1200, 800));
    EXPECT_EQ(measured, 1);
    const std::optional<PictureCopy> small = pictures.pictureCopy(*copy.media, QSizeF(120, 80));
    ASSERT_TRUE(small);
    const WendleModel::Task made = pictures.makeCopy(*small);
    ASSERT_TRUE(waitFor([&] { return made.isFinished(); }));
    EXPECT_TRUE(pictures.copies().lookup(small->key()));
}

// A paste lands at once: its cards are on the board while the picture pool
// has not yet written a byte of their pictures. Nothing is lost when the
// board is closed meanwhile or the program quits before the pool gets to
// them; a picture that cannot be written takes its image card off quietly.
TEST_F(ClipboardTest, APasteLandsAtOnceAndItsPicturesAreWrittenAfter) {
    enum class Then { closeBoard, quit, folderGone, undoneThenFolderGone };
    struct Case {
        const char* what;
        Then then;
    };
    const std::vector<Case> cases{
        {"the board closed meanwhile", Then::closeBoard},
        {"the program quits meanwhile", Then::quit},
        {"the pictures cannot be written", Then::folderGone},
        {"the paste undone before its pictures fail to be written", Then::undoneThenFolderGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Board b = board(1);
        FreeCard picture(id(630), FreeKind::image, 100, 100), captioned(id(631), FreeKind::note, 400, 100);
        picture.media = stored("picture C");
        captioned.media = stored("picture D");
        b.free = {picture, captioned};
        start(b);
        model->setMarked({picture.id, captioned.id});
        const qint64 before = pasteboard->count;
        ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
        ASSERT_TRUE(waitFor([&] { return pasteboard->count != before; }));  // the pictures are read on the pool
        const QString media = QFileInfo(openStore()->url(picture.media->file)).absolutePath();

        auto held = std::make_unique<HeldPicturePool>();
        ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
        const Board pasted = one();
        ASSERT_EQ(pasted.free.size(), 4u);
        const FreeCard copy = pasted.free[2], note = pasted.free[3];
        ASSERT_TRUE(copy.media && note.media);
        EXPECT_FALSE(QFileInfo::exists(openStore()->url(copy.media->file)));  // not waited for
        EXPECT_EQ(model->marked(), (std::set<QUuid>{copy.id, note.id}));

        switch (c.then) {
        case Then::closeBoard:
            model->setScreen(WendleModel::Screen::home());
            held->release();
            EXPECT_EQ(written(copy.media->file), QByteArray("picture C"));
            EXPECT_EQ(written(note.media->file), QByteArray("picture D"));
            break;
        case Then::quit: {
            // The pool is let go only once quitting waits for the writes.
            bool waited = false;
            model->pictures().pasted().setFinishWait([&] {
                waited = true;
                held->release();
            });
            model->appWillTerminate();
            model->pictures().pasted().setFinishWait({});
            EXPECT_TRUE(waited) << "quitting did not wait for the pictures still to be written";
            // Straight after quitting, with no event handled: the files are
            // there and the boards file names them.
            EXPECT_EQ(openStore()->mediaData(copy.media->file), QByteArray("picture C"));
            EXPECT_EQ(openStore()->mediaData(note.media->file), QByteArray("picture D"));
            const std::vector<Board> kept = storedBoards();
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(kept[0].free.values(), pasted.free.values());
            break;
        }
        case Then::folderGone: {
            const QString aside = media + QStringLiteral(" aside");
            ASSERT_TRUE(QDir().rename(media, aside));
            {
                QFile blocker(media);  // a plain file where the folder was: no write can land in it
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            held->release();
            EXPECT_TRUE(waitFor([&] { return one().free.size() == 3; }));
            ASSERT_TRUE(QFile::remove(media));
            ASSERT_TRUE(QDir().rename(aside, media));
            const Board after = one();
            ASSERT_EQ(after.free.size(), 3u);
            EXPECT_EQ(after.free[2].id, note.id);  // the note stays, without its picture
            EXPECT_FALSE(after.free[2].media);
            model->undo();
            EXPECT_EQ(one().free.size(), 2u);
            model->redo();
            EXPECT_EQ(one(), after);  // the kept step lost the picture as well
            break;
        }
        case Then::undoneThenFolderGone: {
            const QString aside = media + QStringLiteral(" aside");
            ASSERT_TRUE(QDir().rename(media, aside));
            {
                QFile blocker(media);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            model->undo();
            ASSERT_EQ(one().free.size(), 2u);
            held->release();
            ASSERT_TRUE(waitFor([&] { return !model->pictures().pasted().busy(); })) << "the failed writes land";
            ASSERT_TRUE(QFile::remove(media));
            ASSERT_TRUE(QDir().rename(aside, media));
            model->redo();
            const Board after = one();
            ASSERT_EQ(after.free.size(), 3u) << "Redo brings back no image card whose file was never written";
            EXPECT_EQ(after.free[2].id, note.id);
            EXPECT_FALSE(after.free[2].media);
            break;
        }
        }
        held.reset();
        model.reset();
    }
}

// Pictures pasted just before quitting while the disk holding the boards does
// not answer (their writes held): the quit's save waits for them a moment
// only, then counts the boards unsaved for it, as a write the disk holds back,
// so the quit asks; quitting anyway and the model's end wait for them no
// longer either. Once the disk answers they are written whole, and a quit's
// save finds nothing wrong.
TEST_F(ClipboardTest, PicturesStillBeingStoredHoldTheQuitOnlyAMoment) {
    quitSaveWait = 0.3;
    FreeCard picture(id(632), FreeKind::image, 100, 100), other(id(633), FreeKind::image, 400, 100);
    picture.media = stored("picture E");
    other.media = stored("picture F");
    Board b = board(1);
    b.free = {picture, other};
    start(b);
    model->setMarked({picture.id, other.id});
    const qint64 before = pasteboard->count;
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->count != before; }));  // the pictures are read on the pool

    auto held = std::make_unique<HeldPicturePool>();
    const LetGoAfter hung(std::chrono::seconds(30), [&] { held->release(); });
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const Board pasted = one();
    ASSERT_EQ(pasted.free.size(), 4u);
    const FreeCard copy = pasted.free[2], copy2 = pasted.free[3];
    ASSERT_TRUE(copy.media && copy2.media);

    model->saveAndWait();  // the quit's save, before it asks
    EXPECT_FALSE(hung.waited()) << "the quit waited for the pictures held back";
    EXPECT_EQ(model->saveFailure(), std::optional<QString>(WendleWords::diskDidNotAnswer()));
    EXPECT_EQ(model->saveState(), WendleModel::SaveState::failed);
    EXPECT_EQ(storedBoards().front().free.size(), 4u) << "the boards file names the pictures";

    held->release();  // the disk answers: the pictures land, and the next quit's save is clean
    EXPECT_EQ(written(copy.media->file), QByteArray("picture E"));
    EXPECT_EQ(written(copy2.media->file), QByteArray("picture F"));
    ASSERT_TRUE(waitFor([&] { return !model->pictures().pasted().busy(); }));
    model->saveAndWait();
    EXPECT_EQ(model->saveFailure(), std::nullopt);

    // Held again, and the user quits losing what is still held.
    model->setMarked({copy.id});
    const qint64 again = pasteboard->count;
    ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->count != again; }));
    held = std::make_unique<HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard));
    const FreeCard late = one().free.back();
    ASSERT_TRUE(late.media);
    model->appWillTerminate();
    model.reset();  // the program's end
    EXPECT_FALSE(hung.waited()) << "the quit or the model's end waited for the pictures";
    held->release();
    EXPECT_EQ(written(late.media->file), QByteArray("picture E")) << "the write under way ends by itself";
}

// Pictures duplicated into their own section stand there at once after the
// last picked one, their files written on the picture pool as a pasted
// card's are; a copy whose file cannot be written leaves the section quietly.
TEST_F(ClipboardTest, PicturesCopiedIntoTheirSectionAreWrittenAfter) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "written" : "the pictures cannot be written");
        SetUp();
        Board b = board(1);
        BoardSection mood(id(80), SectionKind::moodboard, QStringLiteral("Mood"));
        const MediaItem first = stored("picture E"), last = stored("picture F");
        mood.items = {first, last};
        b.sections = {mood};
        start(b);
        model->setMarked({first.id});
        const QString media = QFileInfo(openStore()->url(first.file)).absolutePath();

        // The pictures are read on the pool first; the pool is held as the copies land.
        std::unique_ptr<HeldPicturePool> held;
        const QMetaObject::Connection holding = QObject::connect(model.get(), &WendleModel::changed, [&] {
            if (!held && one().sections[0].items.size() == 3) held = std::make_unique<HeldPicturePool>();
        });
        const auto unhook = qScopeGuard([&] { QObject::disconnect(holding); });  // `held` goes with this scope
        ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard));
        ASSERT_TRUE(waitFor([&] { return held != nullptr; }));
        QObject::disconnect(holding);
        const std::vector<MediaItem> items = one().sections[0].items;
        ASSERT_EQ(items.size(), 3u);
        const MediaItem copy = items[1];
        EXPECT_NE(copy.id, first.id);
        EXPECT_NE(copy.file, first.file);
        EXPECT_EQ(items[2].id, last.id);
        EXPECT_EQ(model->selection(), copy.id);
        EXPECT_FALSE(QFileInfo::exists(openStore()->url(copy.file))) << "written on the GUI thread";
        if (writable) {
            held->release();
            EXPECT_EQ(written(copy.file), QByteArray("picture E"));
        } else {
            const QString aside = media + QStringLiteral(" aside");
            ASSERT_TRUE(QDir().rename(media, aside));
            {
                QFile blocker(media);  // a plain file where the folder was: no write can land in it
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
            held->release();
            EXPECT_TRUE(waitFor([&] { return one().sections[0].items.size() == 2; }));
            ASSERT_TRUE(QFile::remove(media));
            ASSERT_TRUE(QDir().rename(aside, media));
            EXPECT_EQ(one().sections[0].items, (std::vector<MediaItem>{first, last}));
        }
        held.reset();
        model.reset();
    }
}

// Copy, Cut and Duplicate read the store's pictures on the picture pool:
// while it is held the GUI thread keeps turning and nothing has landed yet;
// once it runs, the clip carries the pictures' bytes, the cut card leaves
// after its clip is on the clipboard, and the duplicate has its picture. A
// duplicate still being read as the program quits is waited for, placed and
// saved with its picture.
TEST_F(ClipboardTest, CopyCutAndDuplicateReadThePicturesOffTheGuiThread) {
    enum class Then { onClipboard, cutAway, duplicated, quitMeanwhile };
    struct Case {
        const char* what;
        Command command;
        Then then;
    };
    const std::vector<Case> cases{
        {"copy", Command::copy, Then::onClipboard},
        {"cut", Command::cut, Then::cutAway},
        {"duplicate", Command::duplicate, Then::duplicated},
        {"duplicate as the program quits", Command::duplicate, Then::quitMeanwhile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FreeCard picture = freshPictureCard("picture G");
        Board b = board(1);
        b.free = {picture};
        start(b);
        model->setSelection(picture.id);

        auto held = std::make_unique<HeldPicturePool>();
        ASSERT_TRUE(model->clipboard().command(c.command, pasteboard));
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        ASSERT_TRUE(waitFor([&] { return turned; }));
        EXPECT_FALSE(pasteboard->clipBytes) << "the picture is still to be read";
        EXPECT_EQ(one().free.size(), 1u);
        if (c.then == Then::quitMeanwhile) {
            // The pool goes on as quitting begins; its landing needs this
            // thread, so only quitting's wait for it brings it in.
            QSemaphore quitting;
            std::thread releaser([&] {
                quitting.acquire();
                held->release();
            });
            quitting.release();
            model->appWillTerminate();
            releaser.join();
        } else {
            held->release();
        }

        switch (c.then) {
        case Then::onClipboard:
        case Then::cutAway: {
            ASSERT_TRUE(waitFor([&] { return pasteboard->clipBytes.has_value(); }));
            const std::optional<CardClip> clip = CardClip::decode(*pasteboard->clipBytes);
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->media.at(picture.media->file), QByteArray("picture G"));
            EXPECT_EQ(pasteboard->jpeg, QByteArray("picture G"));
            EXPECT_EQ(one().free.size(), c.then == Then::cutAway ? 0u : 1u);
            break;
        }
        case Then::duplicated: {
            ASSERT_TRUE(waitFor([&] { return one().free.size() == 2; }));
            const FreeCard copy = one().free[1];
            ASSERT_TRUE(copy.media);
            EXPECT_EQ(written(copy.media->file), QByteArray("picture G"));
            EXPECT_EQ(model->selection(), copy.id);
            break;
        }
        case Then::quitMeanwhile: {
            ASSERT_EQ(one().free.size(), 2u);
            const FreeCard copy = one().free[1];
            EXPECT_EQ(copy.x, 130);
            ASSERT_TRUE(copy.media);
            EXPECT_EQ(openStore()->mediaData(copy.media->file), QByteArray("picture G"));
            const std::vector<Board> saved = storedBoards();
            const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& s) { return s.id == id(1); });
            ASSERT_NE(first, saved.end());
            EXPECT_EQ(first->free, one().free);
            break;
        }
        }
        held.reset();
        model.reset();
    }
}

// While the picture pool is busy, a Copy or Cut of a picture card waits for
// its picture to be read; what the user asks next takes effect after it, as
// if it had been there at once: a Paste pastes that picture, not what the
// clipboard held before; a later Copy is what the clipboard ends up holding;
// an Undo takes the Cut back and nothing older; Duplicate pressed again copies
// the copy, further on.
TEST_F(ClipboardTest, CommandsAskedWhileACopyIsReadFollowItInTheOrderAsked) {
    struct Case {
        const char* what;
        Command first;
        std::function<void()> then;
        std::function<bool()> landed;
        std::function<void()> check;
    };
    const auto clipTitles = [this] {
        std::vector<QString> titles;
        if (const auto clip = pasteboard->clipBytes ? CardClip::decode(*pasteboard->clipBytes) : std::nullopt)
            for (const FreeCard& c : clip->cards) titles.push_back(c.title);
        return titles;
    };
    const std::vector<Case> cases{
        {"copy, then paste", Command::copy,
         [this] { ASSERT_TRUE(model->clipboard().command(Command::paste, pasteboard)); },
         [this] { return one().free.size() == 3; },
         [this] {
             const FreeCard pasted = one().free[2];
             EXPECT_EQ(pasted.kind, FreeKind::image) << "the paste took what the clipboard held before the copy";
             EXPECT_EQ(pasted.x, 130);
             ASSERT_TRUE(pasted.media);
             EXPECT_EQ(written(pasted.media->file), QByteArray("picture H"));
         }},
        {"cut, then copy a note", Command::cut,
         [this] {
             model->setSelection(id(601));
             ASSERT_TRUE(model->clipboard().command(Command::copy, pasteboard));
         },
         [this] { return one().free.size() == 1; },
         [&] {
             EXPECT_EQ(clipTitles(), std::vector<QString>{"B"}) << "the earlier cut wrote over the later copy";
             EXPECT_EQ(pasteboard->plain, QString("B"));
         }},
        {"cut, then undo", Command::cut, [this] { model->undo(); },
         [this] { return pasteboard->clipBytes.has_value(); },
         [&] {
             EXPECT_EQ(one().free.size(), 2u) << "the cut card is gone after its undo";
             EXPECT_EQ(one().free.back().x, 500) << "the undo took back the step before the cut";
             EXPECT_EQ(clipTitles(), std::vector<QString>{"A"});
         }},
        {"duplicate twice", Command::duplicate,
         [this] { ASSERT_TRUE(model->clipboard().command(Command::duplicate, pasteboard)); },
         [this] { return one().free.size() == 4; },
         [this] {
             const Board after = one();
             EXPECT_EQ(after.free[2].x, 130);
             EXPECT_EQ(after.free[3].x, 160) << "the second copy lies on the first";
             EXPECT_EQ(after.free[3].y, 160);
             EXPECT_EQ(model->selection(), after.free[3].id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeCard picture = freshPictureCard("picture H");
        picture.title = "A";
        Board b = board(1);
        b.free = {picture, note(1, "B", "", 100, 400)};
        start(b);
        pasteboard->plain = "held before";
        model->update(id(1), [](Board& board) { board.free[1].x = 500; });  // a step to undo before the command's
        model->clearLastRecord();
        model->setSelection(picture.id);

        auto held = std::make_unique<HeldPicturePool>();
        ASSERT_TRUE(model->clipboard().command(c.first, pasteboard));
        c.then();
        held->release();
        ASSERT_TRUE(waitFor(c.landed));
        c.check();
        held.reset();
        model.reset();
    }
}

// A Cut whose pictures are still being read when the user goes on takes
// exactly the things it cut off their own board, as one undo step there, and
// leaves what the user picked meanwhile alone: on another board shown (a card
// typed in, cards marked), or another card picked on the cut board.
TEST_F(ClipboardTest, ACutLandingLateTakesOnlyWhatItCutAndLeavesThePickMadeMeanwhile) {
    struct Case {
        const char* what;
        int shown;  // the board in front when the cut lands
        std::optional<QUuid> selection, editing;
        std::set<QUuid> marked;
    };
    const std::vector<Case> cases{
        {"a card typed in on another board", 2, id(603), id(603), {}},
        {"cards marked on another board", 2, std::nullopt, std::nullopt, {id(603), id(604)}},
        {"another card picked on the cut board", 1, id(602), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FreeCard picture = freshPictureCard("picture K");
        Board b = board(1);
        b.free = {picture, note(1, "A", ""), note(2, "B", "", 100, 400)};
        Board other = board(2);
        other.free = {note(3, "C", ""), note(4, "D", "", 100, 400)};
        start(b, other);
        model->setMarked({picture.id, id(601)});

        auto held = std::make_unique<HeldPicturePool>();
        ASSERT_TRUE(model->clipboard().command(Command::cut, pasteboard));
        model->setScreen(WendleModel::Screen::board(id(c.shown)));
        model->setMarked(c.marked);
        model->setSelection(c.selection);
        model->setEditing(c.editing);
        held->release();
        ASSERT_TRUE(waitFor([&] { return pasteboard->clipBytes.has_value(); }));

        EXPECT_EQ(model->selection(), c.selection);
        EXPECT_EQ(model->editing(), c.editing);
        EXPECT_EQ(model->marked(), c.marked);
        ASSERT_EQ(one().free.size(), 1u);
        EXPECT_EQ(one().free[0].id, id(602));
        EXPECT_EQ(model->board(id(2))->free, other.free);
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->undo();
        EXPECT_EQ(one().free.size(), 3u) << "one undo brings back all the cut cards";
        EXPECT_EQ(model->board(id(2))->free, other.free);
        held.reset();
        model.reset();
    }
}
