#include "HandoffFixture.h"

#include "Support/OneCorePool.h"
#include "Support/TestVolumes.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Handoff/PieceFetcher.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleSync/HandoffListing.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

using Kind = HandoffFile::Kind;

QByteArray bytesOf(char c, int n) { return QByteArray(n, c); }
// Ids from 901 on keep the picture names apart from the ids of boards, sections and items used
// here.
QString pictureName(int n) { return id(900 + n).toString(QUuid::WithoutBraces) + QStringLiteral(".jpg"); }

class HandoffReceiveTest : public HandoffTest {
protected:
    // Board 10 with a sub-board 11, pictures 1 and 2 on them and a video on 10.
    HandoffPackage project(const QString& videoCopy = QStringLiteral("/elsewhere/videos/A.mov")) {
        // The files are sent in the order picture 1, picture 2, video, and tests rely on it:
        // files[1] is the second picture. At 5 bytes a piece, 23, 12 and 31 bytes make 5, 3 and 7
        // pieces.
        Board top = board(10);
        top.sections.push_back(BoardSection(id(300), SectionKind::moodboard, "Mood",
                                            {MediaItem(id(301), pictureName(1), 1.5, std::nullopt, false)}));
        // `videoCopy` is given both to the board and to the file of the package. It is where the
        // sender kept its copy, and the default path does not lie in this store.
        top.hero = HeroVideo{"/Users/x/Take.mov", "Take", 2, 1.7, videoCopy};
        Board sub = board(11, 10);
        sub.sections.push_back(BoardSection(id(302), SectionKind::moodboard, "Mood",
                                            {MediaItem(id(303), pictureName(2), 1, std::nullopt, false)}));
        return HandoffPackage(id(10), {top, sub},
                              {sendFile(Kind::picture, pictureName(1), bytesOf('a', 23)),
                               sendFile(Kind::picture, pictureName(2), bytesOf('b', 12)),
                               sendFile(Kind::video, "/Users/x/Take.mov", bytesOf('v', 31), videoCopy)});
    }
    // A file that cannot be opened gives "(none)", so a missing file is not mistaken for an empty
    // one.
    QByteArray media(const QString& name) const {
        QFile f(store->url(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    std::vector<QUuid> ids() const {
        std::vector<QUuid> out;
        for (const auto& b : model->boards()) out.push_back(b->id);
        return out;
    }
};

// Of the seven listings four are kept. Number 2 comes from this computer, 3 is sealed with another
// key and the label of 5 is not base64. The rest are sorted by date, newest first: 7 (40), then 4
// and 6 (both 30, in the order listed), then 1 (10).
TEST_F(HandoffReceiveTest, WaitingBoardsAreTheOtherComputersOwnNewestFirst) {
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    const HandoffLock stranger(QStringLiteral("someone else"));
    const auto label = [](const HandoffLock& l, const QByteArray& t) { return QString::fromLatin1(l.seal(t).toBase64()); };
    const auto at = [](double s) { return Date::fromReference(800'000'000 + s); };
    const std::vector<HandoffListing> listings = {
        {id(1), "other", label(senderLock, "Older"), 5, at(10)},
        {id(2), model->macID(), label(senderLock, "Mine"), 5, at(50)},
        {id(3), "other", label(stranger, "Foreign"), 5, at(60)},
        {id(4), "other", label(senderLock, "Same time, first"), 7, at(30)},
        {id(5), "other", "not*base64", 5, at(70)},
        {id(6), "other", label(senderLock, "Same time, second"), 8, at(30)},
        {id(7), "other", label(senderLock, QByteArray("Bad \xff bytes")), 9, at(40)},
    };
    JsonKit::Json list = JsonKit::Json::array();
    for (const HandoffListing& l : listings) list.push_back(l.toJson());
    JsonKit::Json body = JsonKit::Json::object();
    body["handoffs"] = list;
    const shareStandIn::Scripted listed{200, *JsonKit::dump(body)};
    standIn->script("GET", "/api/handoffs", listed, 2);
    int published = 0;
    QObject::connect(&handoff, &BoardHandoff::changed, [&](BoardHandoff::Field f) {
        if (f == BoardHandoff::Field::waitingBoards) ++published;
    });

    finish(handoff.checkOtherMac());
    std::vector<QString> titles;
    for (const WaitingBoard& w : handoff.waitingBoards()) titles.push_back(w.title);
    // A title that opens but is not valid UTF-8 is kept, with the bad byte shown as the
    // replacement character, so the board can still be brought here.
    EXPECT_EQ(titles, (std::vector<QString>{"Bad \uFFFD bytes", "Same time, first", "Same time, second", "Older"}));
    EXPECT_EQ(handoff.waitingBoards()[1], (WaitingBoard{id(4), "Same time, first", 7, at(30)}));
    EXPECT_EQ(published, 1);
    finish(handoff.checkOtherMac());
    EXPECT_EQ(published, 1) << "the same boards again are not published again";
    EXPECT_FALSE(handoff.checkingOtherMac());

    // A refresh while one waits on the service is dropped; the service's
    // own listing is empty now.
    standIn->hold("GET", "/api/handoffs");
    const Tasks::Task waiting = handoff.checkOtherMac();
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    EXPECT_TRUE(handoff.checkingOtherMac());
    // The second check returns a task that is finished already. The count of three requests
    // further down confirms it never reached the service: two answered checks and the held one.
    EXPECT_TRUE(handoff.checkOtherMac().isFinished());
    standIn->release();
    finish(waiting);
    EXPECT_EQ(sent("GET", "/api/handoffs").size(), 3u);
    EXPECT_TRUE(handoff.waitingBoards().empty());

    // A failing service, then sharing off, keep the list; no key empties it.
    standIn->script("GET", "/api/handoffs", listed, 1);
    finish(handoff.checkOtherMac());
    ASSERT_EQ(handoff.waitingBoards().size(), 4u);
    // The list survives a failure, since a service that does not answer says nothing about which
    // boards wait. A missing key is different: no title could be opened any more, so the list is
    // emptied.
    standIn->script("GET", "/api/handoffs", {503, "{}"});
    finish(handoff.checkOtherMac());
    EXPECT_EQ(handoff.waitingBoards().size(), 4u);
    online = false;
    finish(handoff.checkOtherMac());
    EXPECT_EQ(handoff.waitingBoards().size(), 4u);
    lock.reset();
    finish(handoff.checkOtherMac());
    EXPECT_TRUE(handoff.waitingBoards().empty());
}

// Follows one project from its listing to the end: files written, boards taken in, listing deleted
// on the service, and neither progress nor problem left over.
TEST_F(HandoffReceiveTest, BringingHereWritesEveryFileThenTakesTheBoardsIn) {
    storeBoards({board(1)});
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    const HandoffPackage package = project();
    sendPackage(package, "Spring");
    finish(handoff.checkOtherMac());
    ASSERT_EQ(handoff.waitingBoards().size(), 1u);
    std::vector<SendProgress> seen;
    QObject::connect(&handoff, &BoardHandoff::changed, [&](BoardHandoff::Field f) {
        // The end of the progress is announced too, when the board's entry is already gone, so
        // only announcements with an entry are recorded.
        if (f != BoardHandoff::Field::handoffProgress) return;
        const auto found = handoff.handoffProgress().find(id(10));
        if (found != handoff.handoffProgress().end()) seen.push_back(found->second);
    });

    const Tasks::Task bringing = handoff.bringHere(id(10));
    // The entry is there as soon as bringHere() returns, before any work has been waited for. It
    // is what a second start for the same board would meet.
    EXPECT_TRUE(handoff.handoffProgress().count(id(10)));
    EXPECT_TRUE(handoff.bringHere(id(10)).isFinished()) << "a second start while it runs does nothing";
    finish(bringing);

    // The boards brought here come before the one already stored, with the project ahead of its
    // sub-board.
    EXPECT_EQ(ids(), (std::vector{id(10), id(11), id(1)}));
    EXPECT_EQ(media(pictureName(1)), bytesOf('a', 23));
    EXPECT_EQ(media(pictureName(2)), bytesOf('b', 12));
    const Board& top = *model->boardHandle(id(10));
    ASSERT_TRUE(top.hero && top.hero->copy);
    // The sender's path means nothing on this computer, so the board must now point to the copy
    // written into this store's videos folder.
    EXPECT_EQ(QFileInfo(*top.hero->copy).path(), store->videosFolder());
    QFile video(*top.hero->copy);
    ASSERT_TRUE(video.open(QIODevice::ReadOnly));
    EXPECT_EQ(video.readAll(), bytesOf('v', 31));
    EXPECT_EQ(model->problem(), std::nullopt);
    EXPECT_TRUE(handoff.waitingBoards().empty());
    EXPECT_TRUE(handoff.handoffProgress().empty());
    EXPECT_EQ(sent("DELETE", "/api/handoffs/").size(), 1u);
    ASSERT_FALSE(seen.empty());
    // The first progress has no total, because the package has not been opened yet and its size is
    // unknown. The last one has done and total both at the package's size.
    EXPECT_EQ(seen.front(), (SendProgress{"Bringing it here", 0, 0}));
    EXPECT_EQ(seen.back().done, package.bytes());
    EXPECT_EQ(seen.back().total, package.bytes());
    EXPECT_EQ(filesIn("media").size(), 2u) << "no part file is left behind";
}

// From the fifth piece on, each arrives in the memory of one written before:
// a video in pieces of 700 bytes with a short last one, then a picture of one
// piece shorter still. Each file holds its own bytes only.
TEST_F(HandoffReceiveTest, PiecesArrivingInTheMemoryOfEarlierOnesHoldOnlyTheirOwnBytes) {
    makeHandoffModel();
    // Multiplying by the seed alone would repeat every 256 bytes. The added i >> 8 shifts each
    // run: byte 0 is 0 and byte 256 is 1, so bytes left from another piece show up in the
    // comparison.
    const auto patterned = [](qsizetype size, int seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * seed + (i >> 8));
        return bytes;
    };
    // 5613 bytes make nine pieces, eight of 700 and one of 13. The picture's 9 bytes then come in
    // a piece shorter than any before it, so a length kept from an earlier piece would be seen.
    const QByteArray videoBytes = patterned(8 * 700 + 13, 131);
    const QByteArray pictureBytes = patterned(9, 7);
    Board top = board(10);
    top.sections.push_back(BoardSection(id(300), SectionKind::moodboard, "Mood",
                                        {MediaItem(id(301), pictureName(1), 1.5, std::nullopt, false)}));
    top.hero = HeroVideo{"/Users/x/Take.mov", "Take", 2, 1.7, QStringLiteral("/elsewhere/videos/A.mov")};
    const HandoffPackage package(id(10), {top},
                                 {sendFile(Kind::video, "/Users/x/Take.mov", videoBytes, *top.hero->copy, 700),
                                  sendFile(Kind::picture, pictureName(1), pictureBytes, std::nullopt, 700)});
    sendPackage(package, "Spring");
    finish(model->handoff().bringHere(id(10)));
    ASSERT_EQ(model->problem(), std::nullopt);
    const Board& here = *model->boardHandle(id(10));
    ASSERT_TRUE(here.hero && here.hero->copy);
    QFile video(*here.hero->copy);
    ASSERT_TRUE(video.open(QIODevice::ReadOnly));
    EXPECT_EQ(video.readAll(), videoBytes);
    EXPECT_EQ(media(pictureName(1)), pictureBytes);
}

// Each case spoils one thing and expects the same outcome: boards unchanged, the listing still
// waiting, no DELETE sent and no part file left. What differs is the message, "damaged" for what
// cannot be opened or accepted and the service's own for a piece that does not match its name.
TEST_F(HandoffReceiveTest, AProjectThatCannotBeOpenedChangesNothing) {
    storeBoards({board(1)});
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    const QString damaged = HandoffWords::message(HandoffProblem(HandoffProblem::Kind::damaged));
    const HandoffLock stranger(QStringLiteral("someone else"));
    // `change` alters the package before it is sent, and `box` replaces the sealed package after
    // that. Either may be null, which leaves that part as project() and sendPackage() made it.
    const struct {
        const char* what;
        std::function<void(HandoffPackage&)> change;
        std::function<QString(const HandoffPackage&)> box;  // none: the package's own
        QString problem;
    } cases[] = {
        {"another project", [](HandoffPackage& p) { p.project = id(12); }, nullptr, damaged},
        {"version 2", [](HandoffPackage& p) { p.version = 2; }, nullptr, damaged},
        {"no top board", [](HandoffPackage& p) { p.boards.erase(p.boards.begin()); }, nullptr, damaged},
        {"a top board with a parent", [](HandoffPackage& p) { p.boards[0].parent = id(1); }, nullptr, damaged},
        {"junk base64", nullptr, [](const HandoffPackage&) { return QStringLiteral("**junk**"); }, damaged},
        {"a box under another key", nullptr,
         [&](const HandoffPackage& p) { return QString::fromLatin1(stranger.seal(*p.encode()).toBase64()); }, damaged},
        {"a piece hashing wrong",
         [&](HandoffPackage& p) { standIn->putHandoffPiece(p.files[1].parts[1].toStdString(), "not it"); }, nullptr,
         ShareServer::Problem(ShareServer::Problem::Kind::unexpected, 0).message()},
        {"a piece under another key",
         [&](HandoffPackage& p) {
             // The part is renamed to the hash of the foreign box. The piece then matches its
             // name, and only opening it with the wrong key can fail.
             const QByteArray box = stranger.seal("abcde");
             p.files[1].parts[0] = HandoffLock::hash(box);
             standIn->putHandoffPiece(p.files[1].parts[0].toStdString(), box.toStdString());
         },
         nullptr, damaged},
        {"a refused picture name", [](HandoffPackage& p) { p.files[1].name = "../x"; }, nullptr, damaged},
        // Large enough to arrive in many reads, so most of it is opened before
        // its last byte shows it is not what was sent.
        {"a large piece whose seal fails at its end",
         [&](HandoffPackage& p) {
             // The last byte is flipped before the hash is taken, so the name fits the altered box
             // and the failure comes from the seal, after 3 MiB have been read.
             QByteArray box = senderLock.seal(QByteArray(3 * 1024 * 1024, 'q'));
             box[box.size() - 1] = char(box.back() ^ 0x01);
             p.files[1].parts[0] = HandoffLock::hash(box);
             standIn->putHandoffPiece(p.files[1].parts[0].toStdString(), box.toStdString());
         },
         nullptr, damaged},
        {"a large piece unlike its name",
         [&](HandoffPackage& p) {
             // The reverse of the case above: this box opens with the right key, but it is stored
             // under the name of another piece, so the hash check has to refuse it.
             standIn->putHandoffPiece(p.files[1].parts[0].toStdString(),
                                      senderLock.seal(QByteArray(3 * 1024 * 1024, 'r')).toStdString());
         },
         nullptr, ShareServer::Problem(ShareServer::Problem::Kind::unexpected, 0).message()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandoffPackage package = project();
        if (c.change) c.change(package);
        // Listed under 10 whatever the package says inside. In the first case the package names
        // project 12, and the mismatch must be found when 10 is brought here.
        sendPackage(package, "Spring", "other", id(10));
        // Puts a second listing for the same board in place of the first, with the box of the case
        // and no parts.
        if (c.box) {
            std::vector<QString> parts;
            server().putHandoff(id(10), "other", QString::fromLatin1(senderLock.seal("Spring").toBase64()), c.box(package),
                                parts, 1);
        }
        finish(handoff.checkOtherMac());
        const auto before = model->boards();
        model->setProblem(std::nullopt);
        finish(handoff.bringHere(id(10)));
        EXPECT_EQ(model->boards(), before);
        EXPECT_EQ(model->problem(), c.problem);
        ASSERT_EQ(handoff.waitingBoards().size(), 1u);
        EXPECT_TRUE(handoff.handoffProgress().empty());
        // Requests are not forgotten between cases, so this covers the cases run so far as well.
        EXPECT_TRUE(sent("DELETE").empty());
        for (const QString& f : filesIn("media") + filesIn("videos"))
            EXPECT_FALSE(f.startsWith(u'.')) << "a part file is left: " << f.toStdString();
        // Files finished before the failure stay in the store. They are removed here, or the next
        // case would find them already present and not fetch the pieces it has spoiled.
        for (const QString& f : filesIn("media")) QFile::remove(store->url(f));
        for (const QString& f : filesIn("videos")) QFile::remove(store->videosFolder() + u'/' + f);
    }
}

// The store's pictures folder turned read-only: the bringing stops at its
// first file and says the system's reason, with the board left waiting.
TEST_F(HandoffReceiveTest, AStoreThatCannotTakeTheFilesSaysWhyAndChangesNothing) {
    storeBoards({board(1)});
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    sendPackage(project(), "Spring");
    finish(handoff.checkOtherMac());
    const QByteArray folder = QFile::encodeName(store->mediaFolder());
    // The folder is bound onto itself to make it a mount point of its own. Only then can the
    // remount below turn it read-only without touching the rest of the file system.
    const TestVolumes::BoundFolder bound(store->mediaFolder(), store->mediaFolder());
    ASSERT_TRUE(bound.ok());
    ASSERT_EQ(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    const auto before = model->boards();

    finish(handoff.bringHere(id(10)));
    EXPECT_EQ(model->boards(), before);
    ASSERT_TRUE(model->problem());
    // The message must carry the system's text for a read-only file system and the path of picture
    // 1, the first file to be written.
    EXPECT_TRUE(model->problem()->contains(QString::fromLocal8Bit(std::strerror(EROFS)))) << model->problem()->toStdString();
    EXPECT_TRUE(model->problem()->contains(store->url(pictureName(1)))) << model->problem()->toStdString();
    EXPECT_EQ(handoff.waitingBoards().size(), 1u);
    EXPECT_TRUE(filesIn("media").isEmpty());
    EXPECT_TRUE(sent("DELETE").empty());
}

// Finished files are kept after a failure and serve the next try. Picture 1 is complete after the
// first, so the second fetches the parts of picture 2 and of the video, and nothing else.
TEST_F(HandoffReceiveTest, ASecondTryFetchesOnlyWhatDidNotArrive) {
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    HandoffPackage package = project();
    const std::string broken = package.files[1].parts[1].toStdString();
    sendPackage(package, "Spring");
    // The second picture's second piece is damaged on the service at first.
    standIn->putHandoffPiece(broken, "damaged");
    finish(handoff.bringHere(id(10)));
    ASSERT_TRUE(model->problem());
    EXPECT_EQ(media(pictureName(1)), bytesOf('a', 23)) << "a finished picture stays";
    EXPECT_EQ(filesIn("media").size(), 1u);

    // Mended, the second try starts at the second picture.
    sendFile(Kind::picture, pictureName(2), bytesOf('b', 12));
    ShareWork::servicePool().waitForDone();  // the first try's last fetches
    // Drops the requests recorded so far, so the list below holds those of the second try alone.
    // It has to follow the wait above, or a late fetch of the first try would be counted.
    standIn->forget();
    model->setProblem(std::nullopt);
    finish(handoff.bringHere(id(10)));
    EXPECT_EQ(model->problem(), std::nullopt);
    std::vector<std::string> fetched;
    for (const auto& r : sent("GET", "/api/handoffs/parts/")) fetched.push_back(r.path.substr(r.path.rfind('/') + 1));
    std::vector<std::string> expected;
    for (const HandoffFile& f : {package.files[1], package.files[2]})
        for (const QString& p : f.parts) expected.push_back(p.toStdString());
    // Pieces are fetched side by side and reach the service in no fixed order, so both lists are
    // sorted. Repeats are kept, which means a piece fetched once too often fails the test.
    std::sort(fetched.begin(), fetched.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fetched, expected);
    EXPECT_EQ(media(pictureName(2)), bytesOf('b', 12));
}

// Nothing has to be fetched here: picture 1 is in the store, the video's copy exists at the path
// the package names, and picture 2 is empty and so has no parts.
TEST_F(HandoffReceiveTest, AFileAlreadyHereIsNotFetchedAndAnEmptyFileIsMade) {
    makeHandoffModel();
    HandoffPackage package = project();
    // The video came back to the computer that sent it: its copy is here.
    const QString copy = store->videosFolder() + QStringLiteral("/Back.mov");
    QDir().mkpath(store->videosFolder());
    QFile here(copy);
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    here.write(bytesOf('v', 31));
    here.close();
    store->saveMediaAs(pictureName(1), bytesOf('a', 23));
    package = project(copy);
    package.files[1] = sendFile(Kind::picture, pictureName(2), QByteArray());
    EXPECT_TRUE(package.files[1].parts.empty());
    sendPackage(package, "Spring");
    finish(model->handoff().bringHere(id(10)));
    EXPECT_EQ(model->problem(), std::nullopt);
    EXPECT_TRUE(sent("GET", "/api/handoffs/parts/").empty());
    // media() would give "(none)" for a missing file, so this shows that the empty file was really
    // made.
    EXPECT_EQ(media(pictureName(2)), QByteArray());
    // The copy was found in place, so the board keeps its path instead of getting a new one.
    EXPECT_EQ(model->boardHandle(id(10))->hero->copy, copy);
}

// Two projects that share a picture, brought here at once: the one whose
// copy of it lands second finds the picture already here, as the other wrote
// it, and is brought here all the same.
TEST_F(HandoffReceiveTest, APictureAnotherBringingWroteMeanwhileIsTakenAsHere) {
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    const QByteArray picture = "abcdefghijklmnopqrstuvw";
    // The picture has 23 bytes. Pieces of 5 end with the 3 bytes "uvw" and pieces of 7 with the 2
    // bytes "vw", so holding a piece of the first project does not stop the second.
    const auto projectWith = [&](int n, int pieceBytes) {
        Board top = board(n);
        top.sections.push_back(BoardSection(id(n + 300), SectionKind::moodboard, "Mood",
                                            {MediaItem(id(n + 400), pictureName(1), 1.5, std::nullopt, false)}));
        // Cut otherwise, the same picture travels in pieces of other names.
        return HandoffPackage(id(n), {top}, {sendFile(Kind::picture, pictureName(1), picture, std::nullopt, pieceBytes)});
    };
    const HandoffPackage first = projectWith(10, 5);
    const HandoffPackage second = projectWith(20, 7);
    sendPackage(first, "Spring");
    sendPackage(second, "Summer");
    finish(handoff.checkOtherMac());
    ASSERT_EQ(handoff.waitingBoards().size(), 2u);
    // With its last piece held, the first project cannot finish the picture. The second is then
    // brought here completely, so the order in which the two copies land is certain.
    standIn->hold("GET", "/api/handoffs/parts/" + first.files[0].parts.back().toStdString(), true);
    const Tasks::Task bringing = handoff.bringHere(id(10));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    finish(handoff.bringHere(id(20)));
    ASSERT_EQ(model->problem(), std::nullopt);
    standIn->release();
    finish(bringing);

    EXPECT_EQ(model->problem().value_or("(none)").toStdString(), "(none)");
    EXPECT_TRUE(model->boardHandle(id(10)));
    EXPECT_TRUE(model->boardHandle(id(20)));
    EXPECT_TRUE(handoff.waitingBoards().empty());
    EXPECT_EQ(media(pictureName(1)), picture);
    // One file under the shared name also shows that the first project's own part file was cleared
    // away.
    EXPECT_EQ(filesIn("media"), QStringList{pictureName(1)}) << "no part file is left behind";
}

// A bringing that ends, failed or given up at quit, leaves no piece fetch
// running: the one the service holds is let go of at once instead of when the
// line falls idle a minute later.
TEST_F(HandoffReceiveTest, AnEndedBringingLeavesNoFetchRunning) {
    // Looks at the three pools a bringing might use: service calls, handoff work and Qt's global
    // pool.
    const auto nothingRuns = [] {
        return ShareWork::servicePool().activeThreadCount() == 0 && BoardHandoff::workPool().activeThreadCount() == 0 &&
               QThreadPool::globalInstance()->activeThreadCount() == 0;
    };
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "a damaged piece");
        makeHandoffModel();
        HandoffPackage package = project();
        // Pieces of bytes unlike each other, so no two share a name.
        package.files[0] = sendFile(Kind::picture, pictureName(1), "abcdefghijklmnopqrstuvw");
        sendPackage(package, "Spring");
        // The first piece fails once the second is held (quitting: the first
        // is held).
        if (!quitting) {
            standIn->putHandoffPiece(package.files[0].parts[0].toStdString(), "damaged");
            standIn->answerOnceHeld("GET", "/api/handoffs/parts/" + package.files[0].parts[0].toStdString());
        }
        // When quitting, the first piece is held and nothing has failed yet. Otherwise it is the
        // second, so that a fetch is still waiting when the first piece turns out damaged.
        standIn->hold("GET", "/api/handoffs/parts/" + package.files[0].parts[quitting ? 0 : 1].toStdString());
        const Tasks::Task bringing = model->handoff().bringHere(id(10));
        ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
        // Destroying the model is what quitting means here. The task is not waited for in that
        // round.
        if (quitting) model.reset();
        else finish(bringing);
        EXPECT_TRUE(waitFor(nothingRuns)) << "a fetch still waits on the service";
        EXPECT_EQ(standIn->held(), 1);
        standIn->release();
        ASSERT_TRUE(waitFor(nothingRuns));
        EXPECT_TRUE(filesIn("media").isEmpty());
        model.reset();
        standIn = std::make_unique<shareStandIn::StandIn>();
    }
}

// Quitting while the package itself is being asked for lets go of that call
// too: nothing is left waiting on the service.
TEST_F(HandoffReceiveTest, QuittingWhileThePackageIsAskedForLeavesNoCallRunning) {
    makeHandoffModel();
    sendPackage(project(), "Spring");
    // The service is asked with the id in capitals and without braces. The hold must spell the
    // path the same way, or it would match no request.
    standIn->hold("GET", "/api/handoffs/" + id(10).toString(QUuid::WithoutBraces).toUpper().toStdString());
    const Tasks::Task bringing = model->handoff().bringHere(id(10));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    model.reset();
    // The pool has to empty while the answer is still held, so the release that follows cannot be
    // what ended the call.
    EXPECT_TRUE(waitFor([] { return ShareWork::servicePool().activeThreadCount() == 0; }))
        << "the package's call still waits on the service";
    standIn->release();
    ShareWork::servicePool().waitForDone();
    EXPECT_TRUE(filesIn("media").isEmpty());
}

// The global thread pool, which Qt's painter fills with, has one thread on a
// one-core machine: a bringing the service holds keeps off it, or the screen
// would wait for the service to answer before it is drawn.
TEST_F(HandoffReceiveTest, ABringingTheServiceHoldsLeavesThePainterItsPool) {
    const OneCorePool oneCore;
    makeHandoffModel();
    sendPackage(project(), "Spring");
    standIn->hold("GET", "/api/handoffs/" + id(10).toString(QUuid::WithoutBraces).toUpper().toStdString());
    const Tasks::Task bringing = model->handoff().bringHere(id(10));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    std::atomic<bool> painted = false;
    // Stands for the painter's work. If the held bringing occupied the pool's only thread, this
    // would stay queued and `painted` would remain false.
    QThreadPool::globalInstance()->start([&painted] { painted = true; });
    EXPECT_TRUE(waitFor([&] { return painted.load(); })) << "the painter's work waits on the service";
    standIn->release();
    finish(bringing);
    EXPECT_EQ(model->problem(), std::nullopt);
    // The queued task refers to the local `painted`, so it must have run before the test returns,
    // even if the check above failed.
    QThreadPool::globalInstance()->waitForDone();
}

// The two obstacles are met one at a time: first no key with sharing on, then the key back with
// sharing off. Each has its own message, and neither leaves a board or a progress entry behind.
TEST_F(HandoffReceiveTest, NoKeyOrSharingOffSaySoAndChangeNothing) {
    makeHandoffModel();
    sendPackage(project(), "Spring");
    lock.reset();
    finish(model->handoff().bringHere(id(10)));
    EXPECT_EQ(model->problem(), HandoffWords::message(HandoffProblem(HandoffProblem::Kind::noKey)));
    lock = senderLock;
    online = false;
    finish(model->handoff().bringHere(id(10)));
    EXPECT_EQ(model->problem(), "Sharing isn't switched on yet. Nothing has left this computer.");
    EXPECT_TRUE(model->boards().empty());
    EXPECT_TRUE(model->handoff().handoffProgress().empty());
}

// A refresh that asked the service before a bringing ended gets a listing
// that still names the project (the service here forgets it only after the
// listing was read): the project, here now, is not offered again.
TEST_F(HandoffReceiveTest, ARefreshAskedBeforeABringingEndedDoesNotOfferItAgain) {
    makeHandoffModel();
    BoardHandoff& handoff = model->handoff();
    sendPackage(project(), "Spring");
    finish(handoff.checkOtherMac());
    ASSERT_EQ(handoff.waitingBoards().size(), 1u);
    // Holds the refresh with its listing not yet delivered, so that the whole bringing takes place
    // between its question and its answer.
    standIn->hold("GET", "/api/handoffs", true);
    const Tasks::Task checking = handoff.checkOtherMac();
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    standIn->script("DELETE", "/api/handoffs/" + id(10).toString(QUuid::WithoutBraces).toUpper().toStdString(),
                    shareStandIn::replyWith(200, "{}"), 1);
    finish(handoff.bringHere(id(10)));
    ASSERT_EQ(model->problem(), std::nullopt);
    ASSERT_TRUE(model->boardHandle(id(10)));
    // The bringing itself took the project off the list. The same check after the release is the
    // one that catches a stale listing putting it back.
    EXPECT_TRUE(handoff.waitingBoards().empty());

    standIn->release();
    finish(checking);
    EXPECT_TRUE(handoff.waitingBoards().empty()) << "the stale listing offered the project again";
}

// A fetch waiting to try again after a busy answer ends at once when its
// fetcher gives up (a failed bringing) or the feature's stop comes (quitting):
// it does not hold a share thread through its last, 8-second wait, reached
// after waits of 1, 2 and 4 seconds.
TEST(PieceFetcherStops, AFetchWaitingToTryAgainEndsWithItsFetcher) {
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "the feature's stop" : "given up");
        // Shared with the lambda, which the server keeps and the pool's threads call, hence also
        // atomic.
        auto answered = std::make_shared<std::atomic<int>>(0);
        // This server answers from a function instead of the network, and each answer is 503. No
        // pause is replaced as in the fixture, so the waits between tries are real.
        const ShareServer busy(QUrl("https://share.example"), true, [answered](const ShareServer::Request&) {
            ++*answered;  // after the stop was looked at: this answer is waited after
            return ShareServer::Reply{503, QByteArray("{}")};
        });
        const HandoffLock lock(QStringLiteral("secret"));
        StopFlag feature;
        QThreadPool pool;
        PieceFetcher fetcher({HandoffLock::hash("piece")}, busy, lock, pool, &feature);
        fetcher.fill();
        // The fourth answer comes after 1 + 2 + 4 = 7 seconds. Stopping only then puts the fetch
        // into its longest wait, and the minute allowed leaves room for a slow machine.
        QDeadlineTimer fourTries(std::chrono::minutes(1));  // the waits take 7 s
        while (*answered < 4 && !fourTries.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(*answered, 4);
        if (quitting) feature.stop();
        else fetcher.cancelAll();
        // Five seconds is less than the 8-second wait, so the pool can be done in time only if the
        // wait was cut short. The count staying at 4 shows that no further try was made.
        EXPECT_TRUE(pool.waitForDone(5000)) << "the fetch still waits to try again";
        EXPECT_EQ(*answered, 4);
        // If the check above failed, the fetch is still running. It is waited for here, before the
        // locals it uses go out of scope.
        pool.waitForDone();
    }
}

}  // namespace
