#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Date readOnlyLocal(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::systemTimeZone()));
}

}  // namespace

TEST(PictureFacts, SizeDateMakeModelAndSerial) {
    MediaFixtures::ScopedZone zone("Asia/Tokyo");
    QTemporaryDir dir;
    const QString path = dir.filePath("DSC00001.JPG");
    ASSERT_TRUE(MediaFixtures::writeJpeg(path, 6000, 4000,
                          {{"Exif.Image.Make", "  SONY\t"},
                           {"Exif.Image.Model", "ILCE-7M4 "},
                           {"Exif.Image.DateTime", "2020:01:01 00:00:00"},
                           {"Exif.Photo.DateTimeOriginal", "2024:05:01 10:30:00"},
                           {"Exif.Photo.BodySerialNumber", " 5512345 "}}));
    const auto info = ReadOnlyFile::imageInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 6000);
    EXPECT_EQ(info->height, 4000);
    EXPECT_EQ(info->dateOriginal, readOnlyLocal(2024, 5, 1, 10, 30, 0));
    EXPECT_EQ(info->dateOriginal->unixSeconds(), QDateTime(QDate(2024, 5, 1), QTime(1, 30), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(info->make, "SONY");
    EXPECT_EQ(info->model, "ILCE-7M4");
    EXPECT_EQ(info->serial, "5512345");
}

TEST(PictureFacts, FallbacksAndBlanks) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        std::map<std::string, std::string> exif;
        std::optional<Date> date;
        std::optional<QString> make;
        std::optional<QString> serial;
    };
    const std::vector<Case> cases{
        {"TIFF date only", {{"Exif.Image.DateTime", "2024:05:01 10:30:00"}}, readOnlyLocal(2024, 5, 1, 10, 30, 0)},
        {"EXIF date that does not parse hides the TIFF date",
         {{"Exif.Photo.DateTimeOriginal", "2024:13:01 10:30:00"}, {"Exif.Image.DateTime", "2024:05:01 10:30:00"}}},
        {"blank date", {{"Exif.Photo.DateTimeOriginal", "0000:00:00 00:00:00"}}},
        {"make of spaces is empty text", {{"Exif.Image.Make", "   "}}, std::nullopt, QString("")},
        {"blank body serial is absent and hides the maker serial",
         {{"Exif.Photo.BodySerialNumber", "   "}, {"Exif.Image.CameraSerialNumber", "3001234"}}},
        {"other serial when there is no body serial", {{"Exif.Image.CameraSerialNumber", " 3001234"}}, std::nullopt,
         std::nullopt, QString("3001234")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("P%1.JPG").arg(n++));
        ASSERT_TRUE(MediaFixtures::writeJpeg(path, 160, 120, c.exif)) << c.what;
        const auto info = ReadOnlyFile::imageInfo(path);
        ASSERT_TRUE(info) << c.what;
        EXPECT_EQ(info->width, 160) << c.what;
        EXPECT_EQ(info->dateOriginal, c.date) << c.what;
        EXPECT_EQ(info->make, c.make) << c.what;
        EXPECT_EQ(info->serial, c.serial) << c.what;
        EXPECT_EQ(info->model, std::nullopt) << c.what;
    }
}

TEST(PictureFacts, NothingForWhatIsNoPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(MediaFixtures::writeFile(dir.filePath("fake.JPG"), "this is text, not a picture"));
    ASSERT_TRUE(MediaFixtures::writeFile(dir.filePath("empty.JPG"), ""));
    EXPECT_EQ(ReadOnlyFile::imageInfo(dir.filePath("fake.JPG")), std::nullopt);
    EXPECT_EQ(ReadOnlyFile::imageInfo(dir.filePath("empty.JPG")), std::nullopt);
    EXPECT_EQ(ReadOnlyFile::imageInfo(dir.filePath("missing.JPG")), std::nullopt);
    EXPECT_EQ(ReadOnlyFile::imageInfo(dir.path()), std::nullopt);
    // The picture is recognised by its contents, not its name.
    ASSERT_TRUE(MediaFixtures::writeJpeg(dir.filePath("renamed.TIF"), 320, 200));
    const auto info = ReadOnlyFile::imageInfo(dir.filePath("renamed.TIF"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 320);
}

TEST(VideoFacts, SizeDurationCreationDateMakeAndModel) {
    QTemporaryDir dir;
    const QString path = dir.filePath("C0001.MP4");
    ASSERT_TRUE(MediaFixtures::writeMovie(path, 1920, 1080, 50,
                           {{"creation_time", "2024-05-01T08:20:30.000000Z"},
                            {"com.apple.quicktime.model", " \t"},
                            {"model", "ILCE-7M4\n"},
                            {"com.apple.quicktime.make", "Sony"}}));
    const auto info = ReadOnlyFile::videoInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 1920);
    EXPECT_EQ(info->height, 1080);
    EXPECT_NEAR(info->duration, 2.0, 0.05);
    ASSERT_TRUE(info->creationDate);
    EXPECT_EQ(info->creationDate->unixSeconds(),
              QDateTime(QDate(2024, 5, 1), QTime(8, 20, 30), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(info->model, "ILCE-7M4");  // the blank first model is passed over
    EXPECT_EQ(info->make, "Sony");

    const QString plain = dir.filePath("plain.mov");
    ASSERT_TRUE(MediaFixtures::writeMovie(plain, 640, 360, 25));
    const auto bare = ReadOnlyFile::videoInfo(plain);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->width, 640);
    EXPECT_EQ(bare->creationDate, std::nullopt);
    EXPECT_EQ(bare->make, std::nullopt);
    EXPECT_EQ(bare->model, std::nullopt);
}

TEST(VideoFacts, NothingForSoundOnlyOrBrokenFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(MediaFixtures::writeWav(dir.filePath("ZOOM0001.WAV")));
    ASSERT_TRUE(MediaFixtures::writeFile(dir.filePath("junk.MP4"), QByteArray(4096, 'x')));
    QByteArray cut;
    ASSERT_TRUE(MediaFixtures::writeMovie(dir.filePath("whole.MP4"), 320, 240, 10));
    {
        QFile f(dir.filePath("whole.MP4"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        cut = f.read(24);
    }
    ASSERT_TRUE(MediaFixtures::writeFile(dir.filePath("cut.MP4"), cut));
    for (const char* name : {"ZOOM0001.WAV", "junk.MP4", "cut.MP4", "missing.MP4"}) {
        EXPECT_EQ(ReadOnlyFile::videoInfo(dir.filePath(name)), std::nullopt) << name;
    }
    EXPECT_EQ(ReadOnlyFile::videoInfo(dir.path()), std::nullopt);
}

TEST(MediaFactsReads, GoThroughTheReadOnlyReader) {
    QTemporaryDir dir;
    const QString movie = dir.filePath("C0001.MP4");
    const QString picture = dir.filePath("DSC00001.JPG");
    ASSERT_TRUE(MediaFixtures::writeMovie(movie, 320, 240, 10));
    ASSERT_TRUE(MediaFixtures::writeJpeg(picture, 320, 240, {{"Exif.Image.Model", "ILCE-7M4"}}));

    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    {
        ReadOnlyFile::ReadLogBinding bind(log);
        ASSERT_TRUE(ReadOnlyFile::videoInfo(movie));
        ASSERT_TRUE(ReadOnlyFile::imageInfo(picture));
    }
    const auto counts = log->counts(dir.path());
    EXPECT_EQ(counts, (std::map<QString, int>{{movie, 1}, {picture, 1}}));  // one open each
    EXPECT_EQ(ReadOnlyFile::openFiles(dir.path()), 0);  // both closed again

    // A volume being let go gives no facts, and nothing is opened on it.
    ASSERT_TRUE(ReadOnlyFile::letGo(dir.path(), 1));
    EXPECT_EQ(ReadOnlyFile::videoInfo(movie), std::nullopt);
    EXPECT_EQ(ReadOnlyFile::imageInfo(picture), std::nullopt);
    ReadOnlyFile::volumeReleased(dir.path());
    EXPECT_TRUE(ReadOnlyFile::videoInfo(movie));
}
