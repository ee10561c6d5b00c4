// Sending a board to its client link through the sharing feature, against the
// loopback stand-in of the share service: the share version and its memo,
// sends queued one after another, the first publication and the updates
// after it, and the link switched on, renewed and off.
#include "FakePasteboard.h"
#include "HeldPicturePool.h"
#include "ShareSendFixture.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

using namespace wendle;
using namespace WendleHarness;

namespace {

using SendProblemKind = ShareServer::Problem::Kind;

std::string sendIdText(int n) { return id(n).toString(QUuid::WithoutBraces).toUpper().toStdString(); }

TEST_F(ShareSendTest, TheVersionFollowsOnlyWhatThePageShowsAndWhetherItMayBeDownloaded) {
    model->update(id(1), [](Board& b) {
        FreeCard note(id(11), FreeKind::note, 100, 100, 240);
        note.text = QStringLiteral("Pier at six");
        b.free = {note};
    });
    BoardSharing& sharing = model->sharing();
    const std::optional<QString> first = sharing.shareVersion(id(1), {{id(11), 80}});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 64);
    // Another board's card measured: the same version.
    EXPECT_EQ(sharing.shareVersion(id(1), {{id(11), 80}, {id(99), 300}}), first);
    EXPECT_NE(sharing.shareVersion(id(1), {{id(11), 120}}), first);
    EXPECT_EQ(sharing.shareVersion(id(1), {{id(11), 80}}), first);

    changeShare([](ShareState& s) { s.options.allowDownload = true; });
    const std::optional<QString> downloadable = sharing.shareVersion(id(1), {{id(11), 80}});
    EXPECT_NE(downloadable, first);
    changeShare([](ShareState& s) { s.options.allowDownload = false; });
    EXPECT_EQ(sharing.shareVersion(id(1), {{id(11), 80}}), first);

    model->studio().updateSettings([](StudioSettings& s) { s.studioName = QStringLiteral("Nord"); });
    EXPECT_NE(sharing.shareVersion(id(1), {{id(11), 80}}), first);
    EXPECT_EQ(sharing.shareVersion(id(77), {}), std::nullopt);
}

TEST_F(ShareSendTest, SharingSwitchedOffRefusesAtOnceAndSendsNothing) {
    online = false;
    int said = 0;
    QObject::connect(&model->sharing(), &BoardSharing::changed, [&] { ++said; });
    const std::optional<ShareServer::Problem> problem = finish(model->sharing().shareNow(id(1), {}, false));
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind(), SendProblemKind::switchedOff);
    EXPECT_TRUE(model->sharing().sending().empty());
    EXPECT_EQ(said, 0);
    EXPECT_TRUE(standIn->requests().empty());
}

// True when the finished task failed because its board is not here.
bool failedForAGoneBoard(const Tasks::Task& task) {
    try {
        QFuture<void>(task).waitForFinished();
    } catch (const ShareWork::BoardGone&) {
        return true;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the send failed with " << e.what();
    }
    return false;
}

// A client page or a phone page asked for a board that is not here (never
// made, or deleted) fails and sends nothing, also when the board goes while
// its send waits for the one before it.
TEST_F(ShareSendTest, ASendForABoardThatIsNotHereFailsAndSendsNothing) {
    model->phones().phoneLinkOn(id(1));
    const std::string boardPath = "/api/boards/" + sendIdText(1);
    standIn->hold("PUT", "/api/links/");
    const Tasks::Task first = model->sharing().shareNow(id(1), {}, false);
    const Tasks::Task queued = model->sharing().shareNow(id(1), {}, false);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    model->subBoards().deleteBoard(id(1));
    ASSERT_FALSE(model->boardHandle(id(1)));
    standIn->release();
    EXPECT_EQ(finish(first), std::nullopt) << "the link went while it was sent";
    ASSERT_TRUE(waitFor([&] { return queued.isFinished(); }));
    EXPECT_TRUE(failedForAGoneBoard(queued));
    EXPECT_EQ(sent("PUT", boardPath).size(), 1u) << "only the first send's page went";
    ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    standIn->forget();

    int said = 0;
    QObject::connect(&model->sharing(), &BoardSharing::changed, [&] { ++said; });
    QObject::connect(&model->phones(), &BoardPhones::changed, [&] { ++said; });
    for (const int gone : {1, 77}) {
        SCOPED_TRACE(gone);
        for (const Tasks::Task& refused :
             {model->sharing().shareNow(id(gone), {}, true), model->phones().sendToPhone(id(gone), {})}) {
            const bool atOnce = refused.isFinished();
            EXPECT_TRUE(atOnce) << "refused at once";
            if (atOnce) {
                EXPECT_TRUE(failedForAGoneBoard(refused));
            }
        }
    }
    EXPECT_TRUE(standIn->requests().empty());
    EXPECT_TRUE(model->sharing().sending().empty());
    EXPECT_TRUE(model->phones().sending().empty());
    EXPECT_EQ(said, 0);
}

TEST_F(ShareSendTest, SendsOfOneBoardRunInTurnAlsoWhenTheFirstFails) {
    const std::string boardPath = "/api/boards/" + sendIdText(1);
    standIn->script("PUT", boardPath, {500, "{}"}, 1);
    standIn->hold("PUT", "/api/links/");
    const Tasks::Task first = model->sharing().shareNow(id(1), {}, false);
    const Tasks::Task second = model->sharing().shareNow(id(1), {}, false);
    // The first send failed at its page: the second has not begun.
    ASSERT_TRUE(waitFor([&] { return first.isFinished(); }));
    EXPECT_EQ(finish(first), ShareServer::Problem(SendProblemKind::unexpected, 500));
    EXPECT_EQ(sent("PUT", boardPath).size(), 1u);
    EXPECT_FALSE(shown().share->published);
    // The second holds at its link put, after its own page.
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    EXPECT_EQ(sent("PUT", boardPath).size(), 2u);
    EXPECT_FALSE(second.isFinished());
    EXPECT_EQ(model->sharing().sending().count(BoardSharing::clientKey(id(1))), 1u);
    standIn->release();
    EXPECT_EQ(finish(second), std::nullopt);
    EXPECT_TRUE(model->sharing().sending().empty());
    EXPECT_TRUE(shown().share->published.has_value());
}

TEST_F(ShareSendTest, AFirstPublicationSendsPostersOnlyAndTheUpdateAfterItTheVideos) {
    const QString photo = storedPicture(3000, 2000, qRgb(200, 30, 30));
    const QString gif = store->saveMedia(QByteArray("GIF89a-not-re-encoded"), QStringLiteral("gif"));
    const QString logo = store->saveMedia(QByteArray("\x89PNG-logo", 9), QStringLiteral("png"));
    const QString clip = movie(QStringLiteral("clip.mp4"));
    model->update(id(1), [&](Board& b) {
        FreeCard picture(id(11), FreeKind::image, 100, 100, 200);
        picture.media = MediaItem(id(21), photo, 1.5, std::nullopt, false);
        FreeCard loop(id(12), FreeKind::image, 400, 100, 200);
        loop.media = MediaItem(id(22), gif, 1, std::nullopt, true);
        FreeCard video(id(13), FreeKind::video, 100, 500, 420);
        video.video = HeroVideo{clip, QStringLiteral("clip"), 2, 16.0 / 9, std::nullopt};
        b.free = {picture, loop, video};
    });
    model->studio().updateSettings([&](StudioSettings& s) { s.logo = MediaItem(id(30), logo, 2, std::nullopt, false); });

    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    const std::vector<shareStandIn::Recorded> all = standIn->requests();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front().path, "/api/media/missing");
    EXPECT_EQ(all[all.size() - 2].path, "/api/boards/" + sendIdText(1));
    EXPECT_EQ(all.back().path, "/api/links/" + sendIdText(500));
    std::multiset<std::string> types;
    for (const shareStandIn::Recorded& r : sent("PUT", "/api/media/")) types.insert(*r.header("Content-Type"));
    EXPECT_EQ(types, (std::multiset<std::string>{"image/gif", "image/jpeg", "image/jpeg", "image/png"}));
    const auto page = nlohmann::json::parse(sent("PUT", "/api/boards/").back().body);
    EXPECT_TRUE(page["logo"].contains("hash"));
    EXPECT_FALSE(page["logo"].contains("source"));
    for (const auto& [key, medium] : page["media"].items()) {
        EXPECT_EQ(medium["source"], "") << key;
        EXPECT_TRUE(medium.contains(medium["kind"] == "video" ? "posterHash" : "hash")) << key;
    }
    // The loop goes byte for byte.
    EXPECT_TRUE(standIn->hasMedia(WebFingerprint::of(QByteArray("GIF89a-not-re-encoded")).text().toStdString()));
    const ShareState& state = *shown().share;
    EXPECT_TRUE(state.published.has_value());
    EXPECT_EQ(state.sentVersion, model->sharing().shareVersion(id(1), {}));
    EXPECT_FALSE(state.pdf.has_value());

    // The update: one question, and only the video's web copy is new.
    standIn->forget();
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(sent("POST", "/api/media/missing").size(), 1u);
    const std::vector<shareStandIn::Recorded> uploads = sent("PUT", "/api/media/");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().header("Content-Type"), "video/mp4");
}

// Boards saved under a linked home name their video copies by the link: the
// store reached by its real path still makes the page's video from that copy,
// here the only file left of it.
TEST_F(ShareSendTest, AVideoCopyNamedThroughALinkedHomeMakesThePagesVideo) {
    const QString clip = movie(QStringLiteral("clip.mp4"));
    const QString copy = store->copyVideo(clip, std::int64_t(1) << 40);
    const QString linkedHome = movies.path() + QStringLiteral("/linked home");
    ASSERT_TRUE(QFile::link(dir.path(), linkedHome));
    const QString named = linkedHome + QDir(dir.path()).relativeFilePath(copy).prepend(u'/');
    ASSERT_TRUE(QFileInfo(named).isFile());
    ASSERT_TRUE(QFile::remove(clip));
    model->update(id(1), [&](Board& b) {
        FreeCard video(id(13), FreeKind::video, 100, 500, 420);
        video.video = HeroVideo{clip, QStringLiteral("clip"), 2, 16.0 / 9, named};
        b.free = {video};
    });

    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    const auto page = nlohmann::json::parse(sent("PUT", "/api/boards/").back().body);
    ASSERT_EQ(page["media"].size(), 1u);
    EXPECT_TRUE(page["media"].begin().value().contains("posterHash")) << "its poster is made from the copy";
    std::multiset<std::string> types;
    for (const shareStandIn::Recorded& r : sent("PUT", "/api/media/")) types.insert(*r.header("Content-Type"));
    EXPECT_EQ(types, std::multiset<std::string>{"image/jpeg"});

    standIn->forget();
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    const std::vector<shareStandIn::Recorded> uploads = sent("PUT", "/api/media/");
    ASSERT_EQ(uploads.size(), 1u) << "and its web copy too";
    EXPECT_EQ(uploads.front().header("Content-Type"), "video/mp4");
}

TEST_F(ShareSendTest, ABoardWithEverythingOnTheServiceAsksOnceAndUploadsNothing) {
    boardWithOnePicture();
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    standIn->forget();
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(sent("POST").size(), 1u);
    EXPECT_TRUE(sent("PUT", "/api/media/").empty());
    EXPECT_EQ(sent("PUT", "/api/boards/").size(), 1u);
}

TEST_F(ShareSendTest, ALinkSwitchedOffGoesOffOnTheServiceAlsoWhenSharingWasOff) {
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    ASSERT_TRUE(standIn->linkTokenHash(sendIdText(500)).has_value());
    online = false;
    model->sharing().shareLinkOff(id(1));
    EXPECT_TRUE(shown().share->link->revoked.has_value());
    ASSERT_EQ(model->sharing().switchOffs().switchingOff().size(), 1u);  // kept until sharing is on
    QCoreApplication::processEvents();  // the queue's own try, while sharing is off
    online = true;
    model->sharing().switchOffs().retrySwitchOffs();
    ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    EXPECT_FALSE(standIn->linkTokenHash(sendIdText(500)).has_value());
    model->sharing().shareLinkOff(id(1));  // already off: nothing more
    EXPECT_EQ(sent("DELETE").size(), 1u);
}

// A board that Undo takes away (a project just made, on Home; a board just
// opened below another, in its project) has its client and phone links
// switched off on the service as deleting it would, kept until sharing is on;
// Redo brings it back with both links off.
TEST_F(ShareSendTest, ABoardTakenAwayByUndoHasItsLinksSwitchedOffAndRedoBringsItBackWithThemOff) {
    const struct {
        const char* name;
        bool sharingOn;  // when the Undo comes
        std::function<QUuid()> make;
        WendleModel::Screen redoOn;
    } cases[] = {
        {"a new project on Home", true,
         [&] {
             const QUuid made = model->createBoard(QStringLiteral("Pier"), QString(), LayoutKind::blank);
             model->setScreen(WendleModel::Screen::home());
             return made;
         },
         WendleModel::Screen::home()},
        {"a new board below another, sharing off", false,
         [&] {
             model->update(id(2), [](Board& b) { b.free = {FreeCard(id(12), FreeKind::board, 0, 0)}; });
             model->subBoards().openSubBoard(id(12), id(2));
             return model->screen().id;  // the board it opened
         },
         WendleModel::Screen::board(id(2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        online = true;
        const QUuid made = c.make();
        ASSERT_TRUE(model->boardHandle(made));
        model->sharing().shareLinkOn(made);
        model->phones().phoneLinkOn(made);
        ASSERT_EQ(finish(model->sharing().shareNow(made, {}, false)), std::nullopt);
        ASSERT_EQ(finish(model->phones().sendToPhone(made, {})), std::nullopt);
        const auto pathId = [](const QUuid& u) { return u.toString(QUuid::WithoutBraces).toUpper().toStdString(); };
        const std::string link = pathId(model->boardHandle(made)->share->link->id);
        const std::string day = pathId(made);
        ASSERT_TRUE(standIn->linkTokenHash(link).has_value());
        ASSERT_TRUE(standIn->shootDayTokenHash(day).has_value());

        online = c.sharingOn;
        model->undo();
        ASSERT_FALSE(model->boardHandle(made));
        if (!c.sharingOn) {
            QCoreApplication::processEvents();  // the queue's own try, while sharing is off
            EXPECT_EQ(model->sharing().switchOffs().switchingOff().size(), 2u);  // kept until sharing is on
            online = true;
            model->sharing().switchOffs().retrySwitchOffs();
        }
        ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
        EXPECT_FALSE(standIn->linkTokenHash(link).has_value());
        EXPECT_FALSE(standIn->shootDayTokenHash(day).has_value());

        model->setScreen(c.redoOn);
        model->redo();
        const auto back = model->boardHandle(made);
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->share && back->share->link && back->phone);
        EXPECT_FALSE(back->share->isOn());
        EXPECT_FALSE(back->phone->isOn());
    }
}

TEST_F(ShareSendTest, ANewLinkReplacesTheOldOneAndOptionsGoWithTheLink) {
    model->studio().updateSettings([](StudioSettings& s) {
        s.askToApprove = false;
        s.allowPDF = true;
    });
    model->sharing().shareLinkOn(id(2));
    ASSERT_TRUE(shown(2).share.has_value());
    EXPECT_TRUE(shown(2).share->isOn());
    EXPECT_EQ(shown(2).share->options, ShareOptions(false, true, true, std::nullopt));
    const ShareLink made = *shown(2).share->link;
    model->sharing().shareLinkOn(id(2));
    EXPECT_EQ(*shown(2).share->link, made);  // on already: kept

    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    const QUuid old = shown().share->link->id;
    model->sharing().newShareLink(id(1));
    EXPECT_NE(shown().share->link->id, old);
    EXPECT_FALSE(shown().share->published.has_value());
    EXPECT_EQ(model->sharing().switchOffs().switchingOff().size() + sent("DELETE").size(), 1u);

    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    standIn->forget();
    model->sharing().setShareOptions(ShareOptions(true, false, true, QStringLiteral("pw")), id(1));
    EXPECT_EQ(shown().share->options.password, QStringLiteral("pw"));
    ASSERT_TRUE(waitFor([&] { return sent("PUT", "/api/links/").size() == 1; }));
    const auto body = nlohmann::json::parse(sent("PUT", "/api/links/").front().body);
    EXPECT_EQ(body["options"]["comments"], false);
    EXPECT_EQ(body["password"], "pw");
}

// The link's password was sealed under a key this computer does not hold (the
// keyring did not answer one day, the store came from a backup): it reads as
// none here, yet the service still asks it of the client. Neither a send nor a
// change of the other options puts the link without it; a password typed
// again goes.
TEST_F(ShareSendTest, ALinkWhosePasswordCannotBeReadHereKeepsItOnTheService) {
    model.reset();
    Board one = board(1);
    one.share = ShareState(ShareOptions(true, true, false, QStringLiteral("only-the-client-knows")));
    one.share->link = ShareLink(id(500), ShareToken::make(), Date::fromReference(700'000'000));
    one.share->published = Date::fromReference(700'000'100);
    std::make_shared<Storage>(folder(), dir.path(), std::make_shared<PasswordSeal>(QByteArray(32, 'k')))
        ->saveBoards({one, board(2)});
    store = openStore();
    WendleModel::Setup s = setup();
    s.shareServer = [this] { return server(); };
    model = std::make_unique<WendleModel>(store, std::move(s));
    ASSERT_TRUE(store->linkPasswordUnknown(id(1)));
    ASSERT_EQ(shown().share->options.password, std::nullopt);

    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(sent("PUT", "/api/boards/").size(), 1u);
    model->sharing().setShareOptions(ShareOptions(true, false, false, std::nullopt), id(1));
    // The next send runs after the options' turn in the board's chain.
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(sent("PUT", "/api/boards/").size(), 2u);
    EXPECT_TRUE(sent("PUT", "/api/links/").empty());

    model->sharing().setShareOptions(ShareOptions(true, false, false, QStringLiteral("typed-again")), id(1));
    ASSERT_TRUE(waitFor([&] { return sent("PUT", "/api/links/").size() == 1; }));
    EXPECT_EQ(nlohmann::json::parse(sent("PUT", "/api/links/").front().body)["password"], "typed-again");
}

// Options the service did not take (it failed, or sharing was off) leave the
// published page counted as not sent, so the next push puts the link with
// them: a password typed never stays off the service unseen.
TEST_F(ShareSendTest, OptionsThatDidNotReachTheServiceGoWithTheNextPush) {
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "sharing off" : "a failing service");
        online = true;
        ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
        ASSERT_FALSE(model->sharing().shareNeedsUpdate(id(1), {}));
        standIn->forget();
        if (off) online = false;
        else standIn->script("PUT", "/api/links/" + sendIdText(500), shareStandIn::replyWith(503, "{}"), 1);
        const QString password = off ? QStringLiteral("typed-while-off") : QStringLiteral("typed-while-busy");
        model->sharing().setShareOptions(ShareOptions(true, true, false, password), id(1));
        EXPECT_TRUE(waitFor([&] { return model->sharing().shareNeedsUpdate(id(1), {}); }));

        online = true;
        standIn->forget();
        finish(model->sharing().pushLive(false));
        const auto links = sent("PUT", "/api/links/");
        ASSERT_FALSE(links.empty());
        EXPECT_EQ(nlohmann::json::parse(links.back().body)["password"], password.toStdString());
        EXPECT_FALSE(model->sharing().shareNeedsUpdate(id(1), {}));
    }
}

// Options changed while the first page of a link is being put went after the
// link had been read for that put: once the page is up they follow it, so the
// client's link never stays without the password the panel shows.
TEST_F(ShareSendTest, OptionsChangedWhileTheFirstPageGoesFollowItOnceItIsUp) {
    const std::string page = "/api/boards/" + sendIdText(1);
    standIn->hold("PUT", page);
    const Tasks::Task first = model->sharing().shareNow(id(1), {}, false);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    ASSERT_FALSE(shown().share->published.has_value());
    model->sharing().setShareOptions(ShareOptions(true, true, false, QStringLiteral("typed-while-it-went")), id(1));
    standIn->release();
    ASSERT_EQ(finish(first), std::nullopt);
    ASSERT_TRUE(shown().share->published.has_value());
    ASSERT_TRUE(waitFor([&] {
        const auto links = sent("PUT", "/api/links/" + sendIdText(500));
        return !links.empty() && nlohmann::json::parse(links.back().body)["password"] == "typed-while-it-went";
    }));
}

// A pasted picture is on the board at once and written to the store after: a
// send meanwhile takes it from the bytes being written, so the client's page
// shows it, and no later push is needed (none would come: the board is as sent).
TEST_F(ShareSendTest, APictureStillBeingWrittenGoesOnThePage) {
    boardWithOnePicture();
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->setSelection(id(11));
    const auto pasteboard = std::make_shared<FakePasteboard>();
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::copy, pasteboard));
    ASSERT_TRUE(waitFor([&] { return pasteboard->count > 0; }));
    auto held = std::make_unique<HeldPicturePool>();
    ASSERT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
    const FreeCard pasted = shown().free.back();
    ASSERT_NE(pasted.id, id(11));
    ASSERT_TRUE(pasted.media);
    model->update(id(1), [&](Board& b) { b.free = {pasted}; });
    ASSERT_FALSE(store->mediaData(pasted.media->file)) << "still being written";

    const Tasks::Task send = model->sharing().shareNow(id(1), {}, false);
    // Its web copies are under way (waiting for the pool) before the write may run.
    ASSERT_TRUE(waitFor([&] { return model->sharing().sending().count(BoardSharing::clientKey(id(1))) > 0; }));
    held->release();
    ASSERT_EQ(finish(send), std::nullopt);
    const auto page = nlohmann::json::parse(sent("PUT", "/api/boards/").back().body);
    ASSERT_EQ(page["media"].size(), 1u);
    const auto& medium = page["media"].begin().value();
    ASSERT_TRUE(medium.contains("hash")) << "the page shows the picture";
    EXPECT_TRUE(standIn->hasMedia(medium["hash"].get<std::string>()));
    EXPECT_TRUE(waitFor([&] { return store->mediaData(pasted.media->file).has_value(); }));
}

}  // namespace
