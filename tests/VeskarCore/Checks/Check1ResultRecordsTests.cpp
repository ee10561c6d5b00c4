#include "VeskarCore/Checks/Check1Result.h"

#include <gtest/gtest.h>

namespace {

Check1Result::File sampleFile() {
    Check1Result::File f;
    f.path = "PRIVATE/M4ROOT/CLIP/C0001.MP4";
    f.size = 9007199254740993LL;  // 2^53 + 1: lost if it ever passes through a double
    f.capture = Date::fromReference(735'000'000.25);
    f.camera = "FX3";
    f.day = "2024-04-17";
    f.kind = MediaKind::video;
    f.status = Status::green;
    f.matches = {"Clients/A/C0001.MP4"};
    f.elsewhere = {"Backup 1"};
    return f;
}

}  // namespace

TEST(Check1ResultRecords, FileEncodesInFieldOrderAndRoundTripsExactly) {
    const Check1Result::File f = sampleFile();
    const Json j = f;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "size", "capture", "camera", "day", "kind", "status", "matches",
                                              "likely", "elsewhere", "checking", "waitsForDrive"}));
    EXPECT_EQ(j.at("size").get<int64_t>(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(j.at("capture").get<double>(), 735'000'000.25);  // seconds since 2001
    EXPECT_EQ(j.at("kind"), "video");
    EXPECT_EQ(j.at("status"), "green");
    EXPECT_EQ(Json::parse(j.dump()).get<Check1Result::File>(), f);

    Check1Result::File withNote = f;
    withNote.note = "Looks copied";
    withNote.checking = true;
    EXPECT_EQ(Json::parse(Json(withNote).dump()).get<Check1Result::File>(), withNote);
}

TEST(Check1ResultRecords, FileDecodingRefusesMissingOrMistypedFields) {
    const Json good = sampleFile();
    struct Case { const char* what; Json json; };
    std::vector<Case> bad;
    for (const char* key : {"path", "size", "capture", "camera", "day", "kind", "status", "matches", "likely",
                            "elsewhere", "checking", "waitsForDrive"}) {
        Json j = good;
        j.erase(key);
        bad.push_back({key, j});
    }
    auto with = [&](const char* key, Json v) { Json j = good; j[key] = std::move(v); return j; };
    bad.push_back({"size as a fraction", with("size", 1.5)});
    bad.push_back({"size as text", with("size", "12")});
    bad.push_back({"unknown status", with("status", "amber")});
    bad.push_back({"status in capitals", with("status", "Green")});
    bad.push_back({"unknown kind", with("kind", "movie")});
    bad.push_back({"checking as a number", with("checking", 1)});
    bad.push_back({"matches holding a number", with("matches", Json::array({1}))});
    bad.push_back({"note as a number", with("note", 3)});
    bad.push_back({"capture as text", with("capture", "2024-01-01")});
    for (const Case& c : bad) EXPECT_THROW(c.json.get<Check1Result::File>(), nlohmann::json::exception) << c.what;

    Json extra = good;
    extra["later"] = "ignored";
    EXPECT_EQ(extra.get<Check1Result::File>(), sampleFile());
}

TEST(Check1ResultRecords, GroupOptionalSuggestionAndRequiredRest) {
    Check1Result::Group g{"FX3", "2024-04-17", MediaKind::video, Status::red, 3, 1};
    g.files = {"A.MP4", "B.MP4", "C.MP4"};
    Json j = g;
    EXPECT_FALSE(j.contains("suggest"));
    EXPECT_FALSE(j.contains("suggestWhy"));
    EXPECT_EQ(j.get<Check1Result::Group>(), g);

    g.suggest = "Clients/A/Footage";
    g.suggestWhy = "where the rest of this group already is";
    j = g;
    EXPECT_EQ(j.dump(),
              R"({"camera":"FX3","day":"2024-04-17","kind":"video","status":"red","total":3,"red":1,)"
              R"("suggest":"Clients/A/Footage","suggestWhy":"where the rest of this group already is",)"
              R"("files":["A.MP4","B.MP4","C.MP4"]})");
    EXPECT_EQ(j.get<Check1Result::Group>(), g);

    for (const char* key : {"camera", "day", "kind", "status", "total", "red", "files"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(missing.get<Check1Result::Group>(), nlohmann::json::exception) << key;
    }
    Json greyish = j;
    greyish["status"] = "grey";
    EXPECT_EQ(greyish.get<Check1Result::Group>().status, Status::grey);
}
