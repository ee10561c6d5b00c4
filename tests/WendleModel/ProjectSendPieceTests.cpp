#include "ProjectSendFixture.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/HandoffWords.h"

#include <QFile>
#include <functional>
#include <set>
#include <string>

using namespace wendle;
using namespace WendleHarness;

namespace {

class ProjectSendPieces : public ProjectSendTest {};

constexpr qint64 kSendPiece = Handoff::pieceSize;

void cutSentFileTo(const QString& path, qint64 size) { ASSERT_TRUE(QFile::resize(path, size)); }

// The size stays the same, so only comparing content can find the change. XOR with a nonzero value
// changes any byte: 0x00 becomes 0x5A. The second seek goes back over the byte getChar has read.
void flipSentByte(const QString& path, qint64 at) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    char c = 0;
    ASSERT_TRUE(f.getChar(&c));
    ASSERT_TRUE(f.seek(at));
    ASSERT_TRUE(f.putChar(char(c ^ 0x5A)));
}

}  // namespace

// Every case is a project of its own; `meanwhile` runs between the two
// passes, while the service holds the question of what it lacks.
TEST_F(ProjectSendPieces, OnlyMissingPiecesGoAndEveryPieceReadAgainIsCompared) {
    const QByteArray half = distinct(kSendPiece, 40);
    const QByteArray twin = distinct(3000, 41);
    const QByteArray known = distinct(2000, 42);
    // Here uploads counts pieces sent and parts counts pieces listed: two equal halves give two
    // parts but one upload. In the cases with -1 the unchanged first piece may go up before the
    // second reading meets the change.
    const struct {
        const char* what;
        std::vector<QByteArray> files;
        std::function<void(const std::vector<QString>& paths)> meanwhile;
        std::vector<std::size_t> parts;  // per file
        int uploads;  // -1: a send that fails may or may not have sent a piece first
        bool lists;
        std::vector<QByteArray> alreadyThere;  // files whose pieces the service has
    } cases[] = {
        {"an empty file", {QByteArray()}, {}, {0}, 0, true, {}},
        {"exactly one piece", {distinct(kSendPiece, 1)}, {}, {1}, 1, true, {}},
        {"one byte over", {distinct(kSendPiece + 1, 2)}, {}, {2}, 2, true, {}},
        {"two equal files: the second is not read again",
         {twin, twin},
         [](const std::vector<QString>& paths) { QFile::remove(paths[1]); },
         {1, 1},
         1,
         true,
         {}},
        {"a file of two equal halves", {half + half}, {}, {2, }, 1, true, {}},
        {"a file of two equal halves, its second changed",
         {distinct(kSendPiece, 43) + distinct(kSendPiece, 43)},
         [](const std::vector<QString>& paths) { flipSentByte(paths[0], kSendPiece + 5); },
         {2},
         -1,
         false,
         {}},
        {"a changed byte", {distinct(4000, 3)}, [](const std::vector<QString>& paths) { flipSentByte(paths[0], 10); }, {1}, 0,
         false, {}},
        {"cut to a piece boundary",
         {distinct(2 * kSendPiece + 7, 4)},
         [](const std::vector<QString>& paths) { cutSentFileTo(paths[0], kSendPiece); },
         {3},
         -1,
         false,
         {}},
        {"a change where nothing is missing goes unnoticed",
         {distinct(1000, 5), known},
         [](const std::vector<QString>& paths) { flipSentByte(paths[1], 3); },
         {1, 1},
         1,
         true,
         {known}},
    };
    std::vector<Board> projects;
    std::vector<std::vector<QString>> paths;
    // Case i becomes board 10 + i, which the loop over the cases counts on when it works out the
    // project.
    int n = 10;
    for (const auto& c : cases) {
        Board b = board(n++);
        std::vector<QString> here;
        int k = 0;
        for (const QByteArray& bytes : c.files)
            here.push_back(putVideo(b, QStringLiteral("%1-%2.mov").arg(b.id.toString(QUuid::Id128)).arg(k++), bytes));
        projects.push_back(b);
        paths.push_back(here);
    }
    makeSendingModel(projects);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const int project = int(10 + i);
        for (const QByteArray& bytes : c.alreadyThere)
            for (const QString& name : pieceNames(bytes)) standIn->putHandoffPiece(name.toStdString(), "held already");
        standIn->forget();
        // The cases share one model, so a failed case's message must not be left for the next to
        // find.
        model->setProblem(std::nullopt);
        // Set before the send starts, or the question could be answered before the file is
        // changed.
        if (c.meanwhile) standIn->hold("POST", "/api/handoffs/missing");
        const Tasks::Task sending = send(project);
        if (c.meanwhile) {
            // One held request means the first reading is over and its names are with the service.
            ASSERT_TRUE(waitLong([&] { return standIn->held() == 1; }));
            c.meanwhile(paths[i]);
            standIn->release();
        }
        ASSERT_TRUE(ended(sending));

        if (c.uploads >= 0) {
            // Only this case's pieces count: an upload the case before gave up
            // may reach the service after it has been forgotten.
            std::set<std::string> mine;
            for (const QByteArray& bytes : c.files)
                for (const QString& name : pieceNames(bytes)) mine.insert(name.toStdString());
            // The names of what the file holds now count too, so an altered piece sent under its
            // new name is caught; for the changed byte the expected count is 0. A removed file
            // doesn't open and adds nothing.
            for (const QString& path : paths[i]) {
                QFile now(path);
                if (now.open(QIODevice::ReadOnly))
                    for (const QString& name : pieceNames(now.readAll())) mine.insert(name.toStdString());
            }
            std::size_t uploads = 0;
            // Requests are counted, not distinct names, so a repeated piece sent twice would show.
            for (const shareStandIn::Recorded& r : pieceUploads())
                if (mine.count(r.path.substr(r.path.rfind('/') + 1))) ++uploads;
            EXPECT_EQ(uploads, std::size_t(c.uploads));
        }
        EXPECT_TRUE(handoff().handoffProgress().empty());
        const std::optional<QJsonObject> put = listing(project);
        EXPECT_EQ(put.has_value(), c.lists);
        EXPECT_EQ(model->isAway(id(project)), c.lists);
        if (!c.lists) {
            EXPECT_EQ(model->problem(), HandoffWords::message(HandoffProblem(HandoffProblem::Kind::changed)));
            continue;
        }
        EXPECT_EQ(model->problem(), std::nullopt);
        const std::vector<HandoffFile> files = package(*put, project).files;
        ASSERT_EQ(files.size(), c.files.size());
        for (std::size_t f = 0; f < files.size(); ++f) {
            EXPECT_EQ(files[f].parts.size(), c.parts[f]);
            EXPECT_EQ(files[f].size, c.files[f].size());
            // Compared with the bytes as first written: where a known piece changes unnoticed, the
            // listing still names the old content.
            EXPECT_EQ(files[f].parts, pieceNames(c.files[f]));
        }
    }
    // One byte over a piece: its second piece holds that one byte.
    EXPECT_EQ(pieceNames(distinct(kSendPiece + 1, 2)).size(), 2u);
    EXPECT_TRUE(standIn->hasHandoffPiece(
        HandoffLock::hash(testLock().seal(distinct(kSendPiece + 1, 2).right(1))).toStdString()));
}

TEST_F(ProjectSendPieces, AtMostFourUploadsRunAndDoneReachesTotal) {
    Board project = board(1);
    const QByteArray bytes = distinct(5 * kSendPiece + 1, 7);  // six pieces, all missing
    putVideo(project, QStringLiteral("long.mov"), bytes);
    makeSendingModel({project});
    std::vector<SendProgress> seen;
    // The entry is gone once the send has ended, so the states are collected on the way and the
    // last one seen is the final progress.
    QObject::connect(&handoff(), &BoardHandoff::changed, &handoff(), [&](BoardHandoff::Field f) {
        const auto entry = handoff().handoffProgress().find(id(1));
        if (f == BoardHandoff::Field::handoffProgress && entry != handoff().handoffProgress().end())
            seen.push_back(entry->second);
    });
    standIn->hold("PUT", "/api/handoffs/parts/");
    const Tasks::Task sending = send(1);
    // Six pieces are missing and none is answered, so the count has to stop at four. The check of
    // mostHeld below extends the limit to the whole send.
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 4; }));
    EXPECT_EQ(pieceUploads().size(), 4u);
    standIn->release();
    ASSERT_TRUE(ended(sending));

    EXPECT_EQ(model->problem(), std::nullopt);
    EXPECT_TRUE(listing(1));
    EXPECT_EQ(standIn->mostHeld(), 4);
    EXPECT_EQ(pieceUploads().size(), 6u);
    for (const QString& name : pieceNames(bytes)) EXPECT_TRUE(standIn->hasHandoffPiece(name.toStdString()));
    ASSERT_FALSE(seen.empty());
    const SendProgress last = seen.back();
    EXPECT_EQ(last.step, HandoffWords::uploading());
    // Progress counts sealed bytes: each of the six pieces adds kOverhead to its plain size, so
    // the one-byte last piece counts as kOverhead + 1.
    EXPECT_EQ(last.total, 6 * HandoffLock::kOverhead + bytes.size());
    EXPECT_EQ(last.done, last.total);
}

TEST_F(ProjectSendPieces, AFailingUploadGivesUpTheOthersAndSaysTheServicesWord) {
    Board project = board(1);
    const QByteArray bytes = distinct(5 * kSendPiece + 1, 8);
    putVideo(project, QStringLiteral("long.mov"), bytes);
    makeSendingModel({project});
    const std::vector<QString> names = pieceNames(bytes);
    standIn->script("PUT", "/api/handoffs/parts/" + names[1].toStdString(), {413, R"({"error":"TooLarge"})"});
    standIn->hold("PUT", "/api/handoffs/parts/");
    // Nothing has been released, so a send that waited for its held uploads would run into the
    // two-minute limit here.
    ASSERT_TRUE(ended(send(1)));

    EXPECT_EQ(model->problem(), ShareServer::Problem(ShareServer::Problem::Kind::tooBig).message());
    EXPECT_FALSE(model->isAway(id(1)));
    EXPECT_TRUE(handoff().handoffProgress().empty());
    EXPECT_FALSE(listing(1));
    // The send ended with the service still holding what reached it: the
    // uploads under way were given up, not waited out, and none got through.
    for (const QString& name : names) EXPECT_FALSE(standIn->hasHandoffPiece(name.toStdString()));
    // Four uploads may be under way, and one more may start as the refused one leaves its place; a
    // sixth would mean the send went on after the failure.
    EXPECT_LE(pieceUploads().size(), 5u);
}
