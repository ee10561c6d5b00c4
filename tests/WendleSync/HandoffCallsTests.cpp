#include "WendleSync/HandoffKey.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/HandoffOpening.h"
#include "WendleSync/ShareServer.h"
#include "WendleSync/StopFlag.h"

#include "ShareStandIn.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

using namespace wendle;
using HandoffProblemKind = ShareServer::Problem::Kind;
using shareStandIn::Scripted;
using shareStandIn::StandIn;

namespace {

// A client of the stand-in over the network transport that records the waits
// between tries instead of waiting.
struct HandoffClient {
    explicit HandoffClient(const QUrl& base) : server(base, true, ShareServer::Network{shareStandIn::authority(), [](const QUrl&) { return true; }, {}}) {
        // The recorder returns at once, so tries follow each other without delay. It captures its
        // own share of the vector and never refers back to this object.
        server.setPause([waits = waits](int seconds) { waits->push_back(seconds); });
    }
    // The seconds asked for before each new try, in order; empty when the first try settles the
    // call.
    std::shared_ptr<std::vector<int>> waits = std::make_shared<std::vector<int>>();
    ShareServer server;
};

// Turns a thrown ShareServer::Problem into a value to compare, and gives nullopt when the call
// returns. Exceptions of unrelated types pass through, so a stop or a failed seal is not mistaken
// for a service problem.
template <class F>
std::optional<ShareServer::Problem> handoffProblemOf(F&& call) {
    try {
        call();
    } catch (const ShareServer::Problem& p) {
        return p;
    }
    return std::nullopt;
}

// Gives a valid name of 64 lower-case hex digits, the same on each call for one i, so a test can
// rebuild a name instead of keeping it. The hash is of the decimal text: nameOf(3) names the piece
// "3".
QString nameOf(int i) { return HandoffLock::hash(QByteArray::number(i)); }

// Holds letters as well as digits, so the upper-case spelling expected in paths differs from this
// one.
const QUuid kHandoffBoard = QUuid::fromString(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3}"));

// The lock takes this phrase as it is, though HandoffKey would not accept it as a key. Sealing is
// deterministic, so a box and its name come out the same each time.
const HandoffLock handoffCallsLock(QStringLiteral("the key of both test computers"));

}  // namespace

TEST(HandoffCalls, MissingNamesGoInBatchesOfTwoThousandAndComeBackInOrder) {
    StandIn service;
    HandoffClient client(service.base());
    std::vector<QString> names;
    // 4500 names make two full batches and a rest of 500; the two held names fall in the first and
    // the last batch.
    for (int i = 0; i < 4500; ++i) names.push_back(nameOf(i));
    service.putHandoffPiece(names[1].toStdString(), "held");
    service.putHandoffPiece(names[4499].toStdString(), "held");

    std::vector<QString> expected = names;
    // The later index goes first: erasing index 1 beforehand would shift names[4499] to 4498.
    expected.erase(expected.begin() + 4499);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(client.server.handoffMissing(names), expected);
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<std::size_t> sizes;
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/api/handoffs/missing");
        sizes.push_back(nlohmann::json::parse(r.body)["hashes"].size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2000, 2000, 500}));
    // The first two batches cover indexes 0 to 3999, so the third has to begin at 4000.
    EXPECT_EQ(nlohmann::json::parse(requests[2].body)["hashes"][0], names[4000].toStdString());

    // An empty list is answered without a request; the record is cleared first so that it can show
    // this.
    service.forget();
    EXPECT_TRUE(client.server.handoffMissing({}).empty());
    EXPECT_TRUE(service.requests().empty());
}

// Uploads and downloads share one rule: 429, 500 and 503 lead to a new try, while 404, 413 and 400
// end the call at once. The waits double from one second, and the fifth try is the last.
TEST(HandoffCalls, PieceCallsTryAgainOnlyAfterBusyAndServerFailures) {
    const QByteArray plain = "eight mebibytes, give or take";
    const QByteArray box = handoffCallsLock.seal(plain);
    const QString name = HandoffLock::hash(box);
    const std::string path = "/api/handoffs/parts/" + name.toStdString();
    const struct {
        const char* what;
        std::vector<int> statuses;  // scripted before the stand-in's own answer
        // Empty when the call is to succeed in the end.
        std::optional<ShareServer::Problem> problem;
        // One wait for each new try: five failures leave four gaps of 1, 2, 4 and 8 seconds, with
        // none after the last failure.
        std::vector<int> waits;
    } cases[] = {
        {"two 503s", {503, 503}, std::nullopt, {1, 2}},
        {"busy then 500", {429, 500}, std::nullopt, {1, 2}},
        {"five 503s", {503, 503, 503, 503, 503}, ShareServer::Problem(HandoffProblemKind::unexpected, 503), {1, 2, 4, 8}},
        {"404", {404}, ShareServer::Problem(HandoffProblemKind::notOnServer), {}},
        {"413", {413}, ShareServer::Problem(HandoffProblemKind::tooBig), {}},
        {"400", {400}, ShareServer::Problem(HandoffProblemKind::unexpected, 400), {}},
    };
    for (const auto& c : cases) {
        for (const bool upload : {true, false}) {
            StandIn service;
            // Only a download finds the piece stored beforehand. For an upload it is absent, so
            // finding it at the end proves that the successful try delivered it.
            if (!upload) service.putHandoffPiece(name.toStdString(), box.toStdString());
            for (int status : c.statuses) service.script(upload ? "PUT" : "GET", path, Scripted{status, "{}"}, 1);
            HandoffClient client(service.base());
            const auto problem = handoffProblemOf([&] {
                if (upload) {
                    client.server.putHandoffPart(box, name);
                } else {
                    // The comparison is reached only if the call returns; a failure leaves by
                    // exception and is judged below.
                    EXPECT_EQ(client.server.handoffPart(name, handoffCallsLock), plain);
                }
            });
            EXPECT_EQ(problem, c.problem) << c.what << (upload ? " up" : " down");
            EXPECT_EQ(*client.waits, c.waits) << c.what << (upload ? " up" : " down");
            // A success needs one request beyond the scripted failures: two 503s make three
            // requests. A call that gives up sends no more than the scripted ones: five 503s make
            // five.
            EXPECT_EQ(service.requests().size(), c.problem ? c.statuses.size() : c.statuses.size() + 1) << c.what;
            if (upload && !c.problem) {
                EXPECT_TRUE(service.hasHandoffPiece(name.toStdString()));
            }
        }
    }
}

TEST(HandoffCalls, ACutLineAndAPieceUnlikeItsNameAreNotTriedAgain) {
    // Listening and closing again yields a port that was free a moment ago, so a connection to it
    // is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    HandoffClient closed(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)));
    EXPECT_EQ(handoffProblemOf([&] { closed.server.putHandoffPart("box", nameOf(1)); }),
              ShareServer::Problem(HandoffProblemKind::testServerOff));
    EXPECT_TRUE(closed.waits->empty());

    StandIn service;
    HandoffClient client(service.base());
    service.putHandoffPiece(nameOf(1).toStdString(), "other bytes");
    EXPECT_EQ(handoffProblemOf([&] { client.server.handoffPart(nameOf(1), handoffCallsLock); }),
              ShareServer::Problem(HandoffProblemKind::unexpected, 0));
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_TRUE(client.waits->empty());
    // A name that is not a digest never reaches a path.
    service.forget();
    // A path that climbs out of its folder, a digest in upper case, and one of 63 digits instead
    // of 64: each is refused before a request is made, in both directions.
    for (const QString& bad : {QStringLiteral("../../api/handoffs"), nameOf(1).toUpper(), nameOf(1).left(63)}) {
        EXPECT_EQ(handoffProblemOf([&] { client.server.handoffPart(bad, handoffCallsLock); }),
                  ShareServer::Problem(HandoffProblemKind::unexpected, 0));
        EXPECT_EQ(handoffProblemOf([&] { client.server.putHandoffPart("x", bad); }),
                  ShareServer::Problem(HandoffProblemKind::unexpected, 0));
    }
    EXPECT_TRUE(service.requests().empty());
}

// The network transport sums and opens a piece while it arrives, over many
// reads; one from a transport that gives no sum is summed and opened once it
// is here. Either way only bytes that hash to the name and open under the key
// are taken.
TEST(HandoffCalls, APieceIsCheckedAgainstItsNameAndOpenedWhicheverSideSumsIt) {
    QByteArray plain(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    // The first term repeats every 256 bytes and the second changes every 4 KiB, so neighbouring
    // blocks that were swapped or read twice would alter the result.
    for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = char(i * 131 + (i >> 12));
    const QByteArray box = handoffCallsLock.seal(plain);
    const QString name = HandoffLock::hash(box);
    StandIn service;
    HandoffClient client(service.base());
    service.putHandoffPiece(name.toStdString(), box.toStdString());
    EXPECT_EQ(client.server.handoffPart(name, handoffCallsLock), plain);

    // The same box, once whole and once without its last byte. The short one must fail by its
    // hash, as a ShareServer problem, and not as a problem of the lock.
    for (const bool whole : {true, false}) {
        // The lambda is the whole transport, so the address is never contacted.
        const ShareServer unsummed(QUrl(QStringLiteral("https://share.invalid")), true, [&](const ShareServer::Request& r) {
            EXPECT_TRUE(r.sha256);
            return ShareServer::Reply{200, whole ? box : box.left(box.size() - 1)};
        });
        const auto problem = handoffProblemOf([&] { EXPECT_EQ(unsummed.handoffPart(name, handoffCallsLock), plain); });
        EXPECT_EQ(problem, whole ? std::nullopt
                                 : std::optional(ShareServer::Problem(HandoffProblemKind::unexpected, 0)));
    }
}

// A box that hashes to its name but does not open (another key, a bit turned
// at its tag or in its middle) fails once its last byte is in, after most of
// it was opened on the way; so does one opened by a transport that did not
// sum it, which can no longer be checked against its name.
TEST(HandoffCalls, APiecePartlyOpenedOnTheWayIsRefusedWhenItsSealFails) {
    QByteArray plain(2 * 1024 * 1024 + 77, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) plain[i] = char(i * 61 + (i >> 9));
    const QByteArray good = handoffCallsLock.seal(plain);
    QByteArray tagTurned = good;
    // The tag ends the box, so the last byte belongs to it. Writing to the copy detaches it and
    // leaves good as it was, which the runs further down rely on.
    tagTurned[tagTurned.size() - 1] = char(tagTurned.back() ^ 0x01);
    QByteArray middleTurned = good;
    middleTurned[middleTurned.size() / 2] = char(middleTurned[middleTurned.size() / 2] ^ 0x80);
    const struct {
        const char* what;
        QByteArray box;
    } cases[] = {
        {"another key", HandoffLock(QStringLiteral("someone else")).seal(plain)},
        {"a bit turned in the tag", tagTurned},
        {"a bit turned in the middle", middleTurned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is taken from the altered box, so the hash check passes and the seal alone
        // decides.
        const QString name = HandoffLock::hash(c.box);
        StandIn service;
        HandoffClient client(service.base());
        service.putHandoffPiece(name.toStdString(), c.box.toStdString());
        // The exception is the lock's own type, so a caller can tell a wrong key or a damaged box
        // from a service failure.
        EXPECT_THROW(client.server.handoffPart(name, handoffCallsLock), HandoffLock::Problem);
        EXPECT_EQ(service.requests().size(), 1u) << "a piece that does not open is not asked for again";
    }

    // A transport handing the bytes over in runs, as the network does.
    for (const bool summed : {true, false}) {
        SCOPED_TRACE(summed ? "summed" : "not summed");
        const QString name = HandoffLock::hash(good);
        qsizetype runs = 0;
        const ShareServer inRuns(QUrl(QStringLiteral("https://share.invalid")), true, [&](const ShareServer::Request& r) {
            QByteArray body = good;
            // arriving gets the start of the buffer and the count of all bytes there so far, not
            // the new run alone. The first count, 7, ends inside the 12-byte nonce, where there is
            // nothing to open yet. The step of 65539 is no multiple of the 16-byte cipher block,
            // so runs end at changing places within a block.
            for (qsizetype at = 7; at < body.size(); at += 65536 + 3) {
                r.arriving(body.data(), at);
                ++runs;
            }
            r.arriving(body.data(), body.size());
            // By now body has been opened in place and no longer holds the sealed bytes, so
            // hashing it cannot give the name; only a sum taken on the way can.
            return ShareServer::Reply{200, body, false, summed ? name : QString()};
        });
        if (summed) {
            EXPECT_EQ(inRuns.handoffPart(name, handoffCallsLock), plain);
        } else {
            EXPECT_EQ(handoffProblemOf([&] { inRuns.handoffPart(name, handoffCallsLock); }),
                      ShareServer::Problem(HandoffProblemKind::unexpected, 0));
        }
        // The box has 2097257 bytes, so the counts 7, 65546 and so on up to 2097255 make 33 runs:
        // the piece did come in parts.
        EXPECT_GT(runs, 30);
    }
}

// The pieces of a file arrive one after another in the same memory: a piece
// taken into the memory a longer one arrived in holds its own bytes only, and
// a longer one after it all of its own.
TEST(HandoffCalls, APieceArrivingInTheMemoryOfAnotherHoldsOnlyItsOwnBytes) {
    // Different seeds give the long and the short piece different patterns, so bytes left over
    // from one would show in the other.
    const auto patterned = [](qsizetype size, int seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * seed + (i >> 10));
        return bytes;
    };
    const QByteArray longPlain = patterned(3 * 1024 * 1024 + 5, 131);
    const QByteArray shortPlain = patterned(1000, 7);
    StandIn service;
    HandoffClient client(service.base());
    std::vector<QString> names;
    for (const QByteArray& plain : {longPlain, shortPlain, QByteArray()}) {
        const QByteArray box = handoffCallsLock.seal(plain);
        names.push_back(HandoffLock::hash(box));
        service.putHandoffPiece(names.back().toStdString(), box.toStdString());
    }

    // An empty array offers no memory to reuse yet. What comes back is the whole box buffer with
    // the opened bytes inside it, and plainIn picks them out from between nonce and tag.
    QByteArray box = client.server.handoffPartInto(names[0], handoffCallsLock, QByteArray());
    ASSERT_EQ(HandoffOpening::plainIn(box).toByteArray(), longPlain);
    const char* memory = box.constData();
    // The order matters, as each step starts from the buffer the one before left. Going back to
    // the long piece shows that shrinking keeps the room, and the empty piece shows the same for a
    // box of 28 bytes.
    const struct {
        const char* what;
        QString name;
        QByteArray plain;
    } cases[] = {
        {"a short piece after the long one", names[1], shortPlain},
        {"the long one again", names[0], longPlain},
        {"an empty piece", names[2], QByteArray()},
        {"the short one after the empty one", names[1], shortPlain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Moving hands over the only reference. With a second owner the array would detach on
        // writing, and the address would change.
        box = client.server.handoffPartInto(c.name, handoffCallsLock, std::move(box));
        EXPECT_EQ(box.constData(), memory) << "it arrived in the same memory";
        // For the short piece this is 1000 + 28 = 1028 bytes, in memory that has room for more
        // than 3 MiB.
        EXPECT_EQ(box.size(), c.plain.size() + HandoffLock::kOverhead);
        EXPECT_EQ(HandoffOpening::plainIn(box).toByteArray(), c.plain);
    }
    // In memory that held a piece, one unlike its name is refused all the same.
    service.putHandoffPiece(names[1].toStdString(), "other bytes");
    EXPECT_EQ(handoffProblemOf([&] { client.server.handoffPartInto(names[1], handoffCallsLock, std::move(box)); }),
              ShareServer::Problem(HandoffProblemKind::unexpected, 0));
}

TEST(HandoffCalls, AListingGoesUpReadsBackAndGoes) {
    StandIn service;
    HandoffClient client(service.base());
    // A QUuid keeps the value and not its spelling, so the upper case in the path below comes from
    // the call itself.
    const QUuid lower = QUuid::fromString(kHandoffBoard.toString().toLower());
    client.server.putHandoff(lower, QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("bGFi/el="),
                             QStringLiteral("Ym94"), {nameOf(1), nameOf(2)}, 1234);
    const auto put = service.requests().back();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/api/handoffs/0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    EXPECT_EQ(put.header("Content-Type"), "application/json");
    const std::string body = put.body;
    // Comparing parsed objects ignores the order of their keys, so the alphabetical order is
    // checked by position in the text that was sent.
    EXPECT_LT(body.find("\"box\""), body.find("\"bytes\""));
    EXPECT_LT(body.find("\"bytes\""), body.find("\"from\""));
    EXPECT_LT(body.find("\"from\""), body.find("\"label\""));
    EXPECT_LT(body.find("\"label\""), body.find("\"parts\""));
    EXPECT_EQ(nlohmann::json::parse(body),
              (nlohmann::json{{"box", "Ym94"}, {"bytes", 1234}, {"from", "0123456789abcdef0123456789abcdef"},
                              {"label", "bGFi/el="}, {"parts", {nameOf(1).toStdString(), nameOf(2).toStdString()}}}));

    const auto listed = client.server.handoffs();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].board, kHandoffBoard);
    EXPECT_EQ(listed[0].from, QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(listed[0].label, QStringLiteral("bGFi/el="));
    EXPECT_EQ(listed[0].bytes, 1234);
    // The upload carries no time, so sentAt is set by the service; the margin allows for a slow
    // run.
    EXPECT_LT(std::abs(listed[0].sentAt.secondsSince(Date::now())), 120.0);
    EXPECT_EQ(client.server.handoffBox(kHandoffBoard), QStringLiteral("Ym94"));
    client.server.deleteHandoff(kHandoffBoard);
    EXPECT_EQ(service.requests().back().path, "/api/handoffs/0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
    EXPECT_TRUE(client.server.handoffs().empty());
    EXPECT_EQ(handoffProblemOf([&] { client.server.handoffBox(kHandoffBoard); }),
              ShareServer::Problem(HandoffProblemKind::notOnServer));
}

TEST(HandoffCalls, OneListingThatDoesNotReadFailsTheWholeList) {
    const std::string good =
        R"({"board":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","from":"f","label":"l","bytes":1,"sentAt":"2025-03-01T09:30:00Z"})";
    // Each differs from the good listing in one field: no sentAt, a number as sentAt, a board that
    // is no id, a number as label.
    const char* bad[] = {
        R"({"board":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","from":"f","label":"l","bytes":1})",
        R"({"board":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","from":"f","label":"l","bytes":1,"sentAt":762514200})",
        R"({"board":"not an id","from":"f","label":"l","bytes":1,"sentAt":"2025-03-01T09:30:00Z"})",
        R"({"board":"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3","from":"f","label":7,"bytes":1,"sentAt":"2025-03-01T09:30:00Z"})",
    };
    StandIn service;
    HandoffClient client(service.base());
    // The good listing has to read on its own first, otherwise the failures below could come from
    // it.
    service.script("GET", "/api/handoffs", Scripted{200, "{\"handoffs\":[" + good + "]}"}, 1);
    ASSERT_EQ(client.server.handoffs().size(), 1u);
    for (const char* b : bad) {
        // The good entry stands in front, so a reader that kept what it had so far would return
        // one listing instead of throwing.
        service.script("GET", "/api/handoffs", Scripted{200, "{\"handoffs\":[" + good + "," + b + "]}"}, 1);
        EXPECT_THROW(client.server.handoffs(), ShareServer::DataProblem) << b;
    }
}

TEST(HandoffCalls, AStopEndsTheWaitBetweenTries) {
    auto stop = std::make_shared<StopFlag>();
    // Stopped before the call starts, yet one request still goes out: this flag is looked at only
    // in the pause.
    stop->stop();
    StandIn service;
    ShareServer server(service.base(), true, ShareServer::Network{shareStandIn::authority(), [](const QUrl&) { return true; }, {}});
    server.setPause(ShareServer::waitUnless(stop));
    const QString name = nameOf(3);
    service.script("PUT", "/api/handoffs/parts/" + name.toStdString(), Scripted{503, "{}"});
    EXPECT_THROW(server.putHandoffPart("3", name), StopFlag::Stopped);
    EXPECT_EQ(service.requests().size(), 1u);
}

// A send that fails gives up its other piece uploads: one held by the service
// ends at once, and one waiting to try again after a busy answer tries no more.
TEST(HandoffCalls, AStoppedPieceUploadGivesUpAtOnce) {
    StandIn service;
    HandoffClient client(service.base());
    // This flag goes into the call itself and can end a request under way, with
    // ShareServer::Stopped. The StopFlag further down acts through the pause and ends the call
    // with StopFlag::Stopped.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    service.hold("PUT", "/api/handoffs/parts/");
    // Written by the upload thread and read only after join, so it needs no lock.
    std::optional<bool> stopped;
    std::thread upload([&] {
        try {
            client.server.putHandoffPart("box", HandoffLock::hash("box"), stop);
            stopped = false;
        } catch (const ShareServer::Stopped&) {
            stopped = true;
        }
    });
    for (int look = 0; look < 15000 && service.held() == 0; ++look)  // the fail-safe: 30 s
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // An ASSERT would leave the test while the thread is still joinable, and the thread's
    // destructor would then end the process.
    EXPECT_GT(service.held(), 0) << "the upload reached the service";
    stop->store(true);
    upload.join();
    EXPECT_EQ(stopped, true);
    // Checked before release, while the service has not yet let the request through.
    EXPECT_FALSE(service.hasHandoffPiece(HandoffLock::hash("box").toStdString()));
    service.release();

    service.forget();
    const std::string path = "/api/handoffs/parts/" + nameOf(2).toStdString();
    service.script("PUT", path, Scripted{429, "{}"});
    auto flag = std::make_shared<StopFlag>();
    // The recording pause would let the tries go on; this one throws once its flag is stopped.
    client.server.setPause(ShareServer::waitUnless(flag));
    flag->stop();
    EXPECT_THROW(client.server.putHandoffPart("x", nameOf(2)), StopFlag::Stopped);
    EXPECT_EQ(service.requests().size(), 1u);
}

// A stop that comes while the wait between tries is already under way ends it
// at once, also when it comes through a flag that stops the waiting one.
TEST(HandoffCalls, AStopEndsAWaitAlreadyUnderWay) {
    StandIn service;
    HandoffClient client(service.base());
    const QString name = nameOf(4);
    service.script("PUT", "/api/handoffs/parts/" + name.toStdString(), Scripted{503, "{}"});
    auto outer = std::make_shared<StopFlag>();
    auto flag = std::make_shared<StopFlag>();
    // Only outer is stopped below, so the stop has to pass through this link to reach the flag
    // that is waited on.
    outer->alsoStops(flag);
    // An hour between tries, so that only the stop can end the wait.
    client.server.setPause([wait = ShareServer::waitUnless(flag)](int) { wait(3600); });
    auto upload = std::async(std::launch::async, [&] {
        try {
            client.server.putHandoffPart("x", name);
        } catch (const StopFlag::Stopped&) {
            return true;
        }
        return false;
    });
    // Stopping before a thread is inside the wait would only repeat the case of a flag stopped
    // beforehand.
    for (int look = 0; look < 15000 && flag->waiters() == 0; ++look)  // the fail-safe: 30 s
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(flag->waiters(), 1) << "the wait after the busy answer began";
    outer->stop();
    ASSERT_EQ(upload.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the wait went on";
    EXPECT_TRUE(upload.get());
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_TRUE(flag->stopped());

    // A flag made to follow one already stopped is stopped at once.
    auto late = std::make_shared<StopFlag>();
    outer->alsoStops(late);
    EXPECT_THROW(late->wait(std::chrono::minutes(1)), StopFlag::Stopped);
}

// The listing and the missing names are refused past kHandoffReplyLimit,
// while the largest missing answer a batch can have reads.
TEST(HandoffCalls, ListingAndMissingAnswersPastTheirLimitAreRefused) {
    std::string names;
    // Each name takes 64 digits and two quotes, with a comma before all but the first: 2000 names
    // make 133999 bytes.
    for (int i = 0; i < int(ShareServer::kMissingBatch); ++i)
        names += (i ? ",\"" : "\"") + nameOf(i).toStdString() + "\"";
    const std::string more = ",\"" + nameOf(1).toStdString() + "\"";
    std::string padding;
    while (padding.size() <= std::size_t(ShareServer::kHandoffReplyLimit)) padding += more;
    StandIn service;
    HandoffClient client(service.base());
    std::vector<QString> asked;
    for (int i = 0; i < int(ShareServer::kMissingBatch); ++i) asked.push_back(nameOf(i));
    service.script("POST", "/api/handoffs/missing", Scripted{200, "{\"missing\":[" + names + "]}"}, 1);
    EXPECT_EQ(client.server.handoffMissing(asked).size(), ShareServer::kMissingBatch);

    // The padding alone is longer than the limit. The answer is still valid JSON, so it is not
    // refused for failing to parse, and the problem carries the 200 it came with.
    service.script("POST", "/api/handoffs/missing", Scripted{200, "{\"missing\":[" + names + padding + "]}"}, 1);
    EXPECT_EQ(handoffProblemOf([&] { client.server.handoffMissing(asked); }),
              ShareServer::Problem(HandoffProblemKind::unexpected, 200));
    // The surplus sits outside the list of handoffs, which is empty: the limit counts the whole
    // answer, not the listings in it.
    service.script("GET", "/api/handoffs", Scripted{200, "{\"handoffs\":[],\"pad\":[\"x\"" + padding + "]}"}, 1);
    EXPECT_EQ(handoffProblemOf([&] { client.server.handoffs(); }),
              ShareServer::Problem(HandoffProblemKind::unexpected, 200));
}
