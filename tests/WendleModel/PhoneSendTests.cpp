// A board's shot list sent to the crew's phones against the loopback stand-in
// of the share service, which holds the shoot-day puts or the uploads where a
// test asks: a first send's two puts and a later send's one, the progress
// steps, media uploaded once and never named by their files, and the link
// going away in the middle of a send.
#include "PhoneFixture.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/Sharing/BoardSharing.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

using namespace wendle;
using namespace WendleHarness;

namespace {

using PhoneSendProblem = ShareServer::Problem::Kind;

// Parsing throws on a body that is not JSON, which fails the test that asked for it.
nlohmann::json bodyOf(const shareStandIn::Recorded& r) { return nlohmann::json::parse(r.body); }

TEST_F(PhoneTest, AFirstSendPutsTheShotListThenTheBoardAndALaterSendPutsOnce) {
    const QString logo = store->saveMedia(QByteArray("\x89PNG-studio", 11), QStringLiteral("png"));
    model->studio().updateSettings([&](StudioSettings& s) { s.logo = MediaItem(id(30), logo, 2, std::nullopt, false); });
    // Gives the third shot the frame of the first two, so that the upload count below covers a
    // frame shared across scenes as well as within one.
    model->update(id(1), [&](Board& b) { b.scenes[1].shots[0].frame = b.scenes[0].shots[0].frame; });
    const QByteArray preview("\xFF\xD8shot-list-preview");
    // A future that is finished already, so the preview has known bytes whose fingerprint can be
    // compared below.
    model->drawings().shotListPreviewJPEG = [&](const QUuid&) {
        return QtFuture::makeReadyFuture(std::optional<QByteArray>(preview));
    };
    phones().phoneLinkOn(id(1));
    const QString token = phone()->token;
    followSteps();
    std::optional<std::size_t> putsWhenSent;
    QObject::connect(model.get(), &WendleModel::changed, [&](WendleModel::Field f) {
        // Notes the number of puts at the first change that shows the link as sent, and then no
        // more. A value of 1 means the link counted as online between the two puts; marked only at
        // the end, it would be 2.
        if (f == WendleModel::Field::boards && !putsWhenSent && phone() && phone()->sent) putsWhenSent = dayPuts().size();
    });
    // Taken before the send, to be compared with the version the send records.
    const std::optional<QString> version = phones().phoneVersion(id(1), {});

    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    const std::vector<shareStandIn::Recorded> puts = dayPuts();
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(putsWhenSent, 1u);  // online after the first put already
    const std::string hash =
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex().toStdString();
    for (const shareStandIn::Recorded& put : puts) {
        EXPECT_EQ(put.path, dayPath());
        EXPECT_EQ(put.header("Content-Type"), "application/json");
        const nlohmann::json body = bodyOf(put);
        EXPECT_EQ(body["tokenHash"], hash);
        EXPECT_FALSE(body.contains("applied"));
        // No stored file named in what goes out (the frames' media keys aside).
        EXPECT_EQ(put.body.find('"' + frame.toStdString() + '"'), std::string::npos);
        // The logo has no such key, so its bare name must not turn up anywhere in the body.
        EXPECT_EQ(put.body.find(logo.toStdString()), std::string::npos);
    }
    const nlohmann::json quick = bodyOf(puts[0])["snapshot"];
    const nlohmann::json whole = bodyOf(puts[1])["snapshot"];
    EXPECT_FALSE(quick.contains("board"));
    ASSERT_TRUE(whole.contains("board"));
    EXPECT_EQ(whole["scenes"].size(), 2u);
    EXPECT_EQ(whole["days"], (nlohmann::json{"Day 1", "Day 2"}));
    // The page names the preview by the fingerprint of its bytes, the same name under which the
    // service is found to hold it further down.
    EXPECT_EQ(whole["preview"], WebFingerprint::of(preview).text().toStdString());
    // The logo stands both on the page and in the board inside it, and each place has to give it
    // by hash and without a source.
    for (const nlohmann::json* page : {&whole, &whole["board"]}) {
        ASSERT_TRUE(page->contains("logo"));
        EXPECT_TRUE((*page)["logo"].contains("hash"));
        EXPECT_FALSE((*page)["logo"].contains("source"));
    }
    const nlohmann::json& still = whole["media"]["m:" + frame.toStdString()];
    EXPECT_EQ(still["source"], "");
    ASSERT_TRUE(still.contains("hash"));
    // One frame on three shots: one upload.
    EXPECT_EQ(sent("PUT", "/api/media/" + still["hash"].get<std::string>()).size(), 1u);
    EXPECT_TRUE(standIn->hasMedia(WebFingerprint::of(preview).text().toStdString()));
    EXPECT_EQ(steps, (QStringList{"Getting the frames ready", "Uploading", "Adding the board"}));
    EXPECT_EQ(phone()->sentVersion, version);
    EXPECT_TRUE(phones().sending().empty());
    EXPECT_TRUE(sent("GET", dayPath() + "/ticks").empty());  // nothing to pull before the first send

    // A later send: the ticks pulled first, one put, nothing uploaded again.
    standIn->forget();
    // The connection made by followSteps() is still there, so emptying the list is enough; a
    // second call would connect again.
    steps.clear();
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].summary = QStringLiteral("Boat turns"); });
    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    EXPECT_EQ(sent("GET", dayPath() + "/ticks").size(), 1u);
    EXPECT_EQ(dayPuts().size(), 1u);
    EXPECT_TRUE(bodyOf(dayPuts()[0])["snapshot"].contains("board"));
    EXPECT_TRUE(sent("PUT", "/api/media/").empty());
    // No "Uploading" this time, as only a summary changed and the service has the media. The board
    // is made ready before the single put instead of being added by a second one.
    EXPECT_EQ(steps, (QStringList{"Getting the frames ready", "Getting the board ready"}));
    EXPECT_EQ(phone()->sentVersion, phones().phoneVersion(id(1), {}));
    EXPECT_FALSE(phones().phoneNeedsUpdate(id(1), {}));
}

TEST_F(PhoneTest, ALaterSendUploadsOnlyWhatIsNewWithItsByteCount) {
    // Comes before followSteps(), so the steps of the first send are not recorded.
    online1();
    steps.clear();
    followSteps();
    const QString photo = storedPicture(800, 600, qRgb(200, 60, 20));
    model->update(id(1), [&](Board& b) {
        FreeCard picture(id(11), FreeKind::image, 100, 100, 200);
        picture.media = MediaItem(id(21), photo, 4.0 / 3, std::nullopt, false);
        b.free = {picture};
    });
    std::vector<SendProgress> counts;
    QObject::connect(&phones(), &BoardPhones::changed, [&] {
        // Progress without a total has no byte count to check, so only entries with one are kept.
        if (const auto it = phones().sending().find(key()); it != phones().sending().end() && it->second.total > 0)
            counts.push_back(it->second);
    });
    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    // The board is made ready before the upload here: a later send puts the page once, whole, and
    // so needs the new media of both shot list and board uploaded ahead of that put.
    EXPECT_EQ(steps, (QStringList{"Getting the frames ready", "Getting the board ready", "Uploading"}));
    // The new photo alone goes up; the frame is on the service from the first send.
    ASSERT_EQ(sent("PUT", "/api/media/").size(), 1u);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back().done, counts.back().total);
    EXPECT_EQ(dayPuts().size(), 1u);
}

TEST_F(PhoneTest, NothingGoesForABoardWithoutALinkOnOrWhileSharingIsOff) {
    int said = 0;
    QObject::connect(&phones(), &BoardPhones::changed, [&] { ++said; });
    EXPECT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    phones().phoneLinkOn(id(2));
    phones().phoneLinkOff(id(2));
    // The switch-off makes a request of its own. It has to be through before the records are
    // forgotten, or it would be counted against the sends below.
    ASSERT_TRUE(waitFor([&] { return model->sharing().switchOffs().switchingOff().empty(); }));
    standIn->forget();
    EXPECT_EQ(finish(phones().sendToPhone(id(2), {})), std::nullopt);
    phones().phoneLinkOn(id(1));
    online = false;
    // With a link on but sharing off, the send ends with a problem, whereas a board without a live
    // link ends with none: there was nothing to send.
    const std::optional<ShareServer::Problem> refused = finish(phones().sendToPhone(id(1), {}));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind(), PhoneSendProblem::switchedOff);
    // Counted over the whole test, so not even the refused send showed any progress.
    EXPECT_EQ(said, 0);
    EXPECT_TRUE(standIn->requests().empty());
    EXPECT_FALSE(phone()->sent.has_value());
}

// The item names a file that was not stored by this test. The send still succeeds, and the missing
// logo is left out of both puts.
TEST_F(PhoneTest, AStudioLogoWhoseFileIsMissingLeavesThePageWithoutALogo) {
    model->studio().updateSettings([](StudioSettings& s) {
        s.logo = MediaItem(id(30), QStringLiteral("00000000-0000-4000-8000-000000000999.png"), 2, std::nullopt, false);
    });
    phones().phoneLinkOn(id(1));
    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    ASSERT_EQ(dayPuts().size(), 2u);
    for (const shareStandIn::Recorded& put : dayPuts()) {
        const nlohmann::json snapshot = bodyOf(put)["snapshot"];
        EXPECT_FALSE(snapshot.contains("logo"));
        // Asked in this order because the first put has no board in its snapshot, and the logo may
        // be looked up only where there is one.
        EXPECT_FALSE(snapshot.contains("board") && snapshot["board"].contains("logo"));
    }
}

// Off during the frame uploads means no page was put, so there is nothing to take back: 0 puts, 0
// deletes. Off or renewed during the first put means the page arrives under the old token, so the
// send removes it: 1 put, 1 delete, and no second put.
TEST_F(PhoneTest, TheLinkGoingAwayMidSendEndsItQuietlyAndTakesBackAPagePutMeanwhile) {
    enum class Change { off, renew };
    struct Case {
        const char* name;
        std::string holdPath;  // PUT
        Change change;
        std::size_t puts;
        std::size_t deletes;
    };
    const std::vector<Case> cases{
        // First: the frame is not on the service yet.
        {"off during the frame uploads", "/api/media/", Change::off, 0, 0},
        {"off during the first put", "/api/shootdays/", Change::off, 1, 1},
        {"a new token during the first put", "/api/shootdays/", Change::renew, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        online = true;
        model->updateQuietly(id(1), [](Board& b) { b.phone.reset(); });
        QCoreApplication::processEvents();
        standIn->forget();
        phones().phoneLinkOn(id(1));
        standIn->hold("PUT", c.holdPath);
        const Tasks::Task send = phones().sendToPhone(id(1), {});
        // The change has to come while the request is under way; without this wait the link could
        // be gone before the send got that far.
        ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
        // The switch-off queued now waits: this send's own calls are counted.
        online = false;
        if (c.change == Change::off) phones().phoneLinkOff(id(1));
        else phones().newPhoneLink(id(1));
        standIn->release();
        EXPECT_EQ(finish(send), std::nullopt);
        EXPECT_EQ(dayPuts().size(), c.puts);
        EXPECT_EQ(sent("DELETE").size(), c.deletes);
        if (c.deletes) {
            const std::vector<shareStandIn::Recorded> all = standIn->requests();
            ASSERT_GE(all.size(), 2u);
            // The order is checked, not just the counts: a delete arriving before the put would
            // leave the page standing.
            EXPECT_EQ(all[all.size() - 2].method, "PUT");
            EXPECT_EQ(all.back().method, "DELETE");
            EXPECT_EQ(all.back().path, dayPath());
        }
        // In the renewed case this is the new link, which must not be marked as sent by an upload
        // made for the old token.
        EXPECT_FALSE(phone()->sent.has_value());
        EXPECT_FALSE(phone()->sentVersion.has_value());
        EXPECT_TRUE(phones().sending().empty());
    }
    // The new link goes online with its own token.
    online = true;
    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    EXPECT_TRUE(phone()->sent.has_value());
    const std::string hash =
        QCryptographicHash::hash(phone()->token.toUtf8(), QCryptographicHash::Sha256).toHex().toStdString();
    // The service has to end with the hash of the present token, so neither the old put nor its
    // delete has any effect left.
    EXPECT_EQ(standIn->shootDayTokenHash(dayPath().substr(std::string("/api/shootdays/").size())), hash);
}

TEST_F(PhoneTest, WhatWasSentIsTheVersionWhenTheSendBeganThoughTheBoardChangedMeanwhile) {
    phones().phoneLinkOn(id(1));
    const std::optional<QString> began = phones().phoneVersion(id(1), {});
    standIn->hold("PUT", "/api/shootdays/");
    const Tasks::Task send = phones().sendToPhone(id(1), {});
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    // The edit falls while the first put is unanswered, with the second put still to come.
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].summary = QStringLiteral("Boat turns"); });
    standIn->release();
    ASSERT_EQ(finish(send), std::nullopt);
    EXPECT_EQ(phone()->sentVersion, began);
    // The version of the start is recorded, not that of the end. Recording the later one would
    // make the page look up to date though the phones lack the edit.
    EXPECT_TRUE(phones().phoneNeedsUpdate(id(1), {}));
    // The last put is the one made after the edit, and it still carries the old summary: both puts
    // show the board as it was when the send began, in line with the recorded version.
    EXPECT_EQ(bodyOf(dayPuts().back())["snapshot"]["scenes"][0]["shots"][0]["summary"], "Boat leaves the pier");
}

}  // namespace
