// The crew's phone link of a board against the loopback stand-in of the share
// service: switched on, off and renewed, its first upload started with its
// address handed out at once, the problems of a failed first upload, what
// went to an earlier share service forgotten, and the page's version.
#include "PhoneFixture.h"

#include "WendleCore/Share/ShareState.h"
#include "WendleModel/Sharing/BoardSharing.h"

#include <QCryptographicHash>
#include <set>

using namespace wendle;
using namespace WendleHarness;

namespace {

using PhoneProblemKind = ShareServer::Problem::Kind;

// Each row is run from a board without a link. For on, off, on: the first on makes one token, the
// off queues one switch-off and the last on makes a second token, so the row expects a live link,
// 2 tokens and 1 switch-off.
TEST_F(PhoneTest, TheLinkSwitchedOnOffAndRenewed) {
    enum class Op { on, off, renew };
    struct Case {
        const char* name;
        bool sharingOn;
        std::vector<Op> ops;
        bool linkOn;            // at the end; false with no link either
        std::size_t tokens;     // distinct tokens seen
        std::size_t switchOffs; // queued for the service
    };
    const std::vector<Case> cases{
        {"on twice keeps the first token", true, {Op::on, Op::on}, true, 1, 0},
        {"on after off makes another token", true, {Op::on, Op::off, Op::on}, true, 2, 1},
        {"off with no link queues nothing", true, {Op::off}, false, 0, 0},
        {"off on a link already off queues nothing more", true, {Op::on, Op::off, Op::off}, false, 1, 1},
        {"a new link on a board without one", true, {Op::renew}, true, 1, 0},
        {"a new link in place of a live one", true, {Op::on, Op::renew}, true, 2, 1},
        {"off while sharing is off still queues the switch-off", false, {Op::on, Op::off}, false, 1, 1},
    };
    // No event runs between the cases: the switch-offs queued are counted as
    // they come, before any pass takes them.
    const Date edited = shown().edited;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the link away directly instead of through phoneLinkOff, so that no switch-off is
        // queued by the clean-up, and quietly, so that the edited date compared at the end stays
        // as it was.
        model->updateQuietly(id(1), [](Board& b) { b.phone.reset(); });
        online = c.sharingOn;
        std::set<QString> tokens;
        std::size_t queued = 0;
        // The queue still holds entries of earlier cases, so its length would say nothing about
        // this one. The signals that come while the case's own steps run are counted instead.
        const QMetaObject::Connection counting =
            QObject::connect(&model->sharing().switchOffs(), &SwitchOffs::changed, [&] { ++queued; });
        for (const Op op : c.ops) {
            if (op == Op::on) phones().phoneLinkOn(id(1));
            if (op == Op::off) phones().phoneLinkOff(id(1));
            if (op == Op::renew) phones().newPhoneLink(id(1));
            // Read after each step, not at the end, or a token replaced by a renewal would be
            // missed. A link switched off keeps its token, so reading it again adds nothing to the
            // set.
            if (phone()) tokens.insert(phone()->token);
        }
        QObject::disconnect(counting);
        // The row that switches off a board without a link ends with no link at all, so presence
        // is asked before isOn().
        EXPECT_EQ(phone() && phone()->isOn(), c.linkOn);
        EXPECT_EQ(tokens.size(), c.tokens);
        for (const QString& t : tokens) EXPECT_EQ(t.size(), 43);
        EXPECT_EQ(queued, c.switchOffs);
        if (c.switchOffs) {
            // The newest entry is this case's own. Rows that queue nothing skip this, as the list
            // may be empty then or end with an entry of an earlier case.
            const PendingSwitchOff& entry = model->sharing().switchOffs().switchingOff().back();
            EXPECT_EQ(entry.kind, PendingSwitchOff::Kind::phoneLink);
            EXPECT_EQ(entry.board, id(1));
        }
    }
    EXPECT_EQ(shown().edited, edited);  // quiet changes
}

TEST_F(PhoneTest, TheAddressComesAtOnceAndTheFirstUploadRunsBehindIt) {
    EXPECT_EQ(phones().phoneLinkNow(id(1), {}), std::nullopt);  // no link
    EXPECT_EQ(phones().phoneLinkNow(id(77), {}), std::nullopt);
    phones().phoneLinkOn(id(1));
    // Held before the upload starts, so that the first put cannot finish before the checks below
    // see the link still starting.
    standIn->hold("PUT", "/api/shootdays/");
    const std::optional<QUrl> address = phones().phoneLinkNow(id(1), {});
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(*address, QUrl(standIn->base().toString() + "/s/" + phone()->token));
    EXPECT_EQ(phones().startingPhone(), std::set<QUuid>{id(1)});
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    // Asked again while the first upload hangs in the held put: the same address comes back and no
    // second upload begins. The 2 puts counted below bear this out, as one first send makes
    // exactly two.
    EXPECT_EQ(phones().phoneLinkNow(id(1), {}), address);  // started once
    EXPECT_EQ(phones().startingPhone().size(), 1u);
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return phones().startingPhone().empty(); }));
    EXPECT_TRUE(phone()->sent.has_value());
    EXPECT_TRUE(phones().shareProblems().empty());
    EXPECT_EQ(dayPuts().size(), 2u);

    // Sharing off: the address, and nothing started or sent.
    standIn->forget();
    online = false;
    phones().phoneLinkOn(id(2));
    // The address is made of the service's base and the link's token, so it can be given without
    // any request.
    EXPECT_EQ(phones().phoneLinkNow(id(2), {}), QUrl(standIn->base().toString() + "/s/" + phone(2)->token));
    EXPECT_TRUE(phones().startingPhone().empty());
    EXPECT_TRUE(phones().shareProblems().empty());
    EXPECT_TRUE(standIn->requests().empty());
}

// The switch turned while the link's first upload still runs, as the phone
// panel turns it (on: the link on and its first upload started; off: the link
// off), each turn in a turn of its own of the event loop: what the user turned
// it to last is what the service ends with and what the board shows.
TEST_F(PhoneTest, TheSwitchTurnedDuringTheFirstUploadEndsAsItWasTurnedLast) {
    const auto turn = [&](bool on) {
        if (!on) return phones().phoneLinkOff(id(1));
        phones().phoneLinkOn(id(1));
        phones().startPhoneSharing(id(1), {});
    };
    const std::string board = dayPath().substr(std::string("/api/shootdays/").size());
    for (const SwitchTurns& c : turnsDuringAnUpload()) {
        SCOPED_TRACE(c.name);
        model->updateQuietly(id(1), [](Board& b) { b.phone.reset(); });
        // Board 1's own put is held before the switch is first turned on, so each row's turns fall
        // while that put is still unanswered.
        standIn->hold("PUT", dayPath());
        turn(true);
        ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
        for (const bool on : c.turns) {
            turn(on);
            // Work queued by one turn gets to run before the next turn comes. Without this the
            // turns would fall together in one go and the test would not show how they meet the
            // running upload.
            loopGoneRound(model.get());
        }
        standIn->release();
        // All three have to be empty before the outcome is read: a switch-off still queued, or a
        // send still running, could yet change what the service holds.
        ASSERT_TRUE(waitFor([&] {
            return phones().startingPhone().empty() && phones().sending().empty() &&
                   model->sharing().switchOffs().switchingOff().empty();
        }));
        const bool on = c.turns.back();
        // The link stays on the board when switched off, so it can be read in both outcomes;
        // turned off last, it also counts as not sent.
        EXPECT_EQ(phone()->isOn(), on);
        EXPECT_EQ(phone()->sent.has_value(), on);
        EXPECT_TRUE(phones().shareProblems().empty());
        const std::string hash =
            QCryptographicHash::hash(phone()->token.toUtf8(), QCryptographicHash::Sha256).toHex().toStdString();
        // The service knows the token by its SHA-256 in lower-case hex, not by the token itself. A
        // row ending in off expects none, so an upload finishing late must not leave the page
        // behind.
        EXPECT_EQ(standIn->shootDayTokenHash(board), on ? std::optional(hash) : std::nullopt);
    }
}

TEST_F(PhoneTest, AFirstUploadWithoutHeightsTakesTheMeasuredOnes) {
    model->update(id(1), [](Board& b) {
        FreeCard note(id(11), FreeKind::note, 100, 100, 240);
        note.text = QStringLiteral("Tide at six");
        b.free = {note};
    });
    // The measured height is handed to the sharing side, while the start below passes no heights
    // of its own, so the upload can have it from nowhere else.
    model->sharing().mergeCardHeights({{id(11), 333}});
    phones().phoneLinkOn(id(1));
    phones().startPhoneSharing(id(1), {});
    ASSERT_TRUE(waitFor([&] { return phones().startingPhone().empty() && phone()->sentVersion; }));
    EXPECT_EQ(phone()->sentVersion, phones().phoneVersion(id(1), {{id(11), 333}}));
    // Shows that heights count in the version at all. Without this line the check above would also
    // pass if the measured height were ignored.
    EXPECT_NE(phone()->sentVersion, phones().phoneVersion(id(1), {}));
}

TEST_F(PhoneTest, AFailedFirstUploadLeavesItsProblemUnderThePhoneKeyAndTheLinkReadyToTryAgain) {
    struct Case {
        const char* name;
        std::string method, path;
        shareStandIn::Scripted reply;
        QString problem;
    };
    // The two rows fail at different points: one when the shot list itself is put, the other
    // already when the service is asked which media it lacks. The first gives the wording for a
    // busy service, the second the general one.
    const std::vector<Case> cases{
        {"the service busy", "PUT", dayPath(), {429, "{}"}, QStringLiteral("The share server is busy. Try again in a minute.")},
        {"an answer that does not read", "POST", "/api/media/missing", {200, "not json"},
         QStringLiteral("The shot list didn't go online. Check this computer is online, then copy the link again.")},
    };
    phones().phoneLinkOn(id(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is scripted for one request, so it is used up by this row and the start after
        // the loop meets the service's ordinary answers.
        standIn->script(c.method, c.path, c.reply, 1);
        phones().startPhoneSharing(id(1), {});
        EXPECT_EQ(phones().startingPhone().size(), 1u);
        ASSERT_TRUE(waitFor([&] { return phones().startingPhone().empty(); }));
        // The whole map is compared: the second row starts with the first row's problem still
        // there and has to end with its own in its place, under the same key.
        EXPECT_EQ(phones().shareProblems(), (std::map<QString, QString>{{key(), c.problem}}));
        EXPECT_FALSE(phone()->sent.has_value());
        EXPECT_TRUE(phone()->isOn());
        EXPECT_TRUE(phones().sending().empty());
    }
    // The next start tries again, its problem gone first.
    phones().startPhoneSharing(id(1), {});
    // Looked at before any event runs, so the old problem is cleared by the start itself and not
    // by the upload's later success.
    EXPECT_TRUE(phones().shareProblems().empty());
    ASSERT_TRUE(waitFor([&] { return phones().startingPhone().empty(); }));
    EXPECT_TRUE(phone()->sent.has_value());
    EXPECT_TRUE(phones().shareProblems().empty());
}

TEST_F(PhoneTest, TheAddressToCopyWaitsForTheLinkToBeOnline) {
    // Waits with events running, as the upload needs them to go on. result() throws what a failed
    // future carries, so this is for calls expected to succeed.
    const auto copied = [&](const QFuture<std::optional<QUrl>>& f) -> std::optional<QUrl> {
        EXPECT_TRUE(waitFor([&] { return f.isFinished(); }));
        return f.result();
    };
    EXPECT_EQ(copied(phones().phoneLinkToCopy(id(1), {})), std::nullopt);
    phones().phoneLinkOn(id(1));
    online = false;
    const QFuture<std::optional<QUrl>> refused = phones().phoneLinkToCopy(id(1), {});
    ASSERT_TRUE(waitFor([&] { return refused.isFinished(); }));
    // waitForFinished() is not const, so it is called on a copy, which shares the outcome of the
    // original. The future ended with a problem, and waiting on it throws that problem here.
    EXPECT_THROW(QFuture<std::optional<QUrl>>(refused).waitForFinished(), ShareServer::Problem);
    EXPECT_TRUE(phones().shareProblems().empty());  // the caller's to show
    online = true;
    EXPECT_EQ(copied(phones().phoneLinkToCopy(id(1), {})), QUrl(standIn->base().toString() + "/s/" + phone()->token));
    EXPECT_TRUE(phone()->sent.has_value());
    // With the records emptied, the check below shows that a link already online gives its address
    // without asking the service again.
    standIn->forget();
    EXPECT_EQ(copied(phones().phoneLinkToCopy(id(1), {})), QUrl(standIn->base().toString() + "/s/" + phone()->token));
    EXPECT_TRUE(standIn->requests().empty());  // online already
}

// The link switched off while its first upload is under way: the caller,
// which waited for the address to open, is handed none that no longer does.
TEST_F(PhoneTest, TheAddressToCopyOfALinkSwitchedOffDuringItsUploadIsNone) {
    phones().phoneLinkOn(id(1));
    // The order matters: the put is held, the copy started, and the link switched off only once
    // the put has arrived. Switched off earlier, the copy could end before any upload and the test
    // would prove less.
    standIn->hold("PUT", dayPath());
    const QFuture<std::optional<QUrl>> copy = phones().phoneLinkToCopy(id(1), {});
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    phones().phoneLinkOff(id(1));
    standIn->release();
    ASSERT_TRUE(waitFor([&] { return copy.isFinished(); }));
    EXPECT_EQ(copy.result(), std::nullopt);
    EXPECT_FALSE(phone()->isOn());
}

TEST_F(PhoneTest, ThePageNeedsAnUpdateAfterEditsButNotAfterTicks) {
    const std::optional<QString> before = phones().phoneVersion(id(1), {});
    EXPECT_FALSE(phones().phoneNeedsUpdate(id(1), {}));  // no link
    phones().phoneLinkOn(id(1));
    EXPECT_FALSE(phones().phoneNeedsUpdate(id(1), {}));  // not online: a first upload, not an update
    ASSERT_EQ(finish(phones().sendToPhone(id(1), {})), std::nullopt);
    // The version was taken before the board had a link and still matches, so neither the link nor
    // its token enters into it.
    EXPECT_EQ(phone()->sentVersion, before);
    EXPECT_FALSE(phones().phoneNeedsUpdate(id(1), {}));
    // A tick changes the board but not the version, so ticks coming back from the phones do not
    // make the page look out of date.
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].done = true; });
    EXPECT_FALSE(phones().phoneNeedsUpdate(id(1), {}));
    model->update(id(1), [](Board& b) { b.scenes[0].shots[0].summary = QStringLiteral("Boat turns"); });
    EXPECT_TRUE(phones().phoneNeedsUpdate(id(1), {}));
    phones().phoneLinkOff(id(1));
    // The edit is still unsent here, but a link that is off has no page to update.
    EXPECT_FALSE(phones().phoneNeedsUpdate(id(1), {}));
}

TEST_F(PhoneTest, AnotherShareServiceMakesEveryLinkNotOnlineAndTheSameOneChangesNothing) {
    const auto wasOnline = [&] {
        // Puts the board back into the same online state for each half of the test, with fixed
        // dates and versions, so that whatever differs afterwards comes from the call under test.
        model->updateQuietly(id(1), [](Board& b) {
            b.share->published = Date::fromReference(700'000'100);
            b.share->sentVersion = QStringLiteral("v1");
            b.share->pdf = WebFingerprint::of("pdf");
            b.share->pdfVersion = QStringLiteral("v1");
            PhoneLink link(QStringLiteral("t"), Date::fromReference(700'000'000));
            link.sent = Date::fromReference(700'000'200);
            link.sentVersion = QStringLiteral("p1");
            link.applied = 5;
            b.phone = link;
        });
    };
    wasOnline();
    // No host remembered counts as a change: the marks of what was sent are dropped and the
    // present host is returned for the caller to keep. Tokens and switches stay, so the same
    // addresses can go online at the new service.
    EXPECT_EQ(phones().forgetSharesIfServerChanged(std::nullopt), QStringLiteral("127.0.0.1")) << "the host to keep";
    const ShareState& share = *shown().share;
    EXPECT_FALSE(share.published || share.sentVersion || share.pdf || share.pdfVersion);
    EXPECT_TRUE(share.isOn());
    const PhoneLink& link = *phone();
    EXPECT_FALSE(link.sent || link.sentVersion || link.applied);
    EXPECT_EQ(link.token, QStringLiteral("t"));
    EXPECT_TRUE(link.isOn());

    wasOnline();
    // A copy, not a reference, as a reference would follow the board and the comparison below
    // would hold whatever the call did.
    const Board kept = shown();
    // The same host gives nothing new to keep, and the board stays equal in full, sent dates and
    // versions included.
    EXPECT_EQ(phones().forgetSharesIfServerChanged(QStringLiteral("127.0.0.1")), std::nullopt);
    EXPECT_EQ(shown(), kept);
    EXPECT_TRUE(standIn->requests().empty());
}

}  // namespace
