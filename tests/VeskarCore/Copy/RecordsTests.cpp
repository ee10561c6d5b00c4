#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace VerifiedCopy;

namespace {
Item item(const QString& name, const QString& folder, int64_t size = 10) {
    Item i;
    i.source = "DCIM/" + name;
    i.name = name;
    i.size = size;
    i.mtimeNs = 1'700'000'000'000'000'001LL;
    i.folder = folder;
    return i;
}
Outcome outcome(const Item& i, Result r) { return Outcome{i, r}; }

// Decoding must fail and the message must carry the given text.
template <class T>
void expectDecodeFails(const char* json, const char* text) {
    try {
        (void)Json::parse(json).get<T>();
        ADD_FAILURE() << "decoded " << json;
    } catch (const nlohmann::json::exception& e) {
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
}
}  // namespace

TEST(CopyRecords, PlanCountsFoldersAndWhetherItCanCopy) {
    Plan p;
    EXPECT_FALSE(p.canCopy());
    p.items = {item("a", "B/x"), item("b", "A/y"), item("c", "B/x")};
    p.clashes = {item("d", "C/z")};
    EXPECT_TRUE(p.canCopy());
    EXPECT_EQ(p.folders(), (QStringList{"A/y", "B/x"}));  // clash folder not listed
    p.problems.push_back({PlanProblem::Kind::notEnoughSpace, {}, "No."});
    EXPECT_FALSE(p.canCopy());

    Plan x;
    Item clip1 = item("C1.MP4", "F"), clip2 = item("C2.MP4", "F"), clip3 = item("C3.MP4", "F");
    Item xml1 = item("C1M01.XML", "F"), xml2 = item("C2M01.XML", "F");
    xml1.xmlFor = clip1.source;
    xml2.xmlFor = clip2.source;
    x.items = {clip1, xml1, clip2, xml2};
    x.clashes = {clip3};
    EXPECT_EQ(x.xmlCount(), 2);
    EXPECT_EQ(x.fileCount(), 3);
}

TEST(CopyRecords, ReportCompletenessAndCopiedBytes) {
    Report r;
    r.outcomes = {outcome(item("a", "F", 100), Result::copied()), outcome(item("b", "F", 20), Result::skipped("taken")),
                  outcome(item("c", "F", 3), Result::failed("bad"))};
    EXPECT_EQ(r.copiedBytes(), 100);
    EXPECT_FALSE(r.complete());
    ASSERT_EQ(r.unfinished().size(), 1u);
    EXPECT_EQ(r.unfinished()[0].item.name, "c");

    Report ok;
    ok.outcomes = {outcome(item("a", "F"), Result::copied()), outcome(item("b", "F"), Result::skipped("taken"))};
    ok.leftovers << "/x/.a.veskar-copy";
    EXPECT_TRUE(ok.complete());
    ok.stopped = "You stopped the copy.";
    EXPECT_FALSE(ok.complete());
    ok.stopped.reset();
    ok.outcomes.push_back(outcome(item("c", "F"), Result::notStarted()));
    EXPECT_FALSE(ok.complete());
}

TEST(CopyRecords, ResultEqualityLooksAtTextOnlyWhereThereIsOne) {
    EXPECT_EQ(Result::failed("a"), Result::failed("a"));
    EXPECT_NE(Result::failed("a"), Result::failed("b"));
    EXPECT_NE(Result::failed("a"), Result::skipped("a"));
    EXPECT_EQ(Result::copied(), (Result{Result::Case::copied, "ignored"}));
}

TEST(CopyRecords, ItemHashAndEqualityCoverOptionalFields) {
    Item a = item("a", "F");
    Item b = a;
    b.fileID = 0;  // present zero differs from absent
    EXPECT_NE(a, b);
    std::unordered_set<Item, ItemHash> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CopyRecords, ItemJsonLeavesOutAbsentFieldsAndRoundTrips) {
    Item a = item("A001.MP4", "2025/Acme");
    const Json j = a;
    EXPECT_EQ(j.dump(), R"({"source":"DCIM/A001.MP4","name":"A001.MP4","size":10,"mtimeNs":1700000000000000001,"folder":"2025/Acme"})");
    EXPECT_EQ(j.get<Item>(), a);

    a.hash = "0123456789abcdef0123456789abcdef";
    a.fileID = 18'000'000'000'000'000'000ULL;
    a.xmlFor = "DCIM/A000.MP4";
    EXPECT_EQ(Json(a).get<Item>(), a);
    EXPECT_EQ(Json::parse(R"({"source":"s","name":"n","size":1,"mtimeNs":2,"folder":"f","hash":null,"fileID":null})")
                  .get<Item>()
                  .hash,
              std::nullopt);
    expectDecodeFails<Item>(R"({"source":"s","name":"n","size":1.5,"mtimeNs":2,"folder":"f"})", "size");
    expectDecodeFails<Item>(R"({"source":"s","name":"n","size":1,"folder":"f"})", "mtimeNs");
}

TEST(CopyRecords, ResultJsonIsOneCaseKey) {
    struct Case { Result r; const char* json; };
    for (const Case& c : {Case{Result::copied(), R"({"copied":{}})"}, Case{Result::notStarted(), R"({"notStarted":{}})"},
                          Case{Result::failed("x"), R"({"failed":{"_0":"x"}})"},
                          Case{Result::skipped("y"), R"({"skipped":{"_0":"y"}})"}}) {
        EXPECT_EQ(Json(c.r).dump(), c.json);
        EXPECT_EQ(Json::parse(c.json).get<Result>(), c.r);
    }
    EXPECT_EQ(Json::parse(R"({"notStarted":{"extra":1}})").get<Result>(), Result::notStarted());
    EXPECT_EQ(Json::parse(R"({"copied":{},"unknown":3})").get<Result>(), Result::copied());
    expectDecodeFails<Result>(R"({"copied":{},"failed":{"_0":"x"}})", "Invalid number of keys found, expected one.");
    expectDecodeFails<Result>(R"({})", "Invalid number of keys found, expected one.");
    expectDecodeFails<Result>(R"({"failed":{}})", "_0");
    expectDecodeFails<Result>(R"({"copied":true})", "copied");
}

TEST(CopyRecords, PlanAndReportJson) {
    Plan p;
    p.source = CardSource{{"A7S", "U1", "/media/A7S"}};
    p.target = Drive{"Work", "U2", "/media/Work"};
    p.items = {item("a", "F")};
    p.bytes = 10;
    p.problems.push_back({std::nullopt, {}, "One."});  // as a plan read back from its stored form
    Json j = p;
    EXPECT_FALSE(j.contains("fromMac"));
    EXPECT_FALSE(j.contains("toBackup"));
    EXPECT_EQ(j.get<Plan>(), p);

    Plan backup = p;
    backup.source = BackupSource{{"A7S", "U1", "/media/A7S"}, "", {"2025"}};
    const Json bj = backup;
    EXPECT_EQ(bj["toBackup"], "");
    EXPECT_EQ(bj.get<Plan>(), backup);
    Plan computer = p;
    computer.source = FolderSource{"Downloads", "/home/u/Downloads"};
    const Json mj = computer;
    EXPECT_EQ(mj["cardMount"], "/home/u/Downloads");
    EXPECT_EQ(mj["fromMac"], "/home/u/Downloads");
    EXPECT_EQ(mj["cardUUID"], "");
    EXPECT_EQ(mj.get<Plan>(), computer);

    // A record no copy of this system could have made: two kinds at once, or a
    // folder whose path is not the one its items are read from.
    Json both = bj;
    both["fromMac"] = "/media/A7S";
    both["cardUUID"] = "";
    EXPECT_THROW((void)both.get<Plan>(), nlohmann::json::exception);
    Json elsewhere = mj;
    elsewhere["cardMount"] = "/home/u";
    EXPECT_THROW((void)elsewhere.get<Plan>(), nlohmann::json::exception);
    Json rootsOfACard = j;
    rootsOfACard["toBackupRoots"] = Json::array({"2025"});
    EXPECT_THROW((void)rootsOfACard.get<Plan>(), nlohmann::json::exception);

    j.erase("toBackupRoots");
    EXPECT_THROW((void)j.get<Plan>(), nlohmann::json::exception);

    Report r;
    r.outcomes = {outcome(item("a", "F"), Result::failed("no"))};
    r.leftovers << "/m/F/.a.veskar-copy";
    Json rj = r;
    EXPECT_FALSE(rj.contains("stopped"));
    EXPECT_EQ(rj.get<Report>(), r);
    r.stopped = "You stopped the copy.";
    EXPECT_EQ(Json(r).get<Report>(), r);
    rj.erase("leftovers");
    EXPECT_THROW((void)rj.get<Report>(), nlohmann::json::exception);
}

TEST(CopyRecords, BackupPlaceJsonAndPlainPaths) {
    EXPECT_EQ(Json(BackupTo::Place::inside("Backups/2025")).dump(), R"({"inside":{"_0":"Backups/2025"}})");
    EXPECT_EQ(Json(BackupTo::Place::sameFolders()).dump(), R"({"sameFolders":{}})");
    EXPECT_EQ(Json::parse(R"({"inside":{"_0":"B"}})").get<BackupTo::Place>(), BackupTo::Place::inside("B"));
    EXPECT_EQ(Json::parse(R"({"sameFolders":{}})").get<BackupTo::Place>().base(), "");
    expectDecodeFails<BackupTo::Place>(R"({"inside":{"_0":"B"},"sameFolders":{}})", "Invalid number of keys found, expected one.");

    for (const char* ok : {"2025/Acme", "a", "a b/c"}) EXPECT_TRUE(BackupTo::isPlainPath(ok)) << ok;
    for (const char* bad : {"", "/2025", "2025/", "a//b", ".hidden", "a/../b", "a/."})
        EXPECT_FALSE(BackupTo::isPlainPath(bad)) << bad;
}
