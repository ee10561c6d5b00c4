/*
 * Pins down how catalog records turn into text and JSON and back, using exact strings and
 * whole-object comparisons. Each round-trip test builds a record, converts it through Json and
 * compares the decoded value with the original, so a field missing from the encoder, the decoder
 * or the equality operator shows up. Decoding is strict: a missing key, an unknown enum text or a
 * mistyped number throws.
 */
#include "VeskarCore/Catalog/Records.h"

#include <gtest/gtest.h>

TEST(Records, EnumTextFormsAreExactAndCaseSensitive) {
    EXPECT_EQ(DriveRoles::fromText("working"), DriveRole::working);
    EXPECT_EQ(DriveRoles::fromText("Working"), std::nullopt);
    EXPECT_EQ(DriveRoles::fromText(""), std::nullopt);
    EXPECT_EQ(MediaKinds::fromText("sidecar"), MediaKind::sidecar);
    EXPECT_EQ(MediaKinds::fromText("Video"), std::nullopt);
    EXPECT_EQ(MediumTypes::fromText("hdd"), MediumType::hdd);
    EXPECT_EQ(MediumTypes::fromText("SSD"), std::nullopt);
    EXPECT_EQ(MediumTypes::label(MediumType::unknown), "Drive");
    EXPECT_EQ(MediumTypes::label(MediumType::ssd), "SSD");
}

// A path without a slash is all name and has an empty folder. Otherwise the last slash splits the
// two and belongs to neither.
TEST(Records, FileNameAndFolder) {
    struct Case { const char* path; const char* name; const char* folder; };
    for (const Case& c : {Case{"A001.MP4", "A001.MP4", ""}, Case{"DCIM/100CANON/IMG_1.CR3", "IMG_1.CR3", "DCIM/100CANON"}}) {
        FileRecord f;
        f.path = c.path;
        EXPECT_EQ(f.name(), c.name) << c.path;
        EXPECT_EQ(f.folder(), c.folder) << c.path;
    }
}

TEST(Records, FileRecordWithNoOptionalsHasExactlySixKeysAndRoundTrips) {
    FileRecord f{"uuid-1", "DCIM/A.JPG", 1234, 1'700'000'000'123'456'789LL, MediaKind::photo, true};
    const Json j = f;
    // Unset optionals leave no key, not a null. The 19-digit mtimeNs is beyond what a double holds
    // exactly, so it must stay an integer all the way.
    EXPECT_EQ(j.dump(), R"({"drive":"uuid-1","path":"DCIM/A.JPG","size":1234,"mtimeNs":1700000000123456789,"kind":"photo","counts":true})");
    EXPECT_EQ(j.get<FileRecord>(), f);
}

TEST(Records, FileRecordsDifferingOnlyInHashedAtAreNotEqual) {
    FileRecord a{"d", "p", 1, 2, MediaKind::video, true};
    FileRecord b = a;
    b.hashedAt = Date::fromUnix(10);
    EXPECT_NE(a, b);
    const Json j = b;
    // Dates are stored as seconds from the reference date, not from 1970: Unix 10 becomes 10 -
    // 978307200 = -978307190.
    EXPECT_DOUBLE_EQ(j.at("hashedAt").get<double>(), 10 - Date::kReferenceToUnix);
    EXPECT_EQ(j.get<FileRecord>(), b);
}

TEST(Records, DriveRecordDecoding) {
    DriveRecord d{"u", "CARD", DriveRole::card, "exfat", 64, 32, Date::fromReference(5), "/media/x/CARD", 3, 2,
                  MediumType::ssd};
    Json j = d;
    EXPECT_FALSE(j.contains("added"));
    EXPECT_EQ(j.get<DriveRecord>(), d);

    Json noMedium = j;
    noMedium.erase("medium");
    EXPECT_THROW(noMedium.get<DriveRecord>(), nlohmann::json::exception);
    Json badRole = j;
    badRole["role"] = "Card";
    EXPECT_THROW(badRole.get<DriveRecord>(), nlohmann::json::exception);
    Json mistyped = j;
    mistyped["capacity"] = "64";
    EXPECT_THROW(mistyped.get<DriveRecord>(), nlohmann::json::exception);
}

TEST(Records, ChangeTimeIsAnOptionalWholeNumberAfterTheOtherKeys) {
    FileRecord f{"d", "p", 1, 2, MediaKind::video, true};
    f.born = Date::fromUnix(3);
    f.ctimeNs = 1'700'000'000'999'999'999LL;
    Json j = f;
    EXPECT_EQ(j.dump(), R"({"drive":"d","path":"p","size":1,"mtimeNs":2,"kind":"video","counts":true,)"
                        R"("born":-978307197.0,"ctimeNs":1700000000999999999})");
    EXPECT_EQ(j.get<FileRecord>(), f);
    FileRecord other = f;
    other.ctimeNs = *f.ctimeNs + 1;
    EXPECT_NE(other, f);
    // A fraction is refused, not cut down to 1.
    j["ctimeNs"] = 1.5;
    EXPECT_THROW(j.get<FileRecord>(), nlohmann::json::exception);
}
