/*
 * Tests how CardMedia::from sorts the files of the chosen groups into videos by camera body,
 * photos by camera body, and audio. Check1Result supplies path, capture time, camera name and
 * kind; with a mounted card, serials, clip lengths and frame rates are read from the files on it
 * as well. The serial separates two bodies of one model, so the same clips can give a different
 * number of cameras with and without the card. The last test covers building the value directly
 * and its round trip through JSON.
 */
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/CardMedia.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Seconds after 10:00 UTC on 1 May 2024, so the tests can speak of order and length in small
// numbers.
Date mediaAt(int seconds) { return Date::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc())).addingSeconds(seconds); }

// The day is fixed whatever the offset, so keep offsets small enough to stay on 1 May.
Check1Result::File file(const QString& path, int seconds, const QString& camera, MediaKind kind) {
    Check1Result::File f;
    f.path = path;
    f.capture = mediaAt(seconds);
    f.camera = camera;
    f.kind = kind;
    f.day = "2024-05-01";
    return f;
}

// Chooses all files of the result; tests that need an unchosen or unknown path build their group
// by hand.
Check1Result::Group groupOf(const Check1Result& r, const QString& day = "2024-05-01") {
    Check1Result::Group g;
    g.day = day;
    for (const auto& f : r.files) g.files << f.path;
    return g;
}

// The extra elements go inside the root, after Device; without them the companion gives a serial
// but no length.
QByteArray cardCompanion(const QString& serial, const QString& extra = {}) {
    return ("<NonRealTimeMeta><Device manufacturer=\"Sony\" modelName=\"ILME-FX3\" serialNo=\"" + serial + "\"/>" +
            extra + "</NonRealTimeMeta>")
        .toUtf8();
}

QStringList cameraPathsOf(const CardMedia::Camera& c) { return c.files; }

}  // namespace

// B.MP4 is listed before A.MP4 with an equal time to show that the input order doesn't decide. The
// group and the result must agree on a file: other/X.MP4 isn't chosen and missing.MP4 has no
// entry, so neither appears. The sidecar is chosen but lands in no list.
TEST(CardMedia, ChoiceOrderAndKinds) {
    Check1Result r;
    r.files = {file("B.MP4", 5, "FX3", MediaKind::video), file("A.MP4", 5, "FX3", MediaKind::video),
               file("Z.WAV", 1, "Unknown camera", MediaKind::audio), file("C.XML", 0, "FX3", MediaKind::sidecar),
               file("P.JPG", 9, "A7 IV", MediaKind::photo), file("other/X.MP4", 2, "FX3", MediaKind::video)};

    // Choosing no group gives the same value as a default-made one, with an empty day.
    const CardMedia none = CardMedia::from(r, {}, std::nullopt);
    EXPECT_EQ(none, CardMedia{});
    EXPECT_EQ(none.day, "");

    Check1Result::Group g;
    g.day = "2024-05-01";
    g.files = {"A.MP4", "B.MP4", "Z.WAV", "C.XML", "P.JPG", "missing.MP4"};
    const CardMedia m = CardMedia::from(r, {g}, std::nullopt);
    EXPECT_EQ(m.day, "2024-05-01");
    EXPECT_EQ(m.audio, QStringList{"Z.WAV"});
    EXPECT_EQ(m.photos, QStringList{"P.JPG"});
    ASSERT_EQ(m.cameras.size(), 1u);
    EXPECT_EQ(m.cameras[0].body, (CameraBody{"FX3", std::nullopt}));
    EXPECT_EQ(m.cameras[0].files, (QStringList{"A.MP4", "B.MP4"}));  // same time: by path
    // These names hold no digits, so there is no clip number to record.
    EXPECT_EQ(m.cameras[0].clips, std::vector<CameraBody::ClipNumber>{});
    // Not mounted: half-second spans from the capture time.
    EXPECT_EQ(m.cameras[0].recordings,
              (std::vector<CameraBody::Span>{{mediaAt(5), mediaAt(5).addingSeconds(0.5)}, {mediaAt(5), mediaAt(5).addingSeconds(0.5)}}));
    ASSERT_EQ(m.photoCameras.size(), 1u);
    EXPECT_EQ(m.photoCameras[0].body, (CameraBody{"A7 IV", std::nullopt}));
    // Photos take no time, so their bodies carry no spans.
    EXPECT_TRUE(m.photoCameras[0].recordings.empty());
}

// A span's length is frames divided by frame rate: 250 at 25 per second is 10 seconds, hence 0 to
// 10 for C0001. C0002's companion has a serial but no duration and keeps the half-second span. The
// drone's companion offers 999, which must be ignored, or its two clips would split into two
// bodies.
TEST(CardMedia, BodiesToldApartBySerialAndSpansFromCompanions) {
    QTemporaryDir card;
    ASSERT_TRUE(MediaFixtures::writeFile(card.filePath("CLIP/C0001M01.XML"),
                          cardCompanion("111", R"(<Duration value="250"/><CreationDate value="2024-05-01T10:00:00Z"/>)"
                                           R"(<VideoFrame captureFps="25.00p"/>)")));
    ASSERT_TRUE(MediaFixtures::writeFile(card.filePath("CLIP/C0002M01.XML"), cardCompanion("222")));
    ASSERT_TRUE(MediaFixtures::writeFile(card.filePath("DJI/DJI_0001M01.XML"), cardCompanion("999")));
    Check1Result r;
    r.files = {file("CLIP/C0001.MP4", 0, "FX3", MediaKind::video), file("CLIP/C0002.MP4", 60, "FX3", MediaKind::video),
               file("DJI/DJI_0001.MP4", 120, "Drone", MediaKind::video),
               file("DJI/DJI_0002.MP4", 180, "Drone", MediaKind::video)};
    const CardMedia m = CardMedia::from(r, {groupOf(r)}, card.path());
    ASSERT_EQ(m.cameras.size(), 3u);
    EXPECT_EQ(m.cameras[0].body, (CameraBody{"FX3", "111"}));
    EXPECT_EQ(m.cameras[0].recordings, (std::vector<CameraBody::Span>{{mediaAt(0), mediaAt(10)}}));
    // C0001 is split into a pattern with the digits taken out, "c#", and the number 1.
    EXPECT_EQ(m.cameras[0].clips, (std::vector<CameraBody::ClipNumber>{{"c#", 1}}));
    EXPECT_EQ(m.cameras[1].body, (CameraBody{"FX3", "222"}));
    EXPECT_EQ(m.cameras[1].recordings, (std::vector<CameraBody::Span>{{mediaAt(60), mediaAt(60).addingSeconds(0.5)}}));
    EXPECT_EQ(m.cameras[2].body, (CameraBody{"Drone", std::nullopt}));  // drones never get a serial
    EXPECT_EQ(cameraPathsOf(m.cameras[2]), (QStringList{"DJI/DJI_0001.MP4", "DJI/DJI_0002.MP4"}));
    // Letters are added where a model has more than one body; the single drone gets none.
    EXPECT_EQ(m.newShootFolders(), (QStringList{"FX3 A", "FX3 B", "Drone"}));

    // The same clips on a card that is not mounted are one body.
    const CardMedia away = CardMedia::from(r, {groupOf(r)}, std::nullopt);
    // Companions can't be read here, so serials 111 and 222 are unknown and both FX3 clips join
    // one body. The drone is the second camera.
    ASSERT_EQ(away.cameras.size(), 2u);
    EXPECT_EQ(away.cameras[0].files, (QStringList{"CLIP/C0001.MP4", "CLIP/C0002.MP4"}));
}

// Opening each photo for its serial is slow on a card, so a run of consecutive numbers reuses the
// previous body. Reuse needs the same folder, the same camera and the same or next number; here
// six photos cost four look-ups.
TEST(CardMedia, NumberedPhotosShareOneSerialLookUp) {
    QTemporaryDir card;
    const std::map<std::string, std::string> serial{{"Exif.Photo.BodySerialNumber", "7001"}};
    for (const char* name : {"DCIM/DSC00010.JPG", "DCIM/DSC00010.ARW", "DCIM/DSC00011.JPG", "DCIM/DSC00013.JPG",
                             "OTHER/DSC00014.JPG", "DCIM/DSC00015.JPG"}) {
        ASSERT_TRUE(MediaFixtures::writeJpeg(card.filePath(name), 600, 400, serial)) << name;
    }
    Check1Result r;
    // The raw and the JPEG share a capture time, so path order puts the ARW first, and it is the
    // one opened for the pair.
    r.files = {file("DCIM/DSC00010.ARW", 0, "A7 IV", MediaKind::photo),
               file("DCIM/DSC00010.JPG", 0, "A7 IV", MediaKind::photo),   // same shot: the previous body
               file("DCIM/DSC00011.JPG", 1, "A7 IV", MediaKind::photo),   // next number: the previous body
               file("DCIM/DSC00013.JPG", 2, "A7 IV", MediaKind::photo),   // a gap: looked up
               file("OTHER/DSC00014.JPG", 3, "A7 IV", MediaKind::photo),  // another folder: looked up
               file("DCIM/DSC00015.JPG", 4, "FX3", MediaKind::photo)};    // another camera: looked up

    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    CardMedia m;
    {
        // Bound for the one call alone, so the log holds just what CardMedia::from read.
        ReadOnlyFile::ReadLogBinding bind(log);
        m = CardMedia::from(r, {groupOf(r)}, card.path());
    }
    std::map<QString, int> opened;
    for (const auto& [p, n] : log->counts(card.path())) opened[p.mid(card.path().size() + 1)] = n;
    EXPECT_EQ(opened, (std::map<QString, int>{{"DCIM/DSC00010.ARW", 1},
                                              {"DCIM/DSC00013.JPG", 1},
                                              {"OTHER/DSC00014.JPG", 1},
                                              {"DCIM/DSC00015.JPG", 1}}));
    ASSERT_EQ(m.photoCameras.size(), 2u);
    EXPECT_EQ(m.photoCameras[0].body, (CameraBody{"A7 IV", "7001"}));
    // Looked up or inherited, the five A7 IV photos end in one body, since each look-up returns
    // the same serial.
    EXPECT_EQ(m.photoCameras[0].files.size(), 5);
    EXPECT_EQ(m.photoCameras[0].clips.front(), (CameraBody::ClipNumber{"dsc#", 10}));
    // A body is model and serial together: 7001 under another model is a second camera.
    EXPECT_EQ(m.photoCameras[1].body, (CameraBody{"FX3", "7001"}));
    EXPECT_EQ(m.photos.size(), 6);
    EXPECT_TRUE(m.cameras.empty());
}

// Photos given without bodies are put under one unknown camera, and no photos make no body.
// Passing an empty list of bodies is different from leaving it out: it is kept as it stands.
TEST(CardMedia, InitializerAndJson) {
    const CardMedia three("2024-05-01", {"A.JPG", "B.JPG", "C.JPG"}, {}, {});
    ASSERT_EQ(three.photoCameras.size(), 1u);
    EXPECT_EQ(three.photoCameras[0].body, (CameraBody{"Unknown camera", std::nullopt}));
    EXPECT_EQ(three.photoCameras[0].files, (QStringList{"A.JPG", "B.JPG", "C.JPG"}));
    EXPECT_TRUE(CardMedia("2024-05-01", {}, {}, {}).photoCameras.empty());
    EXPECT_TRUE(CardMedia("2024-05-01", {"A.JPG"}, {}, {}, std::vector<CardMedia::Camera>{}).photoCameras.empty());

    CardMedia m("2024-05-01", {"A.JPG"}, {}, {"Z.WAV"});
    m.cameras.push_back(CardMedia::Camera{CameraBody{"FX3", "5512"}, {"C0001.MP4"}, {{"c#", 1}}, {{mediaAt(0), mediaAt(10)}}});
    const Json j = m;
    // Compares the start of the text, not the parsed object, because the order of the keys is part
    // of the format.
    EXPECT_EQ(j.dump().substr(0, 60), R"({"day":"2024-05-01","photos":["A.JPG"],"cameras":[{"body":{")");
    EXPECT_EQ(Json::parse(j.dump()).get<CardMedia>(), m);

    Json backwards = j;
    // A span that ends before it starts is refused while reading, so later code needn't expect a
    // negative length.
    backwards["cameras"][0]["recordings"][0] = Json::array({Json(mediaAt(10)), Json(mediaAt(0))});
    EXPECT_THROW(backwards.get<CardMedia>(), nlohmann::json::exception);
    // No key has a default: a missing one throws instead of reading as an empty list. The check
    // below shows the same for a key inside a camera.
    for (const char* key : {"day", "photos", "cameras", "audio", "photoCameras"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(missing.get<CardMedia>(), nlohmann::json::exception) << key;
    }
    Json noClips = j;
    noClips["cameras"][0].erase("clips");
    EXPECT_THROW(noClips.get<CardMedia>(), nlohmann::json::exception);
}
