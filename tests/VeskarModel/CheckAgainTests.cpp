#include "Harness.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Popover.h"

namespace {

class CheckAgain : public ModelFixture {
protected:
    // The name is the id itself, which is why the expected line for drive B reads "Reading B…".
    static DriveRecord driveRow(const QString& id, DriveRole role) {
        DriveRecord d;
        d.uuid = id;
        d.name = id;
        d.role = role;
        return d;
    }
    // A check result with one file and no groups, enough to make a card red or green as a whole.
    static Check1Result result(Status status) {
        Check1Result r;
        r.targetPluggedIn = true;
        Check1Result::File f;
        f.path = "A.MOV";
        f.status = status;
        r.files.push_back(f);
        return r;
    }
};

// "Check again": a card's plugged-in target is read before the card; a backup
// drive gets a backup read ("Reading …", not "Waiting…"); an unplugged drive nothing.
TEST_F(CheckAgain, WhatIsReadAgainAndInWhichOrder) {
    // `calls` is the order of the reads, `busy` the order in which the busy lines are listed. The
    // two differ: in the first row /w is read before /c, yet C's line comes before W's.
    const struct {
        const char* name;
        QString drive;
        bool targetPlugged;
        QStringList calls;
        QStringList busy;
    } cases[] = {
        {"card with its target", "C", true, {"volumeInfo /w", "volumeInfo /c"}, {"C=Waiting\u2026", "W=Waiting\u2026"}},
        {"card, target unplugged", "C", false, {"volumeInfo /c"}, {"C=Waiting\u2026"}},
        {"working drive", "W", true, {"volumeInfo /w"}, {"W=Waiting\u2026"}},
        {"backup drive", "B", true, {}, {"B=Reading B\u2026"}},
        {"not plugged in", "U", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        logVolumeFacts(record);
        StandInDrives::records(m) = {driveRow("C", DriveRole::card), driveRow("W", DriveRole::working),
                                 driveRow("B", DriveRole::backup), driveRow("U", DriveRole::card)};
        // U has a record but no mount, so `plugged("U")` gives null below and its row expects
        // neither a read nor a line.
        StandInDrives::mounts(m) = {{"C", "/c"}, {"B", "/b"}};
        if (c.targetPlugged) StandInDrives::mounts(m)["W"] = "/w";
        // Drops whatever starting the model recorded, so only reads caused by `checkAgain` are
        // compared.
        record->calls.clear();
        if (DriveSession* plugged = m.plugged(c.drive)) plugged->checkAgain();
        // Taken before waiting for idle, since the lines are expected as soon as `checkAgain`
        // returns, while the work is still queued.
        QStringList busy;
        for (const auto& [id, text] : StandInDrives::busyLines(m)) busy << id + u'=' + text;
        EXPECT_EQ(busy, c.busy);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(record->of("volumeInfo"), c.calls);
        release();
    }
}

// A real drive the user ignores, holding a clip: "Check again" reads it under
// its own role, so it is never checked as a card (no card page, no verdict
// and no copy for a drive the user said to leave alone).
TEST_F(CheckAgain, AnIgnoredDriveIsNeverCheckedAsACard) {
    MountedVolume ignored(space.volumeRoot(), "FAKE-IGNORED");
    REQUIRE_VOLUME(ignored);
    QFile clip(ignored.mountPoint() + "/A001.MOV");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly) && clip.write("clip") == 4);
    clip.close();
    DriveRecord drive;
    {
        // The block closes this catalog before the model starts on the same path.
        Catalog c(space.catalogPath());
        drive = catalogueVolume(c, ignored.mountPoint(), DriveRole::ignore);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    DriveSession* plugged = m.plugged(drive.uuid);
    ASSERT_TRUE(plugged);
    plugged->checkAgain();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.cards().session(drive.uuid));
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains(drive.uuid));
    EXPECT_FALSE(StandInDrives::busyLines(m).contains(drive.uuid));
}

// The card the popover is about, first match wins.
TEST_F(CheckAgain, PopoverCard) {
    // `a` and `b` are the check statuses of cards A and B. In the fourth row the last card B is
    // green and A is red, so A wins; in the fifth neither is red, so B does.
    const struct {
        const char* name;
        Status a, b;
        std::optional<QString> focus, last;
        QString answer;
    } cases[] = {
        {"focus", Status::red, Status::red, "B", "A", "B"},
        {"focus not plugged in", Status::green, Status::green, "X", "B", "B"},
        {"the last card when red", Status::red, Status::red, {}, "B", "B"},
        {"a red card before the last", Status::red, Status::green, {}, "B", "A"},
        {"the last card", Status::green, Status::green, {}, "B", "B"},
        {"the first card", Status::green, Status::green, {}, {}, "A"},
    };
    AppModel& m = start();
    const auto about = [&] { return m.summary().popoverCard(m.popover().focus(), m.lastCard()); };
    // X has a record but is never mounted, so a focus on it falls through to the later rules.
    StandInDrives::records(m) = {driveRow("A", DriveRole::card), driveRow("B", DriveRole::card), driveRow("X", DriveRole::card)};
    StandInDrives::mounts(m) = {{"A", "/a"}, {"B", "/b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCardValues(m, &CardSession::dropCheck1);
        setCheck(m, "A", result(c.a));
        setCheck(m, "B", result(c.b));
        m.popover().setFocus(c.focus);
        m.standInLastCard(c.last);
        ASSERT_TRUE(about());
        EXPECT_EQ(about()->uuid, c.answer);
    }
    // Records and check results stay in place; with no card plugged in there is still no answer.
    StandInDrives::mounts(m).clear();
    EXPECT_FALSE(about());
}

// Homeless groups: red, with no suggestion or one the copy cannot use; the
// camera clock is judged only on their files, of one day when asked.
TEST_F(CheckAgain, HomelessGroupsAndTheCameraClock) {
    const Date now = Date::fromReference(800000000);
    AppModel& m = start([&] { return now; });
    Check1Result r;
    // Adds a group and its single file together; the shared path ties the group to the capture
    // time its clock is judged by.
    auto group = [&](const QString& day, Status status, std::optional<QString> suggest, const QString& file,
                     Date capture) {
        Check1Result::Group g;
        g.day = day;
        g.status = status;
        g.suggest = suggest;
        g.files = {file};
        r.groups.push_back(g);
        Check1Result::File f;
        f.path = file;
        f.capture = capture;
        f.camera = "FX3";
        r.files.push_back(f);
    };
    // Three days (259200 seconds) ahead of the fixed `now` the model was started with.
    const Date tomorrowAndMore = now.addingSeconds(3 * 86400);
    group("2026-01-01", Status::red, std::nullopt, "a", now);
    group("2026-01-02", Status::red, "used", "b", tomorrowAndMore);
    group("2026-01-03", Status::red, "fine", "c", tomorrowAndMore);
    group("2026-01-04", Status::grey, std::nullopt, "d", tomorrowAndMore);
    group("2026-01-05", Status::green, std::nullopt, "e", tomorrowAndMore);
    setCheck(m, "C", r);
    // Makes "used" a suggestion the copy cannot take, so the group of 2026-01-02 counts as
    // homeless while "fine" keeps 2026-01-03 out.
    m.openCard("C").setUncopyable({"used"});

    QStringList days;
    for (const auto& g : m.card("C")->homelessGroups()) days << g.day;
    EXPECT_EQ(days, (QStringList{"2026-01-01", "2026-01-02"}));
    EXPECT_TRUE(askCard(m.card("NONE"), &CardSession::homelessGroups).empty());

    // With no day given, both homeless groups are looked at: "a" was captured at `now` and passes,
    // so the answer comes from "b".
    EXPECT_EQ(m.card("C")->clockLooksWrong(std::nullopt), (CameraClock::Wrong{"FX3", tomorrowAndMore}));
    EXPECT_EQ(m.card("C")->clockLooksWrong(QString("2026-01-02")), (CameraClock::Wrong{"FX3", tomorrowAndMore}));
    EXPECT_FALSE(m.card("C")->clockLooksWrong(QString("2026-01-01")));  // that day's clock is right
    EXPECT_FALSE(m.card("C")->clockLooksWrong(QString("2026-01-03")));  // not homeless
    EXPECT_FALSE(askCard(m.card("NONE"), &CardSession::clockLooksWrong, std::nullopt));
}

}  // namespace
