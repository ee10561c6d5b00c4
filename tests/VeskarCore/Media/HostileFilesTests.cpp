// Card files are outside input: damaged and odd files named like camera files
// must never crash or stall a scan, and must not spoil the good files' facts.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Media/MediaReading.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"
#include "Support/HostileFiles.h"
#include "Support/TestVolumes.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Date hostileUtc(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}
Date hostileLocal(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::systemTimeZone()));
}

const Date kHostileMtime = hostileUtc(2030, 3, 3, 3, 3, 3);

QByteArray goodMovie(const QTemporaryDir& dir) {
    const QString path = dir.filePath("source.mp4");
    if (!MediaFixtures::writeMovie(path, 640, 360, 50, {{"creation_time", "2024-05-01T08:20:30.000000Z"}, {"model", "ILCE-7M4"}})) {
        return {};
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file and gives it the modification time kMtime.
bool putHostile(const QString& path, const QByteArray& bytes) {
    if (!MediaFixtures::writeFile(path, bytes)) return false;
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(kHostileMtime.unixSeconds()), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

bool isPicture(const QString& path) {
    return MediaRules::kind(path) == MediaKind::photo || path.endsWith(".THM", Qt::CaseInsensitive);
}

}  // namespace

TEST(HostileFiles, NoneGivesFactsAndNoneStalls) {
    QTemporaryDir dir;
    const QByteArray movie = goodMovie(dir);
    ASSERT_FALSE(movie.isEmpty());
    const auto files = HostileFiles::card(movie);
    for (const auto& f : files) ASSERT_TRUE(putHostile(dir.filePath(f.path), f.bytes)) << f.path.toStdString();

    // Each file as the media rules and the capture-time reading ask about it.
    const auto start = Clock::now();
    for (const auto& f : files) {
        const QString path = dir.filePath(f.path);
        if (isPicture(f.path)) {
            EXPECT_EQ(ReadOnlyFile::imageInfo(path), std::nullopt) << f.path.toStdString();
        } else {
            EXPECT_EQ(ReadOnlyFile::videoInfo(path), std::nullopt) << f.path.toStdString();
        }
    }
    // Stalls are cut at the time limit; a few may be (boxes nested too deep), not one per file.
    EXPECT_LT(secondsSince(start), 6 * MediaReading::timeLimitSeconds + 30);
    EXPECT_EQ(ReadOnlyFile::openFiles(dir.path()), 0);

    // The readers that read them are still of use.
    ASSERT_TRUE(MediaFixtures::writeJpeg(dir.filePath("IMG_9999.JPG"), 320, 200, {{"Exif.Image.Model", "ILCE-7M4"}}));
    const auto info = ReadOnlyFile::imageInfo(dir.filePath("IMG_9999.JPG"));
    ASSERT_TRUE(info) << "the media reader answered nothing";
    EXPECT_EQ(info->model, "ILCE-7M4");
}

TEST(HostileFiles, APictureWithoutAFrameOfItsOwnHasNoSize) {
    QTemporaryDir dir;
    // EXIF dimension tags say anything a program wrote; only the frame header is the picture's.
    const std::map<std::string, std::string> exif{{"Exif.Photo.PixelXDimension", "2147483647"},
                                                  {"Exif.Photo.PixelYDimension", "2147483647"},
                                                  {"Exif.Image.Model", "ILCE-7M4"}};
    ASSERT_TRUE(MediaFixtures::writeJpeg(dir.filePath("ZERO.JPG"), 0, 0, exif));
    ASSERT_TRUE(MediaFixtures::writeJpeg(dir.filePath("FRAMED.JPG"), 320, 200, exif));
    // The same file with its frame header (marker, length 11 and its 9 bytes) cut out.
    QFile zero(dir.filePath("ZERO.JPG"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    QByteArray frameless = zero.readAll();
    const qsizetype frame = frameless.indexOf(QByteArray("\xff\xc0\x00\x0b", 4));
    ASSERT_GT(frame, 0);
    frameless.remove(frame, 13);
    ASSERT_TRUE(MediaFixtures::writeFile(dir.filePath("NOFRAME.JPG"), frameless));

    // Through the real reader process.
    EXPECT_EQ(ReadOnlyFile::imageInfo(dir.filePath("ZERO.JPG")), std::nullopt);
    EXPECT_EQ(ReadOnlyFile::imageInfo(dir.filePath("NOFRAME.JPG")), std::nullopt);
    const auto framed = ReadOnlyFile::imageInfo(dir.filePath("FRAMED.JPG"));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->width, 320);
    EXPECT_EQ(framed->height, 200);
    EXPECT_EQ(framed->model, "ILCE-7M4");
}

TEST(HostileFiles, ACardOfThemIsScannedAndTheGoodFilesKeepTheirFacts) {
    TestVolumes::Volume card(TestVolumes::Volume::Type::ext4, {.name = "HOSTILE_CARD", .sizeMiB = 64});
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    QTemporaryDir work;
    const QByteArray movie = goodMovie(work);
    ASSERT_FALSE(movie.isEmpty());

    QStringList hostile;
    for (const auto& f : HostileFiles::card(movie)) {
        ASSERT_TRUE(putHostile(mp + "/" + f.path, f.bytes)) << f.path.toStdString();
        hostile << f.path;
    }
    ASSERT_TRUE(MediaFixtures::writeJpeg(mp + "/DCIM/100GOOD/IMG_1000.JPG", 6000, 4000,
                          {{"Exif.Image.Model", "Canon EOS R5"}, {"Exif.Photo.DateTimeOriginal", "2024:05:01 10:30:00"}}));
    ASSERT_TRUE(putHostile(mp + "/DCIM/100GOOD/C1000.MP4", movie));
    QFile real(VESKAR_TEST_FIXTURES "/camera/Canon.jpg");
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    ASSERT_TRUE(putHostile(mp + "/DCIM/100GOOD/IMG_2000.JPG", real.readAll()));

    QTemporaryDir catalogDir;
    Catalog catalog(catalogDir.filePath("catalog.sqlite"));
    DriveScanner scanner(catalog);
    DriveScanner::Options options;
    options.role = DriveRole::card;
    options.fingerprintCard = false;
    const auto start = Clock::now();
    const auto report = scanner.scan(mp, options);
    EXPECT_LT(secondsSince(start), 6 * MediaReading::timeLimitSeconds + 30);
    EXPECT_EQ(ReadOnlyFile::openFiles(mp), 0);

    std::map<QString, FileRecord> rows;
    for (const FileRecord& r : catalog.files(report.drive.uuid)) rows.emplace(r.path, r);
    ASSERT_EQ(rows.size(), size_t(hostile.size() + 3));

    const auto& photo = rows.at("DCIM/100GOOD/IMG_1000.JPG");
    EXPECT_EQ(photo.camera, "Canon EOS R5");
    EXPECT_EQ(photo.capture, hostileLocal(2024, 5, 1, 10, 30, 0));
    const auto& clip = rows.at("DCIM/100GOOD/C1000.MP4");
    EXPECT_EQ(clip.camera, "A7 IV");
    EXPECT_EQ(clip.capture, hostileUtc(2024, 5, 1, 8, 20, 30));
    const auto& camera = rows.at("DCIM/100GOOD/IMG_2000.JPG");
    EXPECT_EQ(camera.camera, "Canon EOS DIGITAL REBEL");
    EXPECT_EQ(camera.capture, hostileLocal(2003, 12, 4, 6, 46, 52));

    // The bad files are all there, those that count still count, and what they
    // would have told is simply missing: the modification time and no camera.
    int read = 0;
    for (const QString& path : hostile) {
        const FileRecord& row = rows.at(path);
        if (!row.counts) continue;
        ++read;
        EXPECT_EQ(row.camera, "Unknown camera") << path.toStdString();
        EXPECT_EQ(row.capture, kHostileMtime) << path.toStdString();
    }
    EXPECT_GE(read, 12);
}
