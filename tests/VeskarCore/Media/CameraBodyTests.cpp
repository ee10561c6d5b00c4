/*
 * These tests check how a clip's camera is found from its file name and from the XML companion
 * beside it, and how that identity is compared, hashed and stored as JSON. For C0001.MP4 the
 * companion is C0001M01.XML in any letter case; the serial, the model and the recording span come
 * from it. The lookups take a folder path together with a listing of its names, and the listing
 * decides which companion is opened. Tests that read files therefore write them to a temporary
 * folder and pass the names separately, at times fewer or in another order.
 */
#include "VeskarCore/Media/CameraBody.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"

#include <QDateTime>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using MediaFixtures::writeJpeg;

namespace {

// Fixed to UTC, so that the expected times do not depend on the zone of the machine.
Date utc(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}

// Both texts are put in as they are, without escaping, so callers pass whole elements or nothing.
// The encoding at the end must stay UTF-8 to match the declaration.
QByteArray companionXml(const QString& device, const QString& body) {
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonRealTimeMeta>\n" + device + "\n" + body +
            "\n</NonRealTimeMeta>\n")
        .toUtf8();
}

}  // namespace

TEST(ClipNumbers, FromFileNames) {
    struct Case { const char* name; std::optional<CameraBody::ClipNumber> clip; };
    // The prefix is the lower-cased name without its last extension, with "#" in place of the last
    // run of digits; that run is the number, so "A001C003_240501XY" gives "a001c003_#xy" and
    // 240501. The upper-case DJI form with a timestamp is a case of its own: its prefix is just
    // "dji_", so the timestamp does not set clips apart. In lower case it follows the general
    // rule. A number one above INT64_MAX gives no clip number instead of wrapping round.
    const Case cases[] = {
        {"C0001.MP4", CameraBody::ClipNumber{"c#", 1}},
        {"DSC01234.ARW", CameraBody::ClipNumber{"dsc#", 1234}},
        {"IMG_1234.HEIC", CameraBody::ClipNumber{"img_#", 1234}},
        {"GX010123.MP4", CameraBody::ClipNumber{"gx#", 10123}},
        {"A001C003_240501XY.MOV", CameraBody::ClipNumber{"a001c003_#xy", 240501}},
        {"DJI_20240501123045_0007_D.MP4", CameraBody::ClipNumber{"dji_", 7}},
        {"DJI_0042.JPG", CameraBody::ClipNumber{"dji_#", 42}},
        {"dji_20240501123045_0007_d.mp4", CameraBody::ClipNumber{"dji_20240501123045_#_d", 7}},
        {"X9223372036854775807.MP4", CameraBody::ClipNumber{"x#", INT64_MAX}},
        {"X9223372036854775808.MP4", std::nullopt},
        {"Interview.MOV", std::nullopt},
        {"archive.2024.tar", CameraBody::ClipNumber{"archive.#", 2024}},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraBody::clipNumber(c.name), c.clip) << c.name;
}

TEST(CameraBodies, IdentityKeyLabelAndJson) {
    const CameraBody fx3{"FX3", "AB12345678"};
    // At most the last four characters of the serial are shown, and a shorter serial appears whole
    // after the same ellipsis.
    EXPECT_EQ(fx3.label(), QString::fromUtf8("FX3 · serial …5678"));
    EXPECT_EQ((CameraBody{"FX3", "12"}.label()), QString::fromUtf8("FX3 · serial …12"));
    EXPECT_EQ((CameraBody{"FX3", std::nullopt}.label()), "FX3");
    EXPECT_EQ((CameraBody{"FX3", "5512"}.key()), "FX3|5512");
    EXPECT_EQ((CameraBody{"FX3", std::nullopt}.key()), "FX3");
    // An absent serial and an empty one make two different bodies.
    EXPECT_NE((CameraBody{"FX3", std::nullopt}), (CameraBody{"FX3", ""}));
    EXPECT_NE((CameraBody{"FX3", "1"}), (CameraBody{"FX3", "2"}));
    EXPECT_TRUE((CameraBody{"Drone", std::nullopt}.isDrone()));
    EXPECT_FALSE((CameraBody{"drone", std::nullopt}.isDrone()));
    QHash<CameraBody, int> seen;
    // Hashing has to agree with equality: the absent and the empty serial take two entries, and
    // the third line finds the first entry again, giving 1 + 10 = 11.
    seen[CameraBody{"FX3", std::nullopt}] = 1;
    seen[CameraBody{"FX3", ""}] = 2;
    seen[CameraBody{"FX3", std::nullopt}] += 10;
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.value(CameraBody{"FX3", std::nullopt}), 11);

    // An absent serial is left out of the written text, while reading also accepts null for it.
    // The model is required.
    EXPECT_EQ(Json(CameraBody{"FX3", std::nullopt}).dump(), R"({"model":"FX3"})");
    EXPECT_EQ(Json(fx3).dump(), R"({"model":"FX3","serial":"AB12345678"})");
    EXPECT_EQ(Json::parse(R"({"model":"FX3","serial":null})").get<CameraBody>(), (CameraBody{"FX3", std::nullopt}));
    EXPECT_THROW(Json::parse(R"({"serial":"1"})").get<CameraBody>(), nlohmann::json::exception);
    // A double cannot hold this value exactly, so the round trip succeeds only if the number stays
    // an integer all the way.
    const CameraBody::ClipNumber big{"c#", INT64_MAX - 1};
    EXPECT_EQ(Json::parse(Json(big).dump()).get<CameraBody::ClipNumber>(), big);
    // A fraction is refused, not cut down to 1.
    EXPECT_THROW(Json::parse(R"({"prefix":"c#","number":1.5})").get<CameraBody::ClipNumber>(), nlohmann::json::exception);
    EXPECT_THROW(Json::parse(R"({"number":1})").get<CameraBody::ClipNumber>(), nlohmann::json::exception);
}

TEST(CameraBodies, RealSerials) {
    struct Case { std::optional<QString> in; std::optional<QString> out; };
    // Surrounding white space is trimmed first; then blank text, zeros alone and exactly
    // 4294967295 count as no serial. The comparison is on the whole text, so the same digits with
    // one more behind them are kept, and so are the leading zeros of "00100".
    const Case cases[] = {{std::nullopt, std::nullopt}, {"", std::nullopt},        {"   ", std::nullopt},
                          {"0000", std::nullopt},       {" 4294967295 ", std::nullopt}, {"\t5512\t", "5512"},
                          {"0", std::nullopt},          {"00100", "00100"},       {"42949672950", "42949672950"}};
    for (const Case& c : cases) EXPECT_EQ(CameraBody::realSerial(c.in), c.out) << c.in.value_or("(absent)").toStdString();
}

TEST(CameraBodies, CompanionSerialModelAndSpan) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(MediaFixtures::writeFile(folder + "/c0001m01.xml",
                          companionXml(R"(<Device manufacturer="Sony" modelName="ILME-FX3" serialNo="5512345"/>)",
                                       R"(<Duration value="1500"/><CreationDate value="2024-05-01T12:00:00+09:00"/>)"
                                       R"(<VideoFrame captureFps="50p" formatFps="50p"/>)")));
    const FolderNames names({"C0001.MP4", "c0001m01.xml", "C0002.MP4", "C0002M02.XML"});
    EXPECT_EQ(CameraBody::serialOf("C0001.MP4", folder, names, MediaKind::video), "5512345");
    // The model loses its "ILME-" prefix.
    EXPECT_EQ(CameraBody::modelOf("C0001.MP4", folder, names), "FX3");
    // Noon at +09:00 is 03:00 UTC, and 1500 frames at 50 a second last 30 seconds.
    EXPECT_EQ(CameraBody::recording("C0001.MP4", folder, names),
              (CameraBody::Span{utc(2024, 5, 1, 3, 0, 0), utc(2024, 5, 1, 3, 0, 30)}));
    // M02 is no companion.
    EXPECT_EQ(CameraBody::serialOf("C0002.MP4", folder, names, MediaKind::video), std::nullopt);
    EXPECT_EQ(CameraBody::recording("C0002.MP4", folder, names), std::nullopt);
    // The listing decides: a companion on disk that the names do not hold is not read.
    EXPECT_EQ(CameraBody::modelOf("C0001.MP4", folder, FolderNames({"C0001.MP4"})), std::nullopt);
}

// Of several names that are the companion but for letter case, the first in the
// folder's order is read, wherever the clip stands among them.
TEST(CameraBodies, CompanionIsTheFirstMatchInFolderOrder) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Each file has its own serial, so the result tells which one was read. Three names differ
    // only in letter case and need a file system that keeps them apart. QHash has no fixed order,
    // so the files are written in any order; only the listing passed in sets the order that
    // counts.
    const QHash<QString, QString> serials{{"C0001M01.XML", "111"}, {"c0001m01.xml", "222"}, {"C0001m01.Xml", "333"},
                                          {"C0002M01.XML", "444"}, {"C\uFFFD03M01.XML", "555"}};
    for (auto it = serials.begin(); it != serials.end(); ++it)
        ASSERT_TRUE(MediaFixtures::writeFile(folder + u'/' + it.key(),
                                             companionXml(R"(<Device serialNo=")" + it.value() + R"("/>)", "")));
    struct Case {
        const char* what;
        QString clip;
        QStringList names;
        std::optional<QString> serial;
    };
    // In the third case "C0001m01.Xml" is listed first and gives 333, although "C0001M01.XML" has
    // the clip's own case. The whole name must match: a letter in front or ".bak" behind makes it
    // no companion.
    const Case cases[] = {
        {"companions before the clip", "C0001.MP4", {"C0001M01.XML", "c0001m01.xml", "C0001.MP4"}, "111"},
        {"companions after the clip", "C0001.MP4", {"C0001.MP4", "c0001m01.xml", "C0001M01.XML"}, "222"},
        {"the first, not the one in the clip's case", "C0001.MP4",
         {"C0001m01.Xml", "C0001.MP4", "c0001m01.xml", "C0001M01.XML"}, "333"},
        {"a clip named in lower case", "c0001.mp4", {"c0001.mp4", "C0001M01.XML", "c0001m01.xml"}, "111"},
        {"M02 before M01", "C0002.MP4", {"C0002M02.XML", "C0002.MP4", "C0002M01.XML"}, "444"},
        {"no companion among others'", "C0003.MP4",
         {"C0001M01.XML", "XC0003M01.XML", "C0003M01.XML.bak", "C0003.MP4", "C0002M01.XML"}, std::nullopt},
        {"a name holding a replacement character", "C\uFFFD03.MP4", {"C\uFFFD03.MP4", "C\uFFFD03M01.XML"}, "555"},
        {"an empty folder listing", "C0001.MP4", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CameraBody::serialOf(c.clip, folder, FolderNames(c.names), MediaKind::video), c.serial) << c.what;
}

// A damaged companion's run-on model or serial is no camera's: neither is taken,
// and a photo's own serial is not tried in place of the serial attribute.
TEST(CameraBodies, DamagedCompanionValuesAreLeftOut) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString runOn(300, u'7');
    // The photo carries a serial of its own, so a wrong fallback would show up as 3344 and not as
    // an absent value.
    ASSERT_TRUE(writeJpeg(folder + "/DSC00001.JPG", 600, 400, {{"Exif.Photo.BodySerialNumber", "3344"}}));
    ASSERT_TRUE(MediaFixtures::writeFile(
        folder + "/DSC00001M01.XML",
        companionXml("<Device modelName=\"ILCE-" + runOn + "\" serialNo=\"" + runOn + "\"/>", "")));
    const FolderNames names({"DSC00001.JPG", "DSC00001M01.XML"});
    EXPECT_EQ(CameraBody::modelOf("DSC00001.JPG", folder, names), std::nullopt);
    EXPECT_EQ(CameraBody::serialOf("DSC00001.JPG", folder, names, MediaKind::photo), std::nullopt);
}

TEST(CameraBodies, RecordingSpans) {
    const QString created = R"(<CreationDate value="2024-05-01T12:00:00+09:00"/>)";
    const Date start = utc(2024, 5, 1, 3, 0, 0);
    struct Case { const char* what; QString extra; std::optional<double> seconds; };
    // The length is the frame count divided by the capture rate: 5994 / 59.94 = 100 seconds, and
    // without a rate 1500 / 25 = 60. A missing or zero duration still gives half a second, so the
    // span is not empty.
    const Case cases[] = {
        {"50 frames a second", R"(<Duration value="1500"/><X captureFps="50p"/>)", 30},
        {"59.94p", R"(<Duration value="5994"/><X captureFps="59.94p"/>)", 100},
        {"no frame rate: 25", R"(<Duration value="1500"/>)", 60},
        {"rate 1: frames are seconds", R"(<Duration value="1500"/><X captureFps="1"/>)", 1500},
        {"no duration", "", 0.5},
        {"zero duration", R"(<Duration value="0"/>)", 0.5},
    };
    for (const Case& c : cases) {
        // The joined text has no root element, and the rate stands on an element named X: the
        // values are found without a complete document, and the rate without a particular element
        // name.
        const auto span = CameraBody::recordingFromCompanion(created + c.extra);
        // Stops the test here, since the lines below read through the optional.
        ASSERT_TRUE(span) << c.what;
        EXPECT_EQ(span->first, start) << c.what;
        EXPECT_NEAR(span->second.secondsSince(span->first), *c.seconds, 1e-6) << c.what;
    }
    // Fractions of a second in the creation date are kept.
    EXPECT_EQ(CameraBody::recordingFromCompanion(R"(<CreationDate value="2024-05-01T12:00:00.5+09:00"/>)")->first,
              start.addingSeconds(0.5));
    // A time without a zone fixes no instant, so there is no span, and a duration alone has no
    // start.
    EXPECT_EQ(CameraBody::recordingFromCompanion(R"(<CreationDate value="2024-05-01T12:00:00"/>)"), std::nullopt);
    EXPECT_EQ(CameraBody::recordingFromCompanion(R"(<Duration value="100"/>)"), std::nullopt);
}

TEST(CameraBodies, SerialRulesAndTheirFallbacks) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Both photos carry the same serial, so the different results below come from the companion
    // alone.
    ASSERT_TRUE(writeJpeg(folder + "/DSC00001.JPG", 600, 400, {{"Exif.Photo.BodySerialNumber", "3344"}}));
    ASSERT_TRUE(writeJpeg(folder + "/DSC00002.JPG", 600, 400, {{"Exif.Photo.BodySerialNumber", "3344"}}));
    ASSERT_TRUE(MediaFixtures::writeFile(folder + "/DSC00002M01.XML", companionXml(R"(<Device serialNo="  "/>)", "")));
    ASSERT_TRUE(MediaFixtures::writeFile(folder + "/C0003.MP4", "not read"));
    QByteArray big = companionXml(R"(<Device modelName="ILCE-7M4" serialNo="777"/>)",
                                  R"(<CreationDate value="2024-05-01T12:00:00Z"/>)");
    // Spaces after the closing tag leave the content readable and take the file past the limit, so
    // its size alone keeps serial 777 from being reported.
    big.append(QByteArray(2 * 1024 * 1024, ' '));
    ASSERT_TRUE(MediaFixtures::writeFile(folder + "/C0004M01.XML", big));
    const FolderNames names({"DSC00001.JPG", "DSC00002.JPG", "DSC00002M01.XML", "C0003.MP4", "C0004.MP4", "C0004M01.XML"});

    // A photo without a companion falls back on its own properties.
    EXPECT_EQ(CameraBody::serialOf("DSC00001.JPG", folder, names, MediaKind::photo), "3344");
    // A companion holding a serial attribute settles it, even when blank.
    EXPECT_EQ(CameraBody::serialOf("DSC00002.JPG", folder, names, MediaKind::photo), std::nullopt);
    // A video never looks at its own properties.
    EXPECT_EQ(CameraBody::serialOf("C0003.MP4", folder, names, MediaKind::video), std::nullopt);
    // A companion over 1 MiB is not read at all.
    EXPECT_EQ(CameraBody::serialOf("C0004.MP4", folder, names, MediaKind::video), std::nullopt);
    // The size limit holds for the model and the recording span as well as for the serial.
    EXPECT_EQ(CameraBody::modelOf("C0004.MP4", folder, names), std::nullopt);
    EXPECT_EQ(CameraBody::recording("C0004.MP4", folder, names), std::nullopt);
}
