#include "ProjectSendFixture.h"

#include "FakePasteboard.h"
#include "HeldPicturePool.h"
#include "Support/SpecialFiles.h"
#include "WendleCore/Handoff/Handoff.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Sharing/BoardSharing.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <set>

using namespace wendle;
using namespace WendleHarness;

namespace {

class ProjectSendFlow : public ProjectSendTest {};

// A key that is missing or holds no string reads as empty text, so the comparison fails instead of
// the test stopping.
QString sentListingText(const QJsonObject& listing, const char* key) { return listing.value(QLatin1String(key)).toString(); }

// Keeps the order of the listing's array, so comparing the result with a sorted set checks the
// order of the parts too. A missing array reads the same as an empty one.
std::vector<QString> sentListingParts(const QJsonObject& listing) {
    std::vector<QString> parts;
    for (const QJsonValue& v : listing.value(QStringLiteral("parts")).toArray()) parts.push_back(v.toString());
    return parts;
}

}  // namespace

TEST_F(ProjectSendFlow, ASubBoardMovesItsWholeProjectAndItsHistoryGoes) {
    Board project = board(1);
    project.title = QStringLiteral("Spring shoot");
    Board sub = board(2, 1);
    Board deeper = board(3, 2);
    Board other = board(4);
    const QByteArray shared = distinct(5000, 1);
    const QString picture = putPicture(sub, shared);
    deeper.free.push_back(sub.free.back());  // the same picture on two boards
    // Ten bytes more than one piece holds, so this picture has to travel as two pieces.
    const QString second = putPicture(deeper, distinct(Handoff::pieceSize + 10, 2));
    const QString clip = putVideo(sub, QStringLiteral("clip.mov"), distinct(300, 3));
    putVideo(deeper, QStringLiteral("clip.mov"), distinct(300, 3));  // the same video twice
    // Belongs to another project: the count of three files further down would be four if it were
    // taken along.
    putPicture(other, distinct(700, 4));
    makeSendingModel({project, sub, deeper, other});
    // One step goes into the project's own history and one into Home's. Both are counted before
    // the send, so that the zeros at the end show the move cleared them.
    model->update(id(1), [](Board& b) { b.client = QStringLiteral("Hartley"); });
    model->recordUndo(WendleModel::UndoScope::home(), std::nullopt);
    ASSERT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 1u);
    ASSERT_EQ(undoSteps(*model, WendleModel::UndoScope::home()), 1u);

    struct Seen {
        QString step;
        bool projectMarked;
        bool subMarked;
    };
    std::vector<Seen> seen;
    // Progress is filed under the project's id, though the send starts from board 2. Changes of
    // other fields, the removal of the entry at the end and repeated reports of the same step are
    // passed over, which leaves one record for each step. The marks are read inside the handler,
    // because afterwards it could not be told when they were set.
    QObject::connect(&handoff(), &BoardHandoff::changed, &handoff(), [&](BoardHandoff::Field f) {
        const auto entry = handoff().handoffProgress().find(id(1));
        if (f != BoardHandoff::Field::handoffProgress || entry == handoff().handoffProgress().end()) return;
        if (!seen.empty() && seen.back().step == entry->second.step) return;
        seen.push_back({entry->second.step, model->board(id(1))->away.has_value(), model->board(id(2))->away.has_value()});
    });
    ASSERT_TRUE(ended(send(2)));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].step, HandoffWords::gettingReady());
    EXPECT_EQ(seen[1].step, HandoffWords::uploading());
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.projectMarked);  // the mark is on the project board from the start
        EXPECT_FALSE(s.subMarked);
    }
    EXPECT_TRUE(handoff().handoffProgress().empty());
    EXPECT_EQ(model->problem(), std::nullopt);
    EXPECT_EQ(model->board(id(1))->away, BoardAway{time.now});
    // Board 3 lies two levels below the marked board, so a board counts as away through its
    // project and needs no mark of its own.
    EXPECT_TRUE(model->isAway(id(3)));
    EXPECT_FALSE(model->isAway(id(4)));

    const std::optional<QJsonObject> put = listing(1);
    ASSERT_TRUE(put);
    EXPECT_EQ(sentListingText(*put, "from"), model->macID());
    EXPECT_EQ(label(*put), QStringLiteral("Spring shoot"));
    const HandoffPackage sentPackage = package(*put, 1);
    std::vector<QUuid> boardIDs;
    for (const Board& b : sentPackage.boards) boardIDs.push_back(b.id);
    // The project comes first, then its sub-boards going down; board 4 stays out.
    EXPECT_EQ(boardIDs, (std::vector{id(1), id(2), id(3)}));
    EXPECT_EQ(sentPackage.boards.front().away, BoardAway{time.now});

    // Board by board, pictures before videos, each file once.
    const std::vector<HandoffFile> files = sentPackage.files;
    // Boards 2 and 3 hold five media cards between them, but the shared picture and the clip are
    // each there twice, which leaves three files: board 2's picture, its video, then board 3's
    // second picture.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], (HandoffFile{HandoffFile::Kind::picture, picture, std::nullopt, 5000, pieceNames(shared)}));
    EXPECT_EQ(files[1].kind, HandoffFile::Kind::video);
    EXPECT_EQ(files[1].name, clip);
    EXPECT_EQ(files[2].name, second);
    EXPECT_EQ(files[2].parts.size(), 2u);
    // The set drops repeated piece names and sorts them, and the listing has to name its parts in
    // that same order. The bytes add up each file once: 5000 + 300 + the piece size + 10.
    std::set<QString> every;
    qint64 bytes = 0;
    for (const HandoffFile& f : files) {
        every.insert(f.parts.begin(), f.parts.end());
        bytes += f.size;
    }
    EXPECT_EQ(sentListingParts(*put), std::vector<QString>(every.begin(), every.end()));
    EXPECT_EQ(put->value(QStringLiteral("bytes")).toInteger(), bytes);
    for (const QString& name : every) EXPECT_TRUE(standIn->hasHandoffPiece(name.toStdString()));
    // As many uploads as there are different names, so no piece went up twice.
    EXPECT_EQ(pieceUploads().size(), every.size());

    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::of(id(1))), 0u);
    EXPECT_EQ(undoSteps(*model, WendleModel::UndoScope::home()), 0u);
    EXPECT_FALSE(model->canUndo());
    // The mark is kept in the boards file.
    model->saveAndWait();
    EXPECT_EQ(storedBoards().front().away, BoardAway{time.now});
}

TEST_F(ProjectSendFlow, ReadsWhatIsThereFromWhereTheStoreKeepsIt) {
    Board project = board(1);
    project.title.clear();
    // A picture card whose file was never written. Like the vanished video below, it is left out
    // without a problem being said, so two files travel from four media cards.
    FreeCard gone(QUuid::createUuid(), FreeKind::image, 10, 10);
    gone.media = MediaItem(QUuid::createUuid(), QStringLiteral("5B1A5F8E-0000-4000-8000-000000000001.jpg"), 1, std::nullopt,
                           false);
    project.free.push_back(gone);
    // The copy has 900 bytes and the video it stands for 800, so the size and the piece names in
    // the package tell which of the two was read.
    const QByteArray copyBytes = distinct(900, 5);
    const QString copy = putVideoCopy(QStringLiteral("7C9A3C7E-0000-4000-8000-000000000002.mov"), copyBytes);
    const QString copied = putVideo(project, QStringLiteral("copied.mov"), distinct(800, 6), copy);
    // A copy named outside the store's videos folder is never opened: the video's own file goes.
    const QString elsewhere = videoPath(QStringLiteral("not-a-copy.mov"));
    writeAt(elsewhere, distinct(700, 7));
    const QByteArray ownBytes = distinct(600, 8);
    const QString own = putVideo(project, QStringLiteral("own.mov"), ownBytes, elsewhere);
    putVideo(project, QStringLiteral("vanished.mov"), distinct(10, 9));
    // The file has to exist while the card is made and be gone before the send looks for it.
    QFile::remove(videoPath(QStringLiteral("vanished.mov")));
    makeSendingModel({project});

    ASSERT_TRUE(ended(send(1)));
    EXPECT_EQ(model->problem(), std::nullopt);
    const std::optional<QJsonObject> put = listing(1);
    ASSERT_TRUE(put);
    EXPECT_EQ(label(*put), QStringLiteral("Untitled board"));
    const std::vector<HandoffFile> files = package(*put, 1).files;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], (HandoffFile{HandoffFile::Kind::video, copied, copy, 900, pieceNames(copyBytes)}));
    // The entry still carries the copy's name as the card has it, but the 600 bytes are those of
    // the video itself, not the 700 of the file outside the folder.
    EXPECT_EQ(files[1], (HandoffFile{HandoffFile::Kind::video, own, elsewhere, 600, pieceNames(ownBytes)}));
}

// Opening a FIFO for reading ordinarily waits until something opens it for writing, so a send that
// simply opened the path could hang. Unlike a file that is missing, which is left out, this one
// stops the whole project, the good picture included.
TEST_F(ProjectSendFlow, AFifoInAVideosPlaceFailsAtOnceNamingIt) {
    Board project = board(1);
    putPicture(project, distinct(100, 1));
    putVideo(project, QStringLiteral("pipe.mov"), {});
    const QString pipe = videoPath(QStringLiteral("pipe.mov"));
    // putVideo has left an ordinary file at this path, and a FIFO cannot be made where a file
    // already stands.
    QFile::remove(pipe);
    ASSERT_TRUE(SpecialFiles::make(pipe, SpecialFiles::Kind::fifo));
    const SpecialFiles::Unstaller unstaller(pipe);
    makeSendingModel({project});

    ASSERT_TRUE(ended(send(1)));
    EXPECT_FALSE(unstaller.wasNeeded());
    EXPECT_EQ(model->problem(), HandoffWords::message(HandoffProblem(HandoffProblem::Kind::unreadable, pipe)));
    EXPECT_TRUE(model->problem()->contains(QStringLiteral("pipe.mov")));
    EXPECT_FALSE(model->isAway(id(1)));
    EXPECT_TRUE(handoff().handoffProgress().empty());
    // It failed while describing: the service was only asked whether a return
    // of the project waits there; nothing of it was asked after, nothing sent.
    ASSERT_EQ(standIn->requests().size(), 1u);
    EXPECT_EQ(sent("GET", "/api/handoffs").size(), 1u);
}

// The listing's sealed package may take 8,000,000 Base64 characters; Base64
// comes in fours, so the next size is 8,000,004.
TEST_F(ProjectSendFlow, APackageOverTheLimitStaysHereWithItsPiecesOnTheService) {
    Board fits = board(1);
    Board over = board(2);
    const QString fitsPicture = putPicture(fits, distinct(64, 1));
    const QString overPicture = putPicture(over, distinct(64, 2));
    makeSendingModel({fits, over});

    // The package as the send makes it, with the title of `length` characters.
    const auto packageBytes = [&](int n, const QString& picture, qsizetype length) {
        // Works on a copy, so trying out a length changes nothing in the model. The away mark is
        // set as well, because the send marks the project before packing it and the mark takes up
        // bytes of its own.
        Board b = *model->boardHandle(id(n));
        b.title = QString(length, u'x');
        b.away = BoardAway{time.now};
        const QByteArray bytes = distinct(64, n);
        const HandoffFile file{HandoffFile::Kind::picture, picture, std::nullopt, 64, pieceNames(bytes)};
        return HandoffPackage(id(n), {b}, {file}).encode()->size();
    };
    const struct {
        int board;
        QString picture;
        qsizetype sealed;  // bytes: 4 Base64 characters for every 3
        qsizetype characters;
    } cases[] = {{1, fitsPicture, 6'000'000, 8'000'000}, {2, overPicture, 6'000'001, 8'000'004}};
    for (const auto& c : cases) {
        // Sealing adds a fixed number of bytes, which are taken off first to get the size the
        // plain package must have.
        const qsizetype plain = c.sealed - HandoffLock::kOverhead;
        // Each further x adds one byte to the package, so a single measurement at 1000 characters
        // gives the length needed. If that package had 1500 bytes and 1600 were wanted, the title
        // would need 1000 + 1600 - 1500 = 1100 characters. The next line checks that the sum
        // holds.
        const qsizetype length = 1000 + plain - packageBytes(c.board, c.picture, 1000);
        ASSERT_EQ(packageBytes(c.board, c.picture, length), plain);
        // Base64 rounds up to whole groups of three bytes: (6,000,001 + 2) / 3 is 2,000,001
        // groups, and four characters for each make 8,000,004.
        ASSERT_EQ((c.sealed + 2) / 3 * 4, c.characters);
        model->updateQuietly(id(c.board), [&](Board& b) { b.title = QString(length, u'x'); });
        model->setProblem(std::nullopt);
        ASSERT_TRUE(ended(send(c.board)));
    }

    const std::optional<QJsonObject> listed = listing(1);
    ASSERT_TRUE(listed);
    EXPECT_EQ(sentListingText(*listed, "box").size(), 8'000'000);
    EXPECT_EQ(label(*listed), QString(1000, u'x'));  // the title's first thousand characters
    EXPECT_TRUE(model->isAway(id(1)));

    EXPECT_FALSE(listing(2));
    EXPECT_EQ(model->problem(), HandoffWords::message(HandoffProblem(HandoffProblem::Kind::tooBig)));
    EXPECT_FALSE(model->isAway(id(2)));
    // The piece had gone up before the package was refused, and the refusal does not take it back.
    EXPECT_TRUE(standIn->hasHandoffPiece(pieceNames(distinct(64, 2)).front().toStdString()));
}

TEST_F(ProjectSendFlow, RefusalsMarkNothingAndSendNothing) {
    Board away = board(3);
    // An earlier date than the test's clock, so a refused send that marked the board anew would
    // show.
    away.away = BoardAway{Date::fromReference(790'000'000)};
    Board project = board(1);
    putPicture(project, distinct(100, 1));
    makeSendingModel({project, board(2, 1), away});
    const QString off = ShareServer::Problem(ShareServer::Problem::Kind::switchedOff).message();
    const QString noKey = HandoffWords::message(HandoffProblem(HandoffProblem::Kind::noKey));
    const struct {
        const char* what;
        bool online;
        bool key;
        int board;
        // Empty where the send is refused without a word: a project already away, or an id no
        // board has.
        std::optional<QString> problem;
    } cases[] = {
        {"sharing off", false, true, 2, off},
        {"no key", true, false, 2, noKey},
        {"already away", true, true, 3, std::nullopt},
        {"an unknown board", true, true, 77, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        online = c.online;
        keyHere = c.key;
        model->setProblem(std::nullopt);
        ASSERT_TRUE(ended(send(c.board)));
        EXPECT_EQ(model->problem(), c.problem);
        EXPECT_EQ(model->board(id(1))->away, std::nullopt);
        EXPECT_EQ(model->board(id(3))->away, away.away);
        EXPECT_TRUE(handoff().handoffProgress().empty());
        EXPECT_TRUE(standIn->requests().empty());
    }

    // A send already running: a second one, from any board of the project, does nothing.
    online = keyHere = true;
    // The question about missing pieces comes before the uploads; holding it keeps the first send
    // running while the others are tried.
    standIn->hold("POST", "/api/handoffs/missing");
    const Tasks::Task first = send(1);
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 1; }));
    const SendProgress progress = handoff().handoffProgress().at(id(1));
    // The task comes back already finished, so the refusal is settled within the call and not
    // later.
    for (int again : {1, 2}) EXPECT_TRUE(send(again).isFinished());
    EXPECT_EQ(handoff().handoffProgress().at(id(1)), progress);
    standIn->release();
    ASSERT_TRUE(ended(first));
    EXPECT_EQ(sent("POST", "/api/handoffs/missing").size(), 1u);
    EXPECT_TRUE(listing(1));
}

// A client link's password sealed under a key this computer does not hold
// (the keyring did not answer one day, the store came from a backup) reads as
// none here, and the package carries the boards as they read: moved, the
// link would arrive without it and the other computer would put it open to
// anyone. The move is refused, naming the board, until the password is typed
// again; then it travels with the board.
TEST_F(ProjectSendFlow, AClientLinkWhosePasswordCannotBeReadHereKeepsTheProjectHere) {
    Board project = board(1);
    Board shared = board(2, 1);
    shared.title = QStringLiteral("Client page");
    shared.share = ShareState(ShareOptions(true, true, false, QStringLiteral("only-the-client-knows")));
    shared.share->link = ShareLink(id(500), ShareToken::make(), Date::fromReference(700'000'000));
    shared.share->published = Date::fromReference(700'000'100);
    // Written through a store with a seal of its own, before the model's store is opened, so that
    // the latter finds a password it cannot unseal. The assertion after opening makes sure of it.
    std::make_shared<Storage>(folder(), dir.path(), std::make_shared<PasswordSeal>(QByteArray(32, 'k')))
        ->saveBoards({project, shared});
    openSendingModel();
    ASSERT_TRUE(store->linkPasswordUnknown(id(2)));

    ASSERT_TRUE(ended(send(1)));
    // This refusal is told through the board's title here and not through the model's problem,
    // which stays empty.
    EXPECT_EQ(handoff().passwordUnread(), QStringLiteral("Client page"));
    EXPECT_EQ(model->problem(), std::nullopt);
    EXPECT_FALSE(model->isAway(id(1)));
    EXPECT_TRUE(handoff().handoffProgress().empty());
    EXPECT_TRUE(standIn->requests().empty());

    model->sharing().setShareOptions(ShareOptions(true, true, false, QStringLiteral("typed-again")), id(2));
    // Typing the password again also sends the link to the service. Waiting for that request keeps
    // it apart from the move that follows.
    ASSERT_TRUE(waitLong([&] { return sent("PUT", "/api/links/").size() == 1; }));
    // Emptied by hand, so that finding it empty after the second send shows that send did not
    // refuse.
    handoff().setPasswordUnread(std::nullopt);
    ASSERT_TRUE(ended(send(1)));
    EXPECT_EQ(handoff().passwordUnread(), std::nullopt);
    EXPECT_EQ(model->problem(), std::nullopt);
    const std::optional<QJsonObject> put = listing(1);
    ASSERT_TRUE(put);
    const HandoffPackage sentPackage = package(*put, 1);
    ASSERT_EQ(sentPackage.boards.size(), 2u);
    ASSERT_TRUE(sentPackage.boards[1].share);
    EXPECT_EQ(sentPackage.boards[1].share->options.password, QStringLiteral("typed-again"));
}

// A project without media: nothing to ask about, nothing to upload, and a
// listing of no parts; the edits come while the service holds the listing.
TEST_F(ProjectSendFlow, EditsDuringASendDoNothingAndTheBoardsAsTheyWereTravel) {
    makeSendingModel({board(1), board(2, 1)});
    standIn->hold("PUT", "/api/handoffs/");
    const Tasks::Task sending = send(2);
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 1; }));
    // The mark on the project covers its sub-board, so edits to either are dropped, and without a
    // problem being said.
    for (int n : {1, 2}) model->update(id(n), [](Board& b) { b.title = QStringLiteral("Changed meanwhile"); });
    model->cards().addCard(FreeKind::note, Point{10, 10}, id(2));
    EXPECT_EQ(model->board(id(1))->title, QStringLiteral("Board 1"));
    EXPECT_TRUE(model->board(id(2))->free.empty());
    standIn->release();
    ASSERT_TRUE(ended(sending));
    EXPECT_EQ(model->problem(), std::nullopt);
    const std::optional<QJsonObject> put = listing(1);
    ASSERT_TRUE(put);
    const HandoffPackage sentPackage = package(*put, 1);
    ASSERT_EQ(sentPackage.boards.size(), 2u);
    EXPECT_EQ(sentPackage.boards[1].title, QStringLiteral("Board 2"));
    EXPECT_TRUE(sentPackage.files.empty());
    EXPECT_EQ(sentListingParts(*put), std::vector<QString>{});
    EXPECT_EQ(put->value(QStringLiteral("bytes")).toInteger(), 0);
    EXPECT_TRUE(sent("POST", "/api/handoffs/missing").empty());
    EXPECT_TRUE(pieceUploads().empty());
}

// A pasted card lands at once and its picture is written after, on the
// picture pool: a move started meanwhile waits for the file, so the picture
// travels with its card instead of being left out as missing.
TEST_F(ProjectSendFlow, APicturePastedJustBeforeTheMoveTravelsWithItsCard) {
    Board project = board(1);
    putPicture(project, distinct(4000, 1));
    makeSendingModel({project});
    model->setScreen(WendleModel::Screen::board(id(1)));
    const auto pasteboard = std::make_shared<FakePasteboard>();
    model->setMarked({project.free.back().id});
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::copy, pasteboard));
    // The pool may be held only after this, since the copy reads its picture there too and would
    // never reach the pasteboard.
    ASSERT_TRUE(waitFor([&] { return pasteboard->count != 0; }));  // the picture is read on the pool
    auto held = std::make_unique<HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
    ASSERT_EQ(model->board(id(1))->free.size(), 2u);
    ASSERT_TRUE(model->board(id(1))->free.back().media);
    const QString pasted = model->board(id(1))->free.back().media->file;
    ASSERT_FALSE(QFileInfo::exists(store->url(pasted))) << "still being written";

    const Tasks::Task sending = send(1);
    // The progress entry shows that the send has begun while the picture is still unwritten;
    // releasing the pool any earlier could let the file land first and prove nothing.
    ASSERT_TRUE(waitLong([&] { return handoff().handoffProgress().count(id(1)) > 0; }));
    held->release();
    ASSERT_TRUE(ended(sending));
    EXPECT_EQ(model->problem(), std::nullopt);
    const std::optional<QJsonObject> put = listing(1);
    ASSERT_TRUE(put);
    std::vector<QString> names;
    for (const HandoffFile& file : package(*put, 1).files) names.push_back(file.name);
    EXPECT_NE(std::find(names.begin(), names.end(), pasted), names.end()) << "the pasted picture was left behind";
    // The pasted picture has a file name of its own, so it counts beside the one it was copied
    // from.
    EXPECT_EQ(names.size(), 2u);
}

// A project made this run goes while Home's last step is its making: an undo
// on Home meanwhile never takes away the project on its way, and when the send
// then fails the project is here, editable, with what it held.
TEST_F(ProjectSendFlow, AnUndoOnHomeDuringASendLeavesTheProjectHere) {
    makeSendingModel({board(1)});
    const QUuid made = model->createBoard(QStringLiteral("Moving"), QString(), LayoutKind::blank);
    model->update(made, [&](Board& b) { putPicture(b, distinct(100, 1)); });
    // Undo works on the history of the screen shown, and the step that made the project is in
    // Home's.
    model->setScreen(WendleModel::Screen::home());
    standIn->hold("POST", "/api/handoffs/missing");
    const Tasks::Task sending = handoff().sendToOtherMac(made);
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 1; }));
    ASSERT_TRUE(model->isAway(made));
    // Home's step is still there to undo, as the histories are only cleared once a send has
    // succeeded.
    ASSERT_TRUE(model->canUndo());
    model->undo();
    EXPECT_TRUE(model->boardHandle(made));
    EXPECT_TRUE(model->boardHandle(id(1)));

    // The service's path has the id in capitals and without braces, and the scripted reply has to
    // name it exactly.
    const std::string listed = "/api/handoffs/" + made.toString(QUuid::WithoutBraces).toUpper().toStdString();
    // Set while the earlier question is still held, so the refusal is in place before the listing
    // is put. The send then fails at its last step, after the project was marked, and has to take
    // the mark off again.
    standIn->script("PUT", listed, shareStandIn::replyWith(403, "{}"));
    standIn->release();
    ASSERT_TRUE(ended(sending));
    EXPECT_TRUE(model->problem());
    ASSERT_TRUE(model->boardHandle(made));
    EXPECT_FALSE(model->isAway(made));
    EXPECT_EQ(model->board(made)->free.size(), 1u);
    model->saveNow();
    EXPECT_EQ(storedBoards().size(), 2u);
}
