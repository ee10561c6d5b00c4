/*
 * Checks the browse records' value rules, their JSON form and path lookup in a tree of nodes,
 * using records built in memory, without a catalog or a disk. Two small helpers build file items
 * and folder nodes, and the tests nest these into trees or turn them into JSON and back. The JSON
 * tests compare exact text and key order, so renaming or moving a field shows up here.
 */
#include "VeskarCore/Browse/BrowseRecords.h"

#include <gtest/gtest.h>

namespace {

// The name is the part after the last slash, so "DCIM/A.MP4" gives "A.MP4" and a path without a
// slash is its own name. Dates, alsoOn and the note stay unset for a test to fill in.
BrowseResult::Item file(const QString& path, int64_t size) {
    return {path.section(u'/', -1), path, false, size, 1};
}

BrowseNode folderNode(const QString& path, std::vector<BrowseNode> children) {
    return {{path.section(u'/', -1), path, true}, std::move(children)};
}

}  // namespace

TEST(BrowseRecords, UsedIsCapacityLessFreeNeverBelowZero) {
    struct Case { int64_t capacity, free, used; };
    // In the second case 1000 - 1400 would be -400, which must come out as 0.
    for (const Case& c : {Case{1000, 400, 600}, Case{1000, 1400, 0}, Case{0, 0, 0}}) {
        BrowseResult r;
        r.capacity = c.capacity;
        r.free = c.free;
        EXPECT_EQ(r.used(), c.used) << c.capacity << " " << c.free;
    }
}

TEST(BrowseRecords, ItemWritesKeysInFieldOrderAndOnlyPresentOptionals) {
    BrowseResult::Item bare = file("DCIM/A.MP4", 12);
    bare.alsoOn = {"Archive A", "Spare"};
    EXPECT_EQ(Json(bare).dump(),
              R"({"name":"A.MP4","path":"DCIM/A.MP4","isFolder":false,"size":12,"fileCount":1,"alsoOn":["Archive A","Spare"]})");

    BrowseResult::Item full = file("x.mov", 3);
    // Dates are written as plain numbers relative to the reference date, so 20 appears as 20.0.
    // alsoOn is written even when empty, unlike the optional fields, which are left out when
    // unset.
    full.modified = Date::fromReference(10.5);
    full.lastBackedUp = Date::fromReference(20);
    full.alsoOnNote = "Nowhere else";
    EXPECT_EQ(Json(full).dump(),
              R"({"name":"x.mov","path":"x.mov","isFolder":false,"size":3,"fileCount":1,"modified":10.5,"lastBackedUp":20.0,"alsoOn":[],"alsoOnNote":"Nowhere else"})");
    EXPECT_EQ(Json(full).get<BrowseResult::Item>(), full);
}

TEST(BrowseRecords, ItemDecoding) {
    // The unknown key "extra" must be ignored, and a missing note and a null one both decode to no
    // note.
    const Json base = Json::parse(R"({"name":"a","path":"a","isFolder":true,"size":0,"fileCount":0,"alsoOn":[],"extra":1})");
    EXPECT_EQ(base.get<BrowseResult::Item>().alsoOnNote, std::nullopt);
    Json nullNote = base;
    nullNote["alsoOnNote"] = nullptr;
    EXPECT_EQ(nullNote.get<BrowseResult::Item>().alsoOnNote, std::nullopt);

    for (const char* key : {"alsoOn", "name", "fileCount"}) {
        Json missing = base;
        missing.erase(key);
        EXPECT_THROW(missing.get<BrowseResult::Item>(), nlohmann::json::exception) << key;
    }
    Json wrong = base;
    // The library's own conversion would cut 1.5 down to 1 without an error, so decoding has to
    // check for a whole number itself.
    wrong["fileCount"] = 1.5;
    EXPECT_THROW(wrong.get<BrowseResult::Item>(), nlohmann::json::exception);
    wrong = base;
    wrong["alsoOn"] = "Spare";
    EXPECT_THROW(wrong.get<BrowseResult::Item>(), nlohmann::json::exception);
}

TEST(BrowseRecords, ResultRoundTripsWithoutUsedAndNeedsItems) {
    BrowseResult r{"Work", "U-1", true, Date::fromReference(100), 1000, 400, "Clients", {file("Clients/x.mov", 5)}};
    const Json j = r;
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    // The order is that of the fields, not the alphabet. "used" is absent because it is worked out
    // from capacity and free.
    EXPECT_EQ(keys, (std::vector<std::string>{"drive", "uuid", "pluggedIn", "lastSeen", "capacity", "free", "path", "items"}));
    EXPECT_EQ(j.at("lastSeen").get<double>(), 100.0);
    EXPECT_EQ(j.get<BrowseResult>(), r);

    Json empty = j;
    empty["items"] = Json::array();
    EXPECT_TRUE(empty.get<BrowseResult>().items.empty());
    Json noItems = j;
    noItems.erase("items");
    EXPECT_THROW(noItems.get<BrowseResult>(), nlohmann::json::exception);
}

TEST(BrowseRecords, NodeLookupsByPath) {
    // a/b/c.mov, a/x.mov, top.mov
    const std::vector<BrowseNode> tree{
        folderNode("a", {folderNode("a/b", {{file("a/b/c.mov", 1), std::nullopt}}), {file("a/x.mov", 2), std::nullopt}}),
        {file("top.mov", 3), std::nullopt}};

    ASSERT_NE(BrowseNodes::node(tree, "a/b/c.mov"), nullptr);
    EXPECT_EQ(BrowseNodes::node(tree, "a/b/c.mov")->item.size, 1);
    EXPECT_EQ(BrowseNodes::node(tree, "top.mov")->item.size, 3);
    EXPECT_EQ(BrowseNodes::node(tree, "a")->item.path, "a");
    // "a/x" is only the beginning of "a/x.mov"; names must match whole, part by part.
    EXPECT_EQ(BrowseNodes::node(tree, "a/x"), nullptr);
    EXPECT_EQ(BrowseNodes::node(tree, "q/c.mov"), nullptr);

    ASSERT_NE(BrowseNodes::folder(tree, "a/b"), nullptr);
    EXPECT_EQ(BrowseNodes::folder(tree, "a/b")->item.path, "a/b");
    // Empty parts are dropped, so "a//b/" is looked up as "a" then "b".
    EXPECT_EQ(BrowseNodes::folder(tree, "a//b/")->item.path, "a/b");
    EXPECT_EQ(BrowseNodes::folder(tree, "a/b/c.mov"), nullptr);
    // The empty path names no node, since the top level is the vector itself.
    EXPECT_EQ(BrowseNodes::folder(tree, ""), nullptr);
    EXPECT_EQ(BrowseNodes::folder(tree, "A"), nullptr);
}

TEST(BrowseRecords, FolderNamesMatchWhenCanonicallyEqual) {
    const QString composed = QString::fromUtf8("Caf\xC3\xA9");     // é as one character
    const QString decomposed = QString::fromUtf8("Cafe\xCC\x81");  // e + combining acute
    const std::vector<BrowseNode> tree{folderNode(composed, {})};
    EXPECT_NE(BrowseNodes::folder(tree, decomposed), nullptr);

    // Both spellings side by side are two folders: each is found as itself.
    const std::vector<BrowseNode> both{folderNode(composed, {{file(composed + "/one.mov", 1), std::nullopt}}),
                                       folderNode(decomposed, {{file(decomposed + "/two.mov", 2), std::nullopt}})};
    // An exact spelling must win over a canonically equal one. If the first equal sibling were
    // taken, the decomposed name would find the composed folder.
    for (const QString& name : {composed, decomposed}) {
        const BrowseNode* found = BrowseNodes::folder(both, name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->item.path, name);
    }
    // The same preference holds on the way down: two.mov exists only under the decomposed folder,
    // so entering the other one would miss it.
    ASSERT_NE(BrowseNodes::node(both, decomposed + "/two.mov"), nullptr);
    EXPECT_EQ(BrowseNodes::node(both, decomposed + "/two.mov")->item.size, 2);
}
