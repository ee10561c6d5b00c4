#include "Harness.h"

#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Checks/MediaDay.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Cards/SuggestedPlans.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

class Filing : public ModelFixture {};

// Both strings are read in the system's own time zone, so a test names the same wall-clock day and
// hour on whatever machine it runs.
Date localTime(const char* day, const char* time) {
    return Date::fromQDateTime(QDateTime(QDate::fromString(QString::fromLatin1(day), Qt::ISODate),
                                         QTime::fromString(QString::fromLatin1(time), Qt::ISODate),
                                         QTimeZone::systemTimeZone()));
}

// Defaults to a red group without files or a suggested folder, the homeless case. The kind is
// video for each group, whatever its file names say, so groups here differ by camera, day, status,
// files and suggestion.
Check1Result::Group filingGroup(const QString& camera, const QString& day, QStringList files = {},
                          Status status = Status::red, std::optional<QString> suggest = std::nullopt) {
    Check1Result::Group g;
    g.camera = camera;
    g.day = day;
    g.kind = MediaKind::video;
    g.status = status;
    g.suggest = std::move(suggest);
    g.files = std::move(files);
    return g;
}

bool makeFolder(const QString& path) { return QDir().mkpath(path); }

}  // namespace

// The filing day reads the card's same-day and carried-on shoots, its check
// and the copy flow's answers from the model; it changes nothing.
TEST_F(Filing, FilingDayReadsWhatTheModelKnowsOfTheCard) {
    // The model's clock reads this variable by reference, so assigning to it later in the test
    // moves the model's time without a restart.
    Date clock = localTime("2024-05-02", "09:00");
    AppModel& m = start([&] { return clock; });
    const AddToShoot::Shoot tonight{"Acme", "2024-05-02 Launch", "Clients/Acme/2024-05-02 Launch"};
    const AddToShoot::Shoot carried{"Acme", "2024-05-01 Gala", "Clients/Acme/2024-05-01 Gala"};
    const AddToShoot::Shoot other{"Bolt", "2024-05-01 Party", "Clients/Bolt/2024-05-01 Party"};
    m.openCard("C1").setSameDayShoots({tonight, carried});
    m.openCard("C1").setCarriedOnShoots({carried.path});
    Check1Result check;
    Check1Result::File late;
    late.path = "DCIM/A001.MP4";
    // Half past one at night is what lets the same file count as the 2nd for tonight's shoot and
    // as the 1st for a shoot dated the evening before.
    late.capture = localTime("2024-05-02", "01:30");
    late.day = "2024-05-02";
    check.files = {late};
    check.groups = {filingGroup("FX3", "2024-05-02", {late.path})};  // red with no destination: homeless
    setCheck(m, "C1", check);

    CardMedia media;
    media.day = "2024-05-02";
    AddToShoot::Days days;
    // The first day differs from the shoots' days, the capture day and both clock days, so a
    // result of 2024-04-30 can only have come from here.
    days.first = "2024-04-30";
    days.known = {{"2024-05-01", 2}};

    EXPECT_EQ(m.openCard("C1").filingDay(media, tonight, days), "2024-05-02");
    EXPECT_EQ(m.openCard("C1").filingDay(media, other, days), "2024-05-01") << "the late end of yesterday's shoot";
    clock = localTime("2024-04-01", "09:00");  // the capture now lies a month ahead: the clock looks wrong
    EXPECT_EQ(m.openCard("C1").filingDay(media, tonight, days), "2024-04-30") << "a wrong clock files under the first day";
    EXPECT_EQ(m.openCard("C1").filingDay(media, carried, days), "2024-05-01") << "carried on from the day before";
    EXPECT_EQ(m.openCard("C1").filingDay(media, other, days), "2024-04-01")
        << "a wrong clock files under the day of the offload in another shoot";
    EXPECT_EQ(m.openCard("C2").filingDay(media, other, days), "2024-05-02") << "a card the model has no check of";
    // C2 was opened just above but never given shoots, so the one entry is C1's: asking for a
    // filing day adds none.
    EXPECT_EQ(m.cards().values(&CardSession::sameDayShoots).size(), 1u);
}

// A and C share a day with B between them, so their list shows that input order survives the
// grouping. D has no day and is kept under the empty key instead of being dropped.
TEST(GroupsByDay, EachDayKeepsTheInputOrder) {
    const std::vector<Check1Result::Group> groups = {filingGroup("A", "2024-05-01"), filingGroup("B", "2024-05-02"),
                                                     filingGroup("C", "2024-05-01"), filingGroup("D", "")};
    const auto byDay = MediaDay::groupsByDay(groups);
    ASSERT_EQ(byDay.size(), 3u);
    EXPECT_EQ(byDay.at("2024-05-01"), (std::vector{groups[0], groups[2]}));
    EXPECT_EQ(byDay.at("2024-05-02"), std::vector{groups[1]});
    EXPECT_EQ(byDay.at(""), std::vector{groups[3]});
}

// On a real working drive with a saved layout: suggestions that can no longer
// take the copy are named, once each; green groups are never looked at; the
// plan is the copy engine's own.
TEST_F(Filing, PlanWithSuggestionsNamesTheFoldersThatCannotTakeTheCopy) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString w = work.mountPoint();
    const FolderTemplate layout = FolderTemplate::presets().front().template_;
    const QString launch = "Clients/Acme/" + layout.shootFolderName(localTime("2024-05-02", "12:00"), "Launch");
    // This folder is named by the layout like the one above but never created, so suggestions
    // inside it point at a project that is not on the drive.
    const QString gone = "Clients/Acme/" + layout.shootFolderName(localTime("2024-04-01", "12:00"), "Removed");
    ASSERT_TRUE(makeFolder(w + "/" + launch + "/Video/FX3"));
    // This one does exist, but outside the layout's project folders, so existing on the drive is
    // not enough to make a suggestion usable.
    ASSERT_TRUE(makeFolder(w + "/Stuff/Elsewhere"));

    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    ASSERT_TRUE(makeFolder(card.mountPoint() + "/DCIM"));
    QFile clip(card.mountPoint() + "/DCIM/A001.MP4");
    // Four bytes are written to match the size of 4 given in the check result below; closing the
    // file then flushes them to the card before anything is planned.
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly) && clip.write("clip") == 4);
    clip.close();

    Catalog catalog(space.catalogPath());
    const DriveRecord drive = catalogueVolume(catalog, w, DriveRole::working);
    // The layout is stored under the drive's uuid, so the drive has to be catalogued first.
    layout.save(drive.uuid, catalog);
    catalogueVolume(catalog, card.mountPoint(), DriveRole::card);

    Check1Result result;
    result.cardUUID = card.uuid;
    result.card = "FAKE-CARD";
    result.target = drive.name;
    result.targetUUID = drive.uuid;
    Check1Result::File f;
    f.path = "DCIM/A001.MP4";
    f.size = 4;
    f.capture = localTime("2024-05-02", "12:00");
    f.day = "2024-05-02";
    result.files = {f};
    result.groups = {
        filingGroup("FX3", "2024-05-02", {f.path}, Status::red, launch + "/Video/FX3"),
        filingGroup("A7", "2024-04-01", {}, Status::red, gone + "/Video/A7"),
        filingGroup("A7", "2024-04-02", {}, Status::red, gone + "/Video/A7"),
        filingGroup("ZV", "2024-05-02", {}, Status::red, QString("Stuff/Elsewhere")),
        filingGroup("ZV", "2024-05-03", {}, Status::red),
        filingGroup("R5", "2024-05-02", {}, Status::green, QString("Not/A/Project")),
        filingGroup("R6", "2024-05-02", {}, Status::grey, gone + "/Video/R6"),
    };

    const SuggestedPlan planned = SuggestedPlans::make(result, card.mountPoint(), w, true, catalog);
    // Both A7 groups suggest the same missing folder, which is listed once. The ZV group without a
    // suggestion adds nothing, and neither the green R5 nor the grey R6 is named, although R6
    // points into the missing project too.
    EXPECT_EQ(planned.unusable, (AppModel::IdSet{gone + "/Video/A7", "Stuff/Elsewhere"}));
    EXPECT_EQ(planned.plan, VerifiedCopy::plan(result, card.mountPoint(), w, catalog));
    // Only the FX3 group lists a file, so the count is 1 although seven groups were passed in.
    EXPECT_EQ(planned.plan.fileCount(), 1) << "the clip goes into the project that is there";
}

// After a shoot form: each homeless group is filed under the folder chosen for
// the first of its files that has one; the card's same-day shoots are emptied
// and its plan made again; the target's read waits for the jobs queued before it.
TEST_F(Filing, RememberDestinationsFilesTheGroupsAndQueuesTheTargetsRead) {
    AppModel& m = start();
    logVolumeFacts(record);
    DriveRecord working;
    working.uuid = "W1";
    working.name = "FAKE-WORK";
    working.role = DriveRole::working;
    StandInDrives::records(m).push_back(working);
    StandInDrives::mounts(m)["W1"] = "/volumes/FAKE-WORK";
    const AddToShoot::Shoot shoot{"Acme", "Launch", "Clients/Acme/Launch"};
    m.openCard("C1").setSameDayShoots({shoot});
    m.openCard("C2").setSameDayShoots({shoot});
    Check1Result check;
    // The first group lists b.mp4 before a.mp4, while the map of chosen folders sorts a.mp4 first.
    // Getting folder B therefore shows that the group's own file order decides. No folder is
    // chosen for d.jpg, which leaves the last group unfiled.
    check.groups = {filingGroup("FX3", "2024-05-01", {"b.mp4", "a.mp4"}), filingGroup("FX3", "2024-05-02", {"c.mp4"}),
                    filingGroup("A7", "2024-05-02", {"d.jpg"})};
    setCheck(m, "C1", check);
    const std::map<QString, QString> chosen = {
        {"a.mp4", "Clients/Acme/Launch/A"}, {"b.mp4", "Clients/Acme/Launch/B"}, {"c.mp4", "Clients/Acme/Launch/C"}};

    // Its future stays unfinished until release is called, which blocks the model's chain so that
    // the order of the jobs can be observed.
    HeldJob earlier;
    m.addToChain([&] { return earlier.future(); });
    // Calls logged during the setup are dropped here, so the checks below see only what
    // rememberDestinations causes.
    record->calls.clear();
    m.shootForms().rememberDestinations(QString("C1"), chosen);
    // Kept off the GUI thread: the card is planned again once they are written.
    ASSERT_TRUE(runUntil([&] { return copyPlanGeneration(m, "C1") >= 1; }));
    // Looks up the stored folder by card, target drive and group, so a value found here was filed
    // for W1 in particular.
    const auto kept = [&](const Check1Result::Group& g) {
        return m.catalog().setting(
            DestinationKeys::destinationKey(DestinationKeys::destination, "C1", "W1", g));
    };
    EXPECT_EQ(kept(check.groups[0]), QString("Clients/Acme/Launch/B")) << "the first file with a folder wins";
    EXPECT_EQ(kept(check.groups[1]), QString("Clients/Acme/Launch/C"));
    EXPECT_EQ(kept(check.groups[2]), std::nullopt) << "no folder was chosen for its files";
    EXPECT_GE(copyPlanGeneration(m, "C1"), 1) << "the card is planned again";
    EXPECT_TRUE(m.cards().values(&CardSession::sameDayShoots).at("C1").empty());
    // Pending work has to run out first; otherwise the empty log on the next line could just mean
    // that the read had not had its turn yet.
    ASSERT_TRUE(drained());
    EXPECT_TRUE(record->of("volumeInfo").isEmpty()) << "the read waits for the job before it";
    earlier.release();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(record->of("volumeInfo"), QStringList{"volumeInfo /volumes/FAKE-WORK"});

    // Without a card nothing is filed, but the target is still read.
    record->calls.clear();
    m.shootForms().rememberDestinations(std::nullopt, chosen);
    ASSERT_TRUE(finished(m.idle()));
    // The whole log is compared here, not just the volume reads, so any other recorded call would
    // fail the test.
    EXPECT_EQ(record->calls, QStringList{"volumeInfo /volumes/FAKE-WORK"});
    // C2 still has its shoot: filing for C1 emptied C1's list alone, and the call without a card
    // emptied none.
    EXPECT_EQ(m.cards().values(&CardSession::sameDayShoots).at("C2"), std::vector{shoot});

    // A target that is not plugged in is not read.
    StandInDrives::mounts(m).erase("W1");
    record->calls.clear();
    m.shootForms().rememberDestinations(QString("C2"), chosen);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(record->of("volumeInfo").isEmpty());
    // C2 has no check result and the target is unplugged, yet its plan is made again and its
    // shoots are emptied: neither step depends on the drive being there.
    EXPECT_GE(copyPlanGeneration(m, "C2"), 1);
    EXPECT_TRUE(m.cards().values(&CardSession::sameDayShoots).at("C2").empty());
}
