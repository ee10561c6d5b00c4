/*
 * Pins down the results record of the backup check: its JSON form, the refusals when decoding, and
 * the questions asked of it about projects, folders and drives. Two builders supply the data. One
 * makes a single project from counts of missing and waiting files, and the other makes a whole
 * result from three such projects. The tests change copies or locals of these, so no state passes
 * between tests and they can run in any order. Several tests pick projects by index, so the order
 * in the sample matters.
 */
#include "VeskarCore/Checks/Check2Result.h"

#include <gtest/gtest.h>

namespace {

using Kind = Check2Result::Project::Kind;

// A project with `missing` files not backed up and `waiting` more only waiting for a fingerprint.
Check2Result::Project project(const QString& path, int missing, int waiting, QStringList backedUpTo = {}) {
    Check2Result::Project p;
    p.path = path;
    // An empty path stands for the top level, which has no last segment to take a name from.
    p.name = path.isEmpty() ? QStringLiteral("(top level)") : path.section('/', -1);
    p.kind = Kind::shoot;
    p.files = 10;
    p.size = 1000;
    p.backedUpTo = backedUpTo;
    p.partlyOn = backedUpTo;
    for (int i = 0; i < missing; ++i) p.notBackedUp << path + QStringLiteral("/new%1").arg(i);
    // A waiting file goes into both lists, so notConfirmed stays a subset of notBackedUp. With
    // missing 2 and waiting 1, notBackedUp holds new0, new1 and wait0, while notConfirmed holds
    // wait0.
    for (int i = 0; i < waiting; ++i) {
        p.notBackedUp << path + QStringLiteral("/wait%1").arg(i);
        p.notConfirmed << path + QStringLiteral("/wait%1").arg(i);
    }
    p.newFiles = missing;
    p.unconfirmed = waiting;
    // Waiting files alone are enough for red, since they are in notBackedUp too.
    p.status = p.notBackedUp.isEmpty() ? Status::green : Status::red;
    if (!p.notBackedUp.isEmpty()) p.why = QStringLiteral("Not backed up");
    return p;
}

// The three projects differ on purpose: index 0 is the top level, index 1 is green with
// lastChanged and no why, index 2 is red with a why and a waiting file. Reordering them breaks the
// tests that index into projects.
Check2Result sample() {
    Check2Result r;
    r.working = "Work SSD";
    r.workingUUID = "W-1";
    r.workingPluggedIn = true;
    r.free = 9007199254740993LL;  // lost if it ever passes through a double
    // Halves and quarters of a second are exact in binary, so these times can survive the trip
    // through JSON text and still compare equal.
    r.checkedAt = Date::fromReference(760'000'000.5);
    r.backups = {{"Archive A", "A-1", true, Date::fromReference(759'000'000.0), 7, 3},
                 {"Archive B", "B-1", false, Date::fromReference(758'000'000.0), 0, 0}};
    r.unread = {"Spare 2", "Spare 10"};
    Check2Result::Project done = project("2024/Acme/2024-05-01 Shoot", 0, 0, {"Archive A"});
    done.lastChanged = Date::fromReference(750'000'000.25);
    done.sameFolderOn = {{"Archive A", done.path}};
    r.projects = {project("", 1, 0), done, project("2024/Acme/2024-05-02 Shoot", 2, 1, {})};
    return r;
}

// Returns the keys in the order the object iterates them, so comparing with a plain list checks
// the order of the fields as well as their presence.
std::vector<std::string> keys(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

QStringList paths(const std::vector<Check2Result::Project>& ps) {
    QStringList out;
    for (const auto& p : ps) out << p.path;
    return out;
}

}  // namespace

TEST(Check2ResultRecords, EncodesInFieldOrderAndRoundTrips) {
    const Check2Result r = sample();
    const Json j = r;
    EXPECT_EQ(keys(j), (std::vector<std::string>{"working", "workingUUID", "workingPluggedIn", "free", "checkedAt",
                                                 "backups", "unread", "projects"}));
    // The value is 2^53 + 1. As a double it would round to 9007199254740992 and this would fail.
    EXPECT_EQ(j.at("free").get<int64_t>(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(j.at("checkedAt").get<double>(), 760'000'000.5);  // seconds since 2001
    EXPECT_EQ(keys(j.at("backups")[0]),
              (std::vector<std::string>{"name", "uuid", "pluggedIn", "lastSeen", "filesTotal", "filesFingerprinted"}));

    const Json& full = j.at("projects")[1];
    EXPECT_EQ(keys(full), (std::vector<std::string>{"path", "name", "kind", "status", "files", "size", "lastChanged",
                                                    "backedUpTo", "partlyOn", "sameFolderOn", "newFiles",
                                                    "changedFiles", "unconfirmed", "notBackedUp", "notConfirmed"}));
    EXPECT_EQ(full.at("kind"), "shoot");
    EXPECT_EQ(full.at("sameFolderOn"), Json::parse(R"({"Archive A": "2024/Acme/2024-05-01 Shoot"})"));
    // Without lastChanged and why neither key is written, and the text reads back the same.
    Check2Result::Project bare = r.projects[1];
    EXPECT_FALSE(bare.why);
    bare.lastChanged.reset();
    const Json bareJson = bare;
    EXPECT_FALSE(bareJson.contains("lastChanged"));
    EXPECT_FALSE(bareJson.contains("why"));
    // Goes through text rather than converting the Json value directly, so that writing and
    // parsing are covered too.
    EXPECT_EQ(Json::parse(bareJson.dump()).get<Check2Result::Project>(), bare);
    EXPECT_EQ(Json::parse(Json(r.projects[2]).dump()).at("why"), "Not backed up");

    EXPECT_EQ(Json::parse(j.dump()).get<Check2Result>(), r);
}

TEST(Check2ResultRecords, ResultsDifferingOnlyInTheirCheckTimeCompareEqualAsSortedText) {
    Check2Result a = sample(), b = sample();
    b.checkedAt = a.checkedAt.addingSeconds(90);
    // The comparison the app makes: sorted keys, check times made equal.
    auto sortedText = [](Check2Result r, Date at) {
        r.checkedAt = at;
        // Json keeps the order in which fields were written. Parsing its text into a plain
        // nlohmann::json sorts the keys by name, which makes the text independent of field order.
        return nlohmann::json::parse(Json(r).dump()).dump();
    };
    // Shows that the 90 seconds do reach the text, so the equality below comes from levelling the
    // times.
    EXPECT_NE(Json(a).dump(), Json(b).dump());
    EXPECT_EQ(sortedText(a, Date{}), sortedText(b, Date{}));
    // The count in unconfirmed stays at 1, so the list alone must make the texts differ.
    b.projects[2].notConfirmed.clear();
    EXPECT_NE(sortedText(a, Date{}), sortedText(b, Date{}));
}

TEST(Check2ResultRecords, DecodingRefusesMissingOrMistypedFieldsAndIgnoresUnknownOnes) {
    const Json good = sample();
    struct Case { std::string what; Json json; };
    std::vector<Case> bad;
    for (const char* key : {"working", "workingUUID", "workingPluggedIn", "free", "checkedAt", "backups", "unread",
                            "projects"}) {
        Json j = good;
        j.erase(key);
        bad.push_back({std::string("result without ") + key, j});
    }
    // lastChanged and why are not in this list because a project may lack them. They are refused
    // further down when present with the wrong type.
    for (const char* key : {"path", "name", "kind", "status", "files", "size", "backedUpTo", "partlyOn",
                            "sameFolderOn", "newFiles", "changedFiles", "unconfirmed", "notBackedUp", "notConfirmed"}) {
        Json j = good;
        j["projects"][1].erase(key);
        bad.push_back({std::string("project without ") + key, j});
    }
    for (const char* key : {"name", "uuid", "pluggedIn", "lastSeen", "filesTotal", "filesFingerprinted"}) {
        Json j = good;
        j["backups"][0].erase(key);
        bad.push_back({std::string("backup without ") + key, j});
    }
    // Hides the helper of the same name for the rest of this test. It starts from a fresh copy of
    // the good JSON, so a case has one defect and a refusal can be put down to it.
    auto project = [&](const char* key, Json v) { Json j = good; j["projects"][1][key] = std::move(v); return j; };
    bad.push_back({"unknown kind", project("kind", "album")});
    bad.push_back({"unknown status", project("status", "amber")});
    // nlohmann's own conversion to an integer would quietly cut 1.5 down to 1, so a refusal here
    // takes a stricter check.
    bad.push_back({"files as a fraction", project("files", 1.5)});
    bad.push_back({"size as text", project("size", "12")});
    bad.push_back({"why as a number", project("why", 3)});
    bad.push_back({"lastChanged as text", project("lastChanged", "yesterday")});
    bad.push_back({"sameFolderOn as a list", project("sameFolderOn", Json::array({"Archive A"}))});
    bad.push_back({"sameFolderOn with a number", project("sameFolderOn", Json::parse(R"({"Archive A": 1})"))});
    bad.push_back({"notBackedUp holding a number", project("notBackedUp", Json::array({1}))});
    Json plugged = good;
    plugged["backups"][0]["pluggedIn"] = 1;
    bad.push_back({"pluggedIn as a number", plugged});
    Json projects = good;
    // An empty object has nothing to iterate, so it could pass for an empty list if its type went
    // unchecked.
    projects["projects"] = Json::object();
    bad.push_back({"projects as an object", projects});

    for (const auto& c : bad) {
        EXPECT_THROW((void)c.json.get<Check2Result>(), nlohmann::json::exception) << c.what;
    }

    Json extra = good;
    extra["later"] = 1;
    extra["projects"][0]["later"] = "x";
    EXPECT_EQ(extra.get<Check2Result>(), sample());
}

TEST(Check2ResultRecords, CountsAndUnionsOfProjects) {
    Check2Result empty;
    EXPECT_FALSE(empty.ready());
    EXPECT_EQ(empty.redCount(), 0);
    EXPECT_EQ(empty.missingCount(), 0);
    EXPECT_TRUE(empty.notBackedUp().isEmpty());
    EXPECT_TRUE(empty.notConfirmed().isEmpty());

    Check2Result r = sample();
    r.projects.push_back(project("2024/Acme/Only waiting", 0, 2));
    EXPECT_TRUE(r.ready());
    EXPECT_EQ(r.redCount(), 3);     // the top level, the half-missing project, the waiting one
    // Counts projects, not files: the sample has three new files, one at the top level and two in
    // the shoot, yet the answer is 2.
    EXPECT_EQ(r.missingCount(), 2);  // the waiting one only waits for a fingerprint
    // One new file at the top level, two new and one waiting in the shoot, and two waiting in the
    // added project.
    EXPECT_EQ(r.notBackedUp().size(), 1 + 3 + 2);
    EXPECT_EQ(r.notConfirmed(), (QSet<QString>{"2024/Acme/2024-05-02 Shoot/wait0", "2024/Acme/Only waiting/wait0",
                                               "2024/Acme/Only waiting/wait1"}));
}

TEST(Check2ResultRecords, ProjectsToBackUpAndStillCheckingUnderAFolder) {
    Check2Result r;
    r.backups = {{"Archive A", "A-1", true, Date{}, 1, 1}};
    r.projects = {project("", 1, 0),  // the top level is never offered
                  project("2024", 1, 0),
                  project("2024/Client", 1, 0),
                  project("2024/Client/Shoot", 0, 2),  // only waiting
                  project("2024/Client/Done", 0, 0),
                  project("2024/Client/On A", 1, 0, {"Archive A"}),
                  project("2024/Clientele", 1, 0),
                  project("2025", 3, 1)};

    // "On A" has a new file but is left out because its backedUpTo names this drive. "Done" lists
    // no drive, yet has nothing left to back up.
    EXPECT_EQ(paths(r.toBackUp("", "Archive A")), (QStringList{"2024", "2024/Client", "2024/Clientele", "2025"}));
    // Archive B is not among the backups of this result, and projects are offered for it all the
    // same.
    EXPECT_EQ(paths(r.toBackUp("", "Archive B")),
              (QStringList{"2024", "2024/Client", "2024/Client/On A", "2024/Clientele", "2025"}));
    EXPECT_EQ(paths(r.stillChecking("", "Archive A")), (QStringList{"2024/Client/Shoot"}));

    // Under 2024/Client: the project around it, itself and those inside it, not 2024/Clientele.
    EXPECT_EQ(paths(r.toBackUp("2024/Client", "Archive A")), (QStringList{"2024", "2024/Client"}));
    EXPECT_EQ(paths(r.stillChecking("2024/Client", "Archive A")), (QStringList{"2024/Client/Shoot"}));
    // A folder inside a project offers that project.
    EXPECT_EQ(paths(r.toBackUp("2025/Day 1/Photo", "Archive A")), (QStringList{"2025"}));
    // 2025 has one waiting file but also three new ones, so it belongs to toBackUp and not here.
    EXPECT_TRUE(r.stillChecking("2025", "Archive A").empty());
}

// "All on" a backup drive: the check read it, and it holds every project at,
// inside or around the folder in full; green on another drive is not enough.
TEST(Check2ResultRecords, AllOnADriveOnlyWhenItHoldsEveryProject) {
    Check2Result r;
    r.backups = {{"Archive A", "A-1", true, Date{}, 1, 1}, {"Archive B", "B-1", true, Date{}, 0, 0}};
    r.projects = {project("", 1, 0),  // the top level is never backed up, so never asked of
                  project("2024/Shoot", 0, 0, {"Archive A", "Archive B"}),
                  project("2025/Shoot", 0, 0, {"Archive A"})};
    const struct {
        const char* under;
        const char* drive;
        bool allOn;
    } cases[] = {
        {"", "Archive A", true},          {"", "Archive B", false},  // 2025/Shoot is green, but only on A
        {"2024/Shoot", "Archive B", true}, {"2024/Shoot/Photo", "Archive B", true},
        {"2025", "Archive B", false},     {"", "Archive C", false},  // a drive the check did not read
    };
    for (const auto& c : cases) EXPECT_EQ(r.allOn(c.under, c.drive), c.allOn) << c.under << " on " << c.drive;
    // 2024/Shoot still names Archive B in backedUpTo, so the answer must also depend on the list
    // of backups.
    r.backups.pop_back();
    EXPECT_FALSE(r.allOn("2024/Shoot", "Archive B")) << "not read by this check";

    // Two backup drives of one name: the check's names cannot tell which of
    // them holds the projects, so neither is said to hold them all.
    r.backups = {{"Archive A", "A-1", true, Date{}, 1, 1}, {"Archive A", "A-2", true, Date{}, 0, 0}};
    EXPECT_FALSE(r.allOn("", "Archive A"));
    EXPECT_FALSE(r.allOn("2025/Shoot", "Archive A"));
}

TEST(Check2ResultRecords, FingerprintPercentAndFolderStandIn) {
    struct Case { int64_t total, fingerprinted, percent; };
    // Percentages round down: 3 of 7 is 42.8 and gives 42, and 999 of 1000 gives 99, so 100 is not
    // shown while a file is left. A drive with no files counts as 100, which also avoids dividing
    // by zero.
    for (const Case c : {Case{7, 3, 42}, Case{0, 0, 100}, Case{3, 3, 100}, Case{1000, 999, 99}}) {
        Check2Result::Backup b{"B", "u", false, Date{}, c.total, c.fingerprinted};
        EXPECT_EQ(b.percentFingerprinted(), c.percent) << c.fingerprinted << " of " << c.total;
    }

    const Check2Result::Project p = Check2Result::Project::folder("2024/Acme/Misc");
    EXPECT_EQ(p.path, "2024/Acme/Misc");
    EXPECT_EQ(p.name, "Misc");
    EXPECT_EQ(p.kind, Kind::other);
    EXPECT_EQ(p.status, Status::red);
    EXPECT_EQ(p.files, 0);
    EXPECT_FALSE(p.lastChanged);
    EXPECT_FALSE(p.why);
    EXPECT_TRUE(p.notBackedUp.isEmpty() && p.partlyOn.isEmpty() && p.sameFolderOn.empty());
    // A path without a slash is its own name.
    EXPECT_EQ(Check2Result::Project::folder("Loose").name, "Loose");
}
