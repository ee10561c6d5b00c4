/*
 * Checks which source Metadata::describe believes for a file's capture time and camera. Each test
 * lays out a small card in a temporary folder, registers its files in a look-up table and compares
 * the result with an expected date and name. Sources fill in for one another: an XML companion
 * comes before the movie's own tags, a thumbnail picture adds what the movie lacks, a drone's file
 * name can carry the time, and the modification time stands in at the end. Some tests also log
 * which files were opened, because reading more of the card than needed counts as a failure.
 */
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/Metadata.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Date captureUtc(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}

// Passed to describe as the fallback date. No fixture carries a date in 2030, so seeing it in a
// result means that no source supplied a time.
const Date kMtime = captureUtc(2030, 3, 3, 3, 3, 3);

// A card in a private folder: files are written under it and listed in cardPaths.
struct CaptureCard {
    QTemporaryDir dir;
    // Lower-cased relative path to the spelling on the card. This is how a companion is found when
    // its name differs in case from the movie's.
    QHash<QString, QString> cardPaths;
    // Folder that a Sony system occupies, relative to the card, to the model recorded for it.
    QHash<QString, QString> sonySystems;

    // Only registers the name and returns the full path; the caller writes the file. A path can
    // therefore be listed without existing, and a file written without add() stays unknown to the
    // look-up.
    QString add(const QString& relative) {
        cardPaths.insert(relative.toLower(), relative);
        return dir.filePath(relative);
    }
    Metadata::Result describe(const QString& path, MediaKind kind) const {
        return Metadata::describe(path, dir.path(), kMtime, kind, cardPaths, sonySystems);
    }
    // What the describe call opened on the card.
    std::map<QString, int> opened(const QString& path, MediaKind kind, Metadata::Result* result = nullptr) const {
        auto log = std::make_shared<ReadOnlyFile::ReadLog>();
        // The binding has to live while describe runs, since it directs the reads into this log.
        ReadOnlyFile::ReadLogBinding bind(log);
        const auto r = describe(path, kind);
        if (result) *result = r;
        std::map<QString, int> out;
        // Cuts off the card's folder and the slash after it, so the keys compare as card-relative
        // paths.
        for (const auto& [p, n] : log->counts(dir.path())) out[p.mid(dir.path().size() + 1)] = n;
        return out;
    }
};

// An empty argument leaves its element out altogether, which lets a test offer a companion with no
// model or no date.
QByteArray companion(const QString& model, const QString& created) {
    QString xml = "<?xml version=\"1.0\"?>\n<NonRealTimeMeta>";
    if (!model.isEmpty()) xml += "<Device manufacturer=\"Sony\" modelName=\"" + model + "\" serialNo=\"1\"/>";
    if (!created.isEmpty()) xml += "<CreationDate value=\"" + created + "\"/>";
    return (xml + "</NonRealTimeMeta>").toUtf8();
}

}  // namespace

// The companion holds both facts, so the movie must stay closed: its 2020 date and "Other" would
// otherwise show in the result or the log. The companion's lower-case name is matched through
// cardPaths.
TEST(CaptureTimeAndCamera, SonyCompanionFirstAndTheMovieNotRead) {
    CaptureCard card;
    ASSERT_TRUE(MediaFixtures::writeMovie(card.add("PRIVATE/M4ROOT/CLIP/C0001.MP4"), 320, 240, 5,
                           {{"creation_time", "2020-01-01T00:00:00Z"}, {"model", "Other"}}));
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("PRIVATE/M4ROOT/CLIP/c0001m01.xml"), companion("ILCE-7M4", "2024-05-01T10:20:30+02:00")));
    Metadata::Result r;
    const auto opened = card.opened("PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaKind::video, &r);
    EXPECT_EQ(r, (Metadata::Result{captureUtc(2024, 5, 1, 8, 20, 30), "A7 IV"}));
    EXPECT_EQ(opened, (std::map<QString, int>{{"PRIVATE/M4ROOT/CLIP/c0001m01.xml", 1}}));

    // Without the look-up table the companion is not found, and the movie speaks.
    CaptureCard blind;
    // Written through dir.filePath, not add(), so cardPaths stays empty although the companion
    // lies right beside the movie.
    ASSERT_TRUE(MediaFixtures::writeMovie(blind.dir.filePath("C0001.MP4"), 320, 240, 5,
                           {{"creation_time", "2020-01-01T00:00:00Z"}, {"model", "ILME-FX3"}}));
    ASSERT_TRUE(MediaFixtures::writeFile(blind.dir.filePath("C0001M01.XML"), companion("ILCE-7M4", "2024-05-01T10:20:30Z")));
    EXPECT_EQ(blind.describe("C0001.MP4", MediaKind::video), (Metadata::Result{captureUtc(2020, 1, 1, 0, 0, 0), "FX3"}));
}

// Date and camera are settled separately. In the last two rows the movie gives the date while the
// companion still gives the camera, so "ignored" never appears.
TEST(CaptureTimeAndCamera, CompanionDatesAndTheMovieFillingGaps) {
    struct Case { const char* what; QString created; Date want; };
    const Case cases[] = {
        {"fractional seconds", "2024-05-01T10:20:30.5Z", captureUtc(2024, 5, 1, 10, 20, 30).addingSeconds(0.5)},
        {"no zone: the movie's date", "2024-05-01T10:20:30", captureUtc(2021, 6, 1, 12, 0, 0)},
        {"no date: the movie's date", "", captureUtc(2021, 6, 1, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        CaptureCard card;
        ASSERT_TRUE(MediaFixtures::writeMovie(card.add("C0001.MP4"), 320, 240, 5,
                               {{"creation_time", "2021-06-01T12:00:00Z"}, {"model", "ignored"}}));
        ASSERT_TRUE(MediaFixtures::writeFile(card.add("C0001M01.XML"), companion("ILME-FX6V", c.created)));
        EXPECT_EQ(card.describe("C0001.MP4", MediaKind::video), (Metadata::Result{c.want, "FX6"})) << c.what;
    }
}

// A damaged companion whose model runs on past any camera's name (its closing
// quote lost, the bytes after it garbage) names no camera: the movie does.
TEST(CaptureTimeAndCamera, ADamagedCompanionModelIsLeftOut) {
    CaptureCard card;
    ASSERT_TRUE(MediaFixtures::writeMovie(card.add("C0001.MP4"), 320, 240, 5, {{"model", "ILME-FX3"}}));
    // The first eight characters alone would clean up to "A7 IV"; with 400 more behind them the
    // whole model is dropped. The companion's date still counts.
    const QString runOn = "ILCE-7M4" + QString(400, QChar(0xFFFD));
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("C0001M01.XML"), companion(runOn, "2024-05-01T10:20:30Z")));
    EXPECT_EQ(card.describe("C0001.MP4", MediaKind::video), (Metadata::Result{captureUtc(2024, 5, 1, 10, 20, 30), "FX3"}));
}

// The folder must match as a whole path component, ignoring case: "xdroot/clip" belongs to XDROOT,
// "XDROOTX" doesn't. PRIVATE/XDROOT is its own entry, and its model is cleaned up like any other,
// from "ILME-FX9" to "FX9".
TEST(CaptureTimeAndCamera, SonySystemNamesFilesUnderItsRoot) {
    CaptureCard card;
    card.sonySystems.insert("XDROOT", "PXW-Z190");
    card.sonySystems.insert("PRIVATE/XDROOT", "ILME-FX9");
    card.add("XDROOT/Clip/C0001.MXF");  // no such file: no movie facts either
    struct Case { const char* path; const char* camera; };
    const Case cases[] = {{"XDROOT/Clip/C0001.MXF", "PXW-Z190"},
                          {"xdroot/clip/c0001.mxf", "PXW-Z190"},
                          {"XDROOTX/C0001.MXF", "Unknown camera"},
                          {"PRIVATE/XDROOT/Clip/C0002.MXF", "FX9"}};
    for (const Case& c : cases) {
        EXPECT_EQ(card.describe(c.path, MediaKind::video), (Metadata::Result{kMtime, c.camera})) << c.path;
    }
}

// Lisbon is one hour ahead of UTC in May, so 10:30 becomes 09:30. With no model, a make of "dji"
// in any case means a drone, but "DJI Technology" isn't an exact match and names nothing.
TEST(CaptureTimeAndCamera, PicturePropertiesAndDroneMakes) {
    MediaFixtures::ScopedZone zone("Europe/Lisbon");
    CaptureCard card;
    ASSERT_TRUE(MediaFixtures::writeJpeg(card.add("DCIM/A.JPG"), 640, 480,
                          {{"Exif.Image.Make", "Canon"}, {"Exif.Image.Model", "Canon EOS R5m2"},
                           {"Exif.Photo.DateTimeOriginal", "2024:05:01 10:30:00"}}));
    ASSERT_TRUE(MediaFixtures::writeJpeg(card.add("DCIM/B.JPG"), 640, 480, {{"Exif.Image.Make", "dji"}}));
    ASSERT_TRUE(MediaFixtures::writeJpeg(card.add("DCIM/C.JPG"), 640, 480, {{"Exif.Image.Make", "DJI Technology"}}));
    EXPECT_EQ(card.describe("DCIM/A.JPG", MediaKind::photo),
              (Metadata::Result{captureUtc(2024, 5, 1, 9, 30, 0), "Canon EOS R5 Mark II"}));
    EXPECT_EQ(card.describe("DCIM/B.JPG", MediaKind::photo), (Metadata::Result{kMtime, "Drone"}));
    EXPECT_EQ(card.describe("DCIM/C.JPG", MediaKind::photo), (Metadata::Result{kMtime, "Unknown camera"}));
}

// Only gaps are filled: the movie's 2024 date wins over the thumbnail's 2019 one. The thumbnail's
// model also goes before its make, or "DJI" would turn this into a drone.
TEST(CaptureTimeAndCamera, ThumbnailCompanionFillsWhatTheMovieLacks) {
    MediaFixtures::ScopedZone zone("UTC");
    CaptureCard card;
    ASSERT_TRUE(MediaFixtures::writeMovie(card.add("DCIM/100GOPRO/GX010001.MP4"), 320, 240, 5,
                           {{"creation_time", "2024-05-02T08:00:00Z"}}));
    ASSERT_TRUE(MediaFixtures::writeJpeg(card.add("DCIM/100GOPRO/gx010001.thm"), 160, 120,
                          {{"Exif.Image.Model", "HERO12 Black"}, {"Exif.Photo.DateTimeOriginal", "2019:01:01 00:00:00"},
                           {"Exif.Image.Make", "DJI"}}));
    EXPECT_EQ(card.describe("DCIM/100GOPRO/GX010001.MP4", MediaKind::video),
              (Metadata::Result{captureUtc(2024, 5, 2, 8, 0, 0), "HERO12 Black"}));
}

// The digits in the name are local time, so 12:30:45 in Tokyo is 03:30:45 UTC. The name can give
// the camera without the date: the lower-case name and the one with month 13 both fall back to
// kMtime and are still drones.
TEST(CaptureTimeAndCamera, DJINamesAndNoSourceAtAll) {
    MediaFixtures::ScopedZone zone("Asia/Tokyo");
    CaptureCard card;
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("DJI_20240501123045_0001_D.MP4"), "not a movie"));
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("dji_20240501123045_0002_d.mp4"), "not a movie"));
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("DJI_20241341123045_0003_D.MP4"), "not a movie"));
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("C0009.MP4"), "not a movie"));
    EXPECT_EQ(card.describe("DJI_20240501123045_0001_D.MP4", MediaKind::video),
              (Metadata::Result{captureUtc(2024, 5, 1, 3, 30, 45), "Drone"}));
    EXPECT_EQ(card.describe("dji_20240501123045_0002_d.mp4", MediaKind::video), (Metadata::Result{kMtime, "Drone"}));
    EXPECT_EQ(card.describe("DJI_20241341123045_0003_D.MP4", MediaKind::video), (Metadata::Result{kMtime, "Drone"}));
    EXPECT_EQ(card.describe("C0009.MP4", MediaKind::video), (Metadata::Result{kMtime, "Unknown camera"}));
}

// A recorder's file takes its date from the companion, and the log shows the companion as the one
// file opened. Since that companion has no Device element, the camera stays unknown.
TEST(CaptureTimeAndCamera, SoundIsNeverOpened) {
    CaptureCard card;
    ASSERT_TRUE(MediaFixtures::writeWav(card.add("ZOOM0001.WAV")));
    ASSERT_TRUE(MediaFixtures::writeFile(card.add("ZOOM0001M01.XML"), companion("", "2024-05-01T10:00:00Z")));
    Metadata::Result r;
    const auto opened = card.opened("ZOOM0001.WAV", MediaKind::audio, &r);
    EXPECT_EQ(r, (Metadata::Result{captureUtc(2024, 5, 1, 10, 0, 0), "Unknown camera"}));
    EXPECT_EQ(opened, (std::map<QString, int>{{"ZOOM0001M01.XML", 1}}));
}
