// Live updates of shared boards on the model's clock, moved by hand: a quick
// pass 4 s after the last change, a full pass with the PDF 60 s after it, a
// retry 30 s after a failure, and one push of a board at a time.
#include "ShareSendFixture.h"

#include "Platform/Folders.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QDir>

using namespace wendle;
using namespace WendleHarness;

namespace {

using LiveProblemKind = ShareServer::Problem::Kind;

class LiveSharesTest : public ShareSendTest {
protected:
    void SetUp() override {
        ShareSendTest::SetUp();
        std::vector<Board> boards{shown(1), shown(2)};
        boards[0].share->options.allowDownload = true;
        model.reset();
        name = "veskar wendle " + QUuid::createUuid().toString(QUuid::Id128);
        liveHome = Platform::dataHome() + u'/' + name;
        QDir().mkpath(liveHome);
        Storage(liveHome, Platform::dataHome()).saveBoards(boards);
        WendleModel::Setup s = setup();
        s.shareServer = [this] { return server(); };
        model = WendleModel::live(name, std::move(s));
        model->drawings().boardPDF = [this](const QUuid&, const CardHeights&) {
            return QtFuture::makeReadyFuture(Drawings::Paper{"%PDF-" + QByteArray::number(++pdfs), unread});
        };
        model->drawings().boardPreviewJPEG = [](const QUuid&, const CardHeights&) {
            return QtFuture::makeReadyFuture(std::optional<QByteArray>("\xFF\xD8preview"));
        };
    }
    void TearDown() override {
        ShareSendTest::TearDown();
        QDir(liveHome).removeRecursively();
    }
    // The note changed, and measured as the board screen lays it out.
    void edit(const QString& text) {
        model->update(id(1), [&](Board& b) {
            FreeCard note(id(11), FreeKind::note, 100, 100, 240);
            note.text = text;
            b.free = {note};
        });
        model->sharing().mergeCardHeights(measured);
    }
    std::size_t pagesPut() const { return sent("PUT", "/api/boards/").size(); }
    std::size_t pdfsPut() const {
        std::size_t n = 0;
        for (const shareStandIn::Recorded& r : sent("PUT", "/api/media/")) n += r.header("Content-Type") == "application/pdf";
        return n;
    }
    void advance(double seconds) { time.advance(seconds); }
    // The pages put so far number `pages`, and the push that put the last has
    // ended: its send, then the push itself, which lands after it (a pass
    // before that would only note the board again, to repeat the same push).
    bool pushed(std::size_t pages) {
        return waitFor([&] {
            return pagesPut() == pages && model->sharing().sending().empty() && !model->sharing().livePushing();
        });
    }
    // Published once, then once more with its PDF.
    void publish() {
        ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
        ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, true)), std::nullopt);
        ASSERT_TRUE(shown().share->pdf.has_value());
        standIn->forget();
    }

    const CardHeights measured{{id(11), 480}};
    QString name;
    QString liveHome;
    int pdfs = 0;
    int unread = 0;  // pictures the next PDFs could not read
};

TEST_F(LiveSharesTest, EditsEveryThreeSecondsPushOnceFourSecondsAfterTheLastAndThePDFAMinuteAfter) {
    publish();
    for (int i = 0; i < 20; ++i) {
        edit(QStringLiteral("take %1").arg(i));
        advance(3);
    }
    EXPECT_EQ(pagesPut(), 0u);
    advance(1);
    ASSERT_TRUE(pushed(1));
    EXPECT_EQ(pdfsPut(), 0u);
    EXPECT_EQ(shown().share->sentVersion, model->sharing().shareVersion(id(1), model->sharing().cardHeights()));
    advance(55.9);
    EXPECT_EQ(pdfsPut(), 0u);
    advance(0.2);
    ASSERT_TRUE(pushed(2));
    EXPECT_EQ(pdfsPut(), 1u);
    EXPECT_EQ(shown().share->pdfVersion, shown().share->sentVersion);
    advance(120);
    EXPECT_EQ(pagesPut(), 2u);  // nothing changed since
}

// The PDF clients download, made with pictures that could not be read, is
// said once it has gone; one whose pictures all read, or a send without a
// fresh PDF, says nothing.
TEST_F(LiveSharesTest, APDFSentWithPicturesThatCouldNotBeReadIsSaid) {
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, true)), std::nullopt);
    EXPECT_EQ(model->problem(), std::nullopt);

    unread = 2;
    edit(QStringLiteral("with a lost picture"));
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(model->problem(), std::nullopt) << "no PDF was made";
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, true)), std::nullopt);
    EXPECT_EQ(model->problem(), QStringLiteral("The PDF clients can download was sent, but 2 pictures couldn't be read "
                                               "and show as empty tiles."));
    EXPECT_EQ(pdfs, 2);
}

TEST_F(LiveSharesTest, ABoardNeverPublishedIsNotPushed) {
    edit(QStringLiteral("draft"));
    advance(61);
    EXPECT_TRUE(standIn->requests().empty());
}

TEST_F(LiveSharesTest, AFailedPushTriesAgainThirtySecondsLaterAndSharingOffOrABoardGoneTriesNothing) {
    publish();
    standIn->script("PUT", "/api/boards/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString(), {503, "{}"}, 1);
    edit(QStringLiteral("after"));
    advance(4);
    // The failure lands and schedules its retry.
    const std::size_t waits = time.waiting();
    ASSERT_TRUE(waitFor([&] { return time.waiting() == waits + 1; }));
    EXPECT_EQ(pagesPut(), 1u);
    advance(29.9);
    EXPECT_EQ(pagesPut(), 1u);
    advance(0.1 + 4);
    ASSERT_TRUE(pushed(2));
    EXPECT_EQ(shown().share->sentVersion, model->sharing().shareVersion(id(1), model->sharing().cardHeights()));

    const std::size_t waiting = time.waiting();
    model->sharing().liveFailed(std::make_exception_ptr(ShareServer::Problem(LiveProblemKind::switchedOff)));
    EXPECT_EQ(time.waiting(), waiting);
    // Nor does a board that went: nothing is left of it to push.
    model->sharing().liveFailed(std::make_exception_ptr(ShareWork::BoardGone()));
    EXPECT_EQ(time.waiting(), waiting);
    model->sharing().liveFailed(std::make_exception_ptr(ShareServer::Problem(LiveProblemKind::offline)));
    EXPECT_EQ(time.waiting(), waiting + 1);
}

// A refusal that trying again cannot change (a file too big to share, the
// service's storage or its number of boards used up) is not tried again every
// half minute, the same files sent each time: after the passes already due,
// the board goes with its next change, once the user has done something.
TEST_F(LiveSharesTest, APushRefusedForGoodIsNotTriedAgainUntilTheBoardChanges) {
    const std::string page = "/api/boards/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString();
    const auto idle = [&] { return !model->sharing().livePushing() && model->sharing().sending().empty(); };
    for (const char* code : {"StorageFull", "TooManyBoards", "TooBig"}) {
        SCOPED_TRACE(code);
        publish();
        standIn->script("PUT", page, shareStandIn::replyWith(413, std::string("{\"error\":\"") + code + "\"}"), 2);
        edit(QString::fromLatin1(code));
        advance(4);
        ASSERT_TRUE(waitFor(idle));
        ASSERT_EQ(pagesPut(), 1u);
        advance(56);  // the full pass, due already
        ASSERT_TRUE(waitFor(idle));
        ASSERT_EQ(pagesPut(), 2u);
        advance(300);
        ASSERT_TRUE(waitFor(idle));
        EXPECT_EQ(pagesPut(), 2u);

        edit(QString::fromLatin1(code) + QStringLiteral(", changed"));
        advance(4);
        ASSERT_TRUE(pushed(3));
        EXPECT_EQ(shown().share->sentVersion, model->sharing().shareVersion(id(1), model->sharing().cardHeights()));
    }
}

// A published page whose changes the service refuses, or cannot take now,
// keeps what the push met for the share panel, whose status line would
// otherwise promise the client the changes in a few seconds; the next push
// that goes clears it.
TEST_F(LiveSharesTest, WhatAFailedPushMetIsKeptForThePanelUntilAPushGoes) {
    publish();
    const QString key = BoardSharing::clientKey(id(1));
    const std::string page = "/api/boards/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString();
    const auto idle = [&] { return !model->sharing().livePushing() && model->sharing().sending().empty(); };
    const struct {
        shareStandIn::Scripted reply;
        LiveProblemKind kind;
    } cases[] = {
        {shareStandIn::replyWith(413, R"({"error":"TooBig"})"), LiveProblemKind::tooBig},
        {shareStandIn::replyWith(503, "{}"), LiveProblemKind::unexpected},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(round);
        standIn->script("PUT", page, c.reply, 1);
        edit(QStringLiteral("refused %1").arg(++round));
        advance(4);
        ASSERT_TRUE(waitFor(idle));
        const auto kept = model->sharing().shareProblems().find(key);
        ASSERT_NE(kept, model->sharing().shareProblems().end());
        EXPECT_EQ(kept->second, ShareServer::Problem(c.kind, 503).message());
        EXPECT_TRUE(model->sharing().shareNeedsUpdate(id(1), model->sharing().cardHeights()));

        edit(QStringLiteral("taken %1").arg(round));
        advance(4);
        ASSERT_TRUE(waitFor([&] { return idle() && !model->sharing().shareNeedsUpdate(id(1), model->sharing().cardHeights()); }));
        EXPECT_EQ(model->sharing().shareProblems().count(key), 0u);
    }
}

// What a push met is said of the link it went for: a new link put online
// meanwhile, which went, shows none of it.
TEST_F(LiveSharesTest, APushsProblemIsNotSaidOfALinkMadeWhileItWent) {
    publish();
    const QUuid old = shown().share->link->id;
    edit(QStringLiteral("changed"));
    standIn->hold("PUT", "/api/boards/");
    const Tasks::Task push = model->sharing().pushLive(id(1), false);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    standIn->script("PUT", "/api/links/" + old.toString(QUuid::WithoutBraces).toUpper().toStdString(),
                    shareStandIn::replyWith(413, R"({"error":"TooBig"})"), 1);
    model->sharing().newShareLink(id(1));
    const Tasks::Task renewed = model->sharing().putOnline(id(1), {});
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return push.isFinished() && renewed.isFinished(); }));
    ASSERT_TRUE(waitFor([&] { return !model->sharing().isStarting(id(1)) && !model->sharing().livePushing(); }));
    ASSERT_TRUE(shown().share->published.has_value());
    EXPECT_NE(shown().share->link->id, old);
    EXPECT_EQ(model->sharing().shareProblems().count(BoardSharing::clientKey(id(1))), 0u);
}

TEST_F(LiveSharesTest, ABoardMetWhilePushingIsPushedOnceMoreWhenThePushEnds) {
    publish();
    edit(QStringLiteral("one"));
    standIn->hold("PUT", "/api/boards/");
    const Tasks::Task push = model->sharing().pushLive(id(1), false);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    edit(QStringLiteral("two"));
    EXPECT_TRUE(model->sharing().pushLive(id(1), true).isFinished());  // only marked
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return push.isFinished(); }));
    ASSERT_TRUE(pushed(2));
    EXPECT_EQ(pdfsPut(), 0u);  // the running push's own flag
    EXPECT_EQ(shown().share->sentVersion, model->sharing().shareVersion(id(1), model->sharing().cardHeights()));
}

// A board laid out on screen goes online with its cards' measured heights. At
// the next start nothing has measured them yet: the board is not sent with
// every card at a guessed height instead (the client's page and PDF laid out
// anew, a long note cut to a short card). Once it is shown and measured, what
// changed since its last send goes.
TEST_F(LiveSharesTest, ABoardNotYetLaidOutAfterARestartGoesOnlyOnceShown) {
    edit(QStringLiteral("a long note, measured tall on screen"));
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), measured, false)), std::nullopt);
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), measured, true)), std::nullopt);
    ASSERT_TRUE(shown().share->pdf.has_value());
    model->phones().phoneLinkOn(id(1));  // the crew's page holds the board's page too
    ASSERT_EQ(finish(model->phones().sendToPhone(id(1), measured)), std::nullopt);
    // Changed just before quitting, the schedule had not come round.
    edit(QStringLiteral("a long note, changed before quitting"));
    model->saveAndWait();

    model.reset();
    standIn->forget();
    pdfs = 0;
    WendleModel::Setup s = setup();
    s.shareServer = [this] { return server(); };
    model = WendleModel::live(name, std::move(s));
    model->drawings().boardPDF = [this](const QUuid&, const CardHeights&) {
        return QtFuture::makeReadyFuture(Drawings::Paper{"%PDF-" + QByteArray::number(++pdfs), 0});
    };
    // A push is under way from its pass on: once none is, none was started.
    const auto idle = [&] { return !model->sharing().livePushing() && model->sharing().sending().empty(); };
    advance(4);
    ASSERT_TRUE(waitFor(idle));
    advance(57);
    ASSERT_TRUE(waitFor(idle));
    EXPECT_EQ(pagesPut(), 0u);
    EXPECT_EQ(pdfs, 0);
    const auto dayPuts = [&] { return sent("PUT", "/api/shootdays/").size(); };
    EXPECT_EQ(dayPuts(), 0u);

    model->sharing().mergeCardHeights(measured);  // the board shown
    advance(3.9);
    EXPECT_FALSE(model->sharing().livePushing());
    advance(0.1);
    ASSERT_TRUE(pushed(1));
    EXPECT_EQ(dayPuts(), 1u);
    EXPECT_EQ(shown().share->sentVersion, model->sharing().shareVersion(id(1), measured));
    EXPECT_EQ(shown().phone->sentVersion, model->phones().phoneVersion(id(1), measured));
    const std::vector<shareStandIn::Recorded> page = sent("PUT", "/api/boards/");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_NE(page[0].body.find("\"h\":480"), std::string::npos) << page[0].body;
}

// The crew phones' half of a push: a phone page online follows the board's
// changes 4 s after the last, and ticks alone send nothing.
TEST_F(LiveSharesTest, APhonePageOnlineFollowsTheBoardButNotItsTicks) {
    model->update(id(1), [](Board& b) {
        Shot shot;
        shot.id = id(101);
        shot.number = QStringLiteral("1");
        ShotScene scene;
        scene.id = id(51);
        scene.shots = {shot};
        b.scenes = {scene};
    });
    BoardPhones& phones = model->phones();
    phones.phoneLinkOn(id(2));  // never online: never pushed
    phones.phoneLinkOn(id(1));
    ASSERT_EQ(finish(phones.sendToPhone(id(1), model->sharing().cardHeights())), std::nullopt);
    standIn->forget();
    advance(61);
    EXPECT_TRUE(standIn->requests().empty());

    const auto dayPuts = [&] { return sent("PUT", "/api/shootdays/").size(); };
    edit(QStringLiteral("call time six"));
    advance(3.9);
    EXPECT_EQ(dayPuts(), 0u);
    advance(0.1);
    ASSERT_TRUE(waitFor([&] { return dayPuts() == 1 && phones.sending().empty() && !model->sharing().livePushing(); }));
    EXPECT_EQ(shown().phone->sentVersion, phones.phoneVersion(id(1), model->sharing().cardHeights()));
    EXPECT_EQ(pagesPut(), 0u);  // the client link was never published

    standIn->forget();
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].done = true; });
    advance(61);
    EXPECT_TRUE(standIn->requests().empty());
}

// The crew phones' half likewise: what a push of the phone page online met
// is kept for the phone panel until a push of it goes.
TEST_F(LiveSharesTest, WhatAFailedPhonePushMetIsKeptForThePanelUntilAPushGoes) {
    BoardPhones& phones = model->phones();
    phones.phoneLinkOn(id(1));
    ASSERT_EQ(finish(phones.sendToPhone(id(1), model->sharing().cardHeights())), std::nullopt);
    const QString key = BoardPhones::phoneKey(id(1));
    const auto idle = [&] { return !model->sharing().livePushing() && phones.sending().empty(); };
    standIn->script("PUT", "/api/shootdays/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString(),
                    shareStandIn::replyWith(413, R"({"error":"StorageFull"})"), 1);
    edit(QStringLiteral("refused"));
    advance(4);
    ASSERT_TRUE(waitFor(idle));
    const auto kept = phones.shareProblems().find(key);
    ASSERT_NE(kept, phones.shareProblems().end());
    EXPECT_EQ(kept->second, ShareServer::Problem(LiveProblemKind::storageFull).message());
    EXPECT_TRUE(phones.phoneNeedsUpdate(id(1), model->sharing().cardHeights()));

    edit(QStringLiteral("taken"));
    advance(4);
    ASSERT_TRUE(waitFor([&] { return idle() && !phones.phoneNeedsUpdate(id(1), model->sharing().cardHeights()); }));
    EXPECT_EQ(phones.shareProblems().count(key), 0u);
}

}  // namespace
