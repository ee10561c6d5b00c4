/*
 * Checks the plain records of a copy without copying anything: what a plan and a report work out
 * from their items, when two records are equal, and how they turn into JSON and back. The JSON
 * tests compare exact text or a round trip, then feed altered records to the decoder, which must
 * throw where a rule is broken. Small builders supply the items, and one helper checks the text of
 * a decoding error.
 */
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <gtest/gtest.h>
#include <unordered_set>

namespace {
VerifiedCopy::Item recordItem(const QString& name, const QString& folder, int64_t size = 10) {
    VerifiedCopy::Item i;
    i.source = "DCIM/" + name;
    i.name = name;
    i.size = size;
    // Too large for a double to hold exactly, since doubles near this size are 256 apart. The
    // final 1 would be lost if the time passed through one.
    i.mtimeNs = 1'700'000'000'000'000'001LL;
    i.folder = folder;
    return i;
}
VerifiedCopy::Outcome outcome(const VerifiedCopy::Item& i, VerifiedCopy::Result r) { return VerifiedCopy::Outcome{i, r}; }

// Decoding must fail and the message must carry the given text.
template <class T>
void expectDecodeFails(const char* json, const char* text) {
    // Decoding without an error counts as a failure, and an exception of another type escapes the
    // catch and fails the test too.
    try {
        (void)Json::parse(json).get<T>();
        ADD_FAILURE() << "decoded " << json;
    } catch (const nlohmann::json::exception& e) {
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
}
}  // namespace

TEST(CopyRecords, PlanCountsFoldersAndWhetherItCanCopy) {
    VerifiedCopy::Plan p;
    EXPECT_FALSE(p.canCopy());
    p.items = {recordItem("a", "B/x"), recordItem("b", "A/y"), recordItem("c", "B/x")};
    p.clashes = {recordItem("d", "C/z")};
    EXPECT_TRUE(p.canCopy());
    EXPECT_EQ(p.folders(), (QStringList{"A/y", "B/x"}));  // clash folder not listed
    // One problem is enough to block the copy, although the three items are still there.
    p.problems.push_back({VerifiedCopy::PlanProblem::Kind::notEnoughSpace, {}, "No."});
    EXPECT_FALSE(p.canCopy());

    VerifiedCopy::Plan x;
    VerifiedCopy::Item clip1 = recordItem("C1.MP4", "F"), clip2 = recordItem("C2.MP4", "F"), clip3 = recordItem("C3.MP4", "F");
    VerifiedCopy::Item xml1 = recordItem("C1M01.XML", "F"), xml2 = recordItem("C2M01.XML", "F");
    xml1.xmlFor = clip1.source;
    xml2.xmlFor = clip2.source;
    x.items = {clip1, xml1, clip2, xml2};
    x.clashes = {clip3};
    EXPECT_EQ(x.xmlCount(), 2);
    // Four items less two XML files, plus the clash, make 3. Clashes count here, unlike in
    // folders().
    EXPECT_EQ(x.fileCount(), 3);
}

TEST(CopyRecords, ReportCompletenessAndCopiedBytes) {
    VerifiedCopy::Report r;
    r.outcomes = {outcome(recordItem("a", "F", 100), VerifiedCopy::Result::copied()), outcome(recordItem("b", "F", 20), VerifiedCopy::Result::skipped("taken")),
                  outcome(recordItem("c", "F", 3), VerifiedCopy::Result::failed("bad"))};
    // Just the copied 100 counts, not the skipped 20 or the failed 3.
    EXPECT_EQ(r.copiedBytes(), 100);
    EXPECT_FALSE(r.complete());
    ASSERT_EQ(r.unfinished().size(), 1u);
    EXPECT_EQ(r.unfinished()[0].item.name, "c");

    VerifiedCopy::Report ok;
    ok.outcomes = {outcome(recordItem("a", "F"), VerifiedCopy::Result::copied()), outcome(recordItem("b", "F"), VerifiedCopy::Result::skipped("taken"))};
    // A leftover hidden file does not make the report incomplete, and neither does a skipped file.
    ok.leftovers << "/x/.a.veskar-copy";
    EXPECT_TRUE(ok.complete());
    ok.stopped = "You stopped the copy.";
    EXPECT_FALSE(ok.complete());
    // Cleared so that the last check turns on the file not started and nothing else.
    ok.stopped.reset();
    ok.outcomes.push_back(outcome(recordItem("c", "F"), VerifiedCopy::Result::notStarted()));
    EXPECT_FALSE(ok.complete());
}

TEST(CopyRecords, ResultEqualityLooksAtTextOnlyWhereThereIsOne) {
    EXPECT_EQ(VerifiedCopy::Result::failed("a"), VerifiedCopy::Result::failed("a"));
    EXPECT_NE(VerifiedCopy::Result::failed("a"), VerifiedCopy::Result::failed("b"));
    EXPECT_NE(VerifiedCopy::Result::failed("a"), VerifiedCopy::Result::skipped("a"));
    EXPECT_EQ(VerifiedCopy::Result::copied(), (VerifiedCopy::Result{VerifiedCopy::Result::Case::copied, "ignored"}));
}

TEST(CopyRecords, ItemHashAndEqualityCoverOptionalFields) {
    VerifiedCopy::Item a = recordItem("a", "F");
    VerifiedCopy::Item b = a;
    b.fileID = 0;  // present zero differs from absent
    EXPECT_NE(a, b);
    // The first item goes in twice and the other once, which leaves 2. Equal items must hash
    // alike, or the repeated one could stay.
    std::unordered_set<VerifiedCopy::Item, VerifiedCopy::ItemHash> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CopyRecords, ItemJsonLeavesOutAbsentFieldsAndRoundTrips) {
    VerifiedCopy::Item a = recordItem("A001.MP4", "2025/Acme");
    const Json j = a;
    // The exact text is compared and its keys are not in alphabetical order, so the JSON type has
    // to keep the order in which they were added.
    EXPECT_EQ(j.dump(), R"({"source":"DCIM/A001.MP4","name":"A001.MP4","size":10,"mtimeNs":1700000000000000001,"folder":"2025/Acme"})");
    EXPECT_EQ(j.get<VerifiedCopy::Item>(), a);

    a.hash = "0123456789abcdef0123456789abcdef";
    // Above the signed 64-bit limit of about 9.22e18, so the number has to travel as unsigned.
    a.fileID = 18'000'000'000'000'000'000ULL;
    a.xmlFor = "DCIM/A000.MP4";
    EXPECT_EQ(Json(a).get<VerifiedCopy::Item>(), a);
    // Absent fields are not written, but a null in their place is still read as absent.
    EXPECT_EQ(Json::parse(R"({"source":"s","name":"n","size":1,"mtimeNs":2,"folder":"f","hash":null,"fileID":null})")
                  .get<VerifiedCopy::Item>()
                  .hash,
              std::nullopt);
    // A size with a fraction is refused rather than rounded, and the message names the field.
    expectDecodeFails<VerifiedCopy::Item>(R"({"source":"s","name":"n","size":1.5,"mtimeNs":2,"folder":"f"})", "size");
    expectDecodeFails<VerifiedCopy::Item>(R"({"source":"s","name":"n","size":1,"folder":"f"})", "mtimeNs");
}

TEST(CopyRecords, ResultJsonIsOneCaseKey) {
    struct Case { VerifiedCopy::Result r; const char* json; };
    for (const Case& c : {Case{VerifiedCopy::Result::copied(), R"({"copied":{}})"}, Case{VerifiedCopy::Result::notStarted(), R"({"notStarted":{}})"},
                          Case{VerifiedCopy::Result::failed("x"), R"({"failed":{"_0":"x"}})"},
                          Case{VerifiedCopy::Result::skipped("y"), R"({"skipped":{"_0":"y"}})"}}) {
        EXPECT_EQ(Json(c.r).dump(), c.json);
        EXPECT_EQ(Json::parse(c.json).get<VerifiedCopy::Result>(), c.r);
    }
    // Unknown keys are ignored, both inside the case and beside it; the error is for two known
    // cases or none.
    EXPECT_EQ(Json::parse(R"({"notStarted":{"extra":1}})").get<VerifiedCopy::Result>(), VerifiedCopy::Result::notStarted());
    EXPECT_EQ(Json::parse(R"({"copied":{},"unknown":3})").get<VerifiedCopy::Result>(), VerifiedCopy::Result::copied());
    expectDecodeFails<VerifiedCopy::Result>(R"({"copied":{},"failed":{"_0":"x"}})", "Invalid number of keys found, expected one.");
    expectDecodeFails<VerifiedCopy::Result>(R"({})", "Invalid number of keys found, expected one.");
    expectDecodeFails<VerifiedCopy::Result>(R"({"failed":{}})", "_0");
    // The value under the case's key has to be an object, even for a case without text.
    expectDecodeFails<VerifiedCopy::Result>(R"({"copied":true})", "copied");
}

TEST(CopyRecords, PlanAndReportJson) {
    VerifiedCopy::Plan p;
    p.source = VerifiedCopy::CardSource{{"A7S", "U1", "/media/A7S"}};
    p.target = VerifiedCopy::Drive{"Work", "U2", "/media/Work"};
    p.items = {recordItem("a", "F")};
    p.bytes = 10;
    p.problems.push_back({std::nullopt, {}, "One."});  // as a plan read back from its stored form
    Json j = p;
    // These two keys tell the kinds of source apart: a card plan writes neither.
    EXPECT_FALSE(j.contains("fromMac"));
    EXPECT_FALSE(j.contains("toBackup"));
    EXPECT_EQ(j.get<VerifiedCopy::Plan>(), p);

    VerifiedCopy::Plan backup = p;
    backup.source = VerifiedCopy::BackupSource{{"A7S", "U1", "/media/A7S"}, "", {"2025"}};
    const Json bj = backup;
    EXPECT_EQ(bj["toBackup"], "");
    EXPECT_EQ(bj.get<VerifiedCopy::Plan>(), backup);
    VerifiedCopy::Plan computer = p;
    computer.source = VerifiedCopy::FolderSource{"Downloads", "/home/u/Downloads"};
    const Json mj = computer;
    // A folder plan stores its path under two keys, and the decoder insists that they agree.
    EXPECT_EQ(mj["cardMount"], "/home/u/Downloads");
    EXPECT_EQ(mj["fromMac"], "/home/u/Downloads");
    EXPECT_EQ(mj["cardUUID"], "");
    EXPECT_EQ(mj.get<VerifiedCopy::Plan>(), computer);

    // A record no copy of this system could have made: two kinds at once, or a
    // folder whose path is not the one its items are read from.
    Json both = bj;
    both["fromMac"] = "/media/A7S";
    both["cardUUID"] = "";
    EXPECT_THROW((void)both.get<VerifiedCopy::Plan>(), nlohmann::json::exception);
    Json elsewhere = mj;
    elsewhere["cardMount"] = "/home/u";
    EXPECT_THROW((void)elsewhere.get<VerifiedCopy::Plan>(), nlohmann::json::exception);
    Json rootsOfACard = j;
    rootsOfACard["toBackupRoots"] = Json::array({"2025"});
    EXPECT_THROW((void)rootsOfACard.get<VerifiedCopy::Plan>(), nlohmann::json::exception);

    // A card plan writes this key too, and it may not be missing when read.
    j.erase("toBackupRoots");
    EXPECT_THROW((void)j.get<VerifiedCopy::Plan>(), nlohmann::json::exception);

    VerifiedCopy::Report r;
    r.outcomes = {outcome(recordItem("a", "F"), VerifiedCopy::Result::failed("no"))};
    r.leftovers << "/m/F/.a.veskar-copy";
    Json rj = r;
    EXPECT_FALSE(rj.contains("stopped"));
    EXPECT_EQ(rj.get<VerifiedCopy::Report>(), r);
    r.stopped = "You stopped the copy.";
    EXPECT_EQ(Json(r).get<VerifiedCopy::Report>(), r);
    // Unlike stopped, which may be absent, leftovers is required.
    rj.erase("leftovers");
    EXPECT_THROW((void)rj.get<VerifiedCopy::Report>(), nlohmann::json::exception);
}

TEST(CopyRecords, BackupPlaceJsonAndPlainPaths) {
    // A place has the same form as a result: one key for the case, with its text under _0.
    EXPECT_EQ(Json(BackupTo::Place::inside("Backups/2025")).dump(), R"({"inside":{"_0":"Backups/2025"}})");
    EXPECT_EQ(Json(BackupTo::Place::sameFolders()).dump(), R"({"sameFolders":{}})");
    EXPECT_EQ(Json::parse(R"({"inside":{"_0":"B"}})").get<BackupTo::Place>(), BackupTo::Place::inside("B"));
    EXPECT_EQ(Json::parse(R"({"sameFolders":{}})").get<BackupTo::Place>().base(), "");
    expectDecodeFails<BackupTo::Place>(R"({"inside":{"_0":"B"},"sameFolders":{}})", "Invalid number of keys found, expected one.");

    // A plain path is relative, has no slash at its end or doubled inside, and no part that begins
    // with a dot; spaces are allowed.
    for (const char* ok : {"2025/Acme", "a", "a b/c"}) EXPECT_TRUE(BackupTo::isPlainPath(ok)) << ok;
    for (const char* bad : {"", "/2025", "2025/", "a//b", ".hidden", "a/../b", "a/."})
        EXPECT_FALSE(BackupTo::isPlainPath(bad)) << bad;
}
