// Files written by real cameras (tests/fixtures/camera), read through the media
// reader and compared with what exiftool reads from them, in three time zones.
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Media/Metadata.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace {

const QString kFixtures = QStringLiteral(VESKAR_TEST_FIXTURES "/camera/");
const char* const kZones[] = {"UTC", "Europe/Berlin", "Asia/Tokyo"};

// The pictures, with the exiftool tag that holds each one's body serial (empty: none).
struct Picture {
    const char* file;
    const char* serialTag;
};
const Picture kPictures[] = {
    {"Canon.jpg", "SerialNumber"},        // Canon's number in its maker notes
    {"CanonRaw.crw", "SerialNumber"},     // the same, in a legacy raw whose clock is a number
    {"CanonRaw.cr2", "SerialNumber"},
    {"Nikon.nef", "SerialNumber"},        // Nikon's maker-notes text
    {"DNG.dng", "CameraSerialNumber"},    // the raw format's own tag
    {"GoPro.jpg", "SerialNumber"},        // the standard body serial
    {"Panasonic.jpg", "InternalSerialNumber"},
    {"Nikon.jpg", ""},
    {"Sony.jpg", ""},
    {"FujiFilm.jpg", ""},
};

// A private copy of the fixtures (nothing is ever opened in the source tree).
struct Copies {
    QTemporaryDir dir;
    QString operator()(const QString& name) {
        const QString to = dir.filePath(name);
        if (!QFile::exists(to)) QFile::copy(kFixtures + name, to);
        return to;
    }
};

// exiftool's reading of each file in the current zone (-n: numbers as numbers), by path.
std::map<QString, nlohmann::json> exiftool(const QStringList& paths) {
    QProcess p;
    p.start("exiftool", QStringList{"-j", "-n", "-d", "%Y:%m:%d %H:%M:%S", "-DateTimeOriginal", "-CreateDate",
                                    "-Make", "-Model", "-SerialNumber", "-CameraSerialNumber", "-InternalSerialNumber",
                                    "-Duration"} + paths);
    std::map<QString, nlohmann::json> out;
    if (!p.waitForFinished(120000)) return out;
    const auto all = nlohmann::json::parse(p.readAllStandardOutput().toStdString(), nullptr, false);
    if (!all.is_array()) return out;
    for (const auto& file : all) out[QString::fromStdString(file.value("SourceFile", ""))] = file;
    return out;
}

std::optional<QString> text(const nlohmann::json& j, const char* key) {
    if (!*key || !j.contains(key)) return std::nullopt;
    const auto& v = j[key];
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<long long>());
    return QString::fromStdString(v.dump());
}

Date local(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::systemTimeZone()));
}

}  // namespace

TEST(CameraFiles, CaptureTimesMakesModelsAndSerialsAsExiftoolReadsThem) {
    if (QStandardPaths::findExecutable("exiftool").isEmpty()) {
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    }
    Copies copy;
    QStringList paths;
    for (const Picture& p : kPictures) paths << copy(p.file);
    const QString movie = copy("QuickTime.mov");
    for (const char* zone : kZones) {
        MediaFixtures::ScopedZone scoped(zone);
        auto read = exiftool(paths + QStringList{movie});
        for (const Picture& p : kPictures) {
            SCOPED_TRACE(std::string(p.file) + " in " + zone);
            const QString path = copy(p.file);
            const nlohmann::json& expected = read[path];
            ASSERT_TRUE(expected.contains("DateTimeOriginal"));
            const auto info = ReadOnlyFile::imageInfo(path);
            ASSERT_TRUE(info);
            const auto taken = text(expected, "DateTimeOriginal");
            ASSERT_TRUE(info->dateOriginal);
            EXPECT_EQ(info->dateOriginal, Metadata::parseExifDate(*taken));
            EXPECT_EQ(Metadata::dayKey(*info->dateOriginal), taken->left(10).replace(':', '-'));
            EXPECT_EQ(info->make, text(expected, "Make"));
            EXPECT_EQ(info->model, text(expected, "Model"));
            EXPECT_EQ(info->serial, text(expected, p.serialTag));
        }

        // The movie: its creation time is an instant, whatever the zone.
        const nlohmann::json& expected = read[movie];
        const auto info = ReadOnlyFile::videoInfo(movie);
        ASSERT_TRUE(info) << zone;
        // Its maker stands only in a proprietary block, not in the container's make and model keys.
        EXPECT_EQ(info->make, std::nullopt) << zone;
        EXPECT_EQ(info->width, 320);
        EXPECT_NEAR(info->duration, expected["Duration"].get<double>(), 0.05);
        ASSERT_TRUE(info->creationDate) << zone;
        QDateTime created = QDateTime::fromString(*text(expected, "CreateDate"), "yyyy:MM:dd HH:mm:ss");
        created.setTimeZone(QTimeZone::utc());  // QuickTime times are UTC
        EXPECT_EQ(*info->creationDate, Date::fromQDateTime(created)) << zone;
    }
}

TEST(CameraFiles, ALegacyCanonRawKeepsTheCameraClockInEveryZone) {
    Copies copy;
    const QString raw = copy("CanonRaw.crw");
    const QString jpeg = copy("Canon.jpg");
    for (const char* zone : kZones) {
        MediaFixtures::ScopedZone scoped(zone);
        const auto info = ReadOnlyFile::imageInfo(raw);
        ASSERT_TRUE(info && info->dateOriginal) << zone;
        EXPECT_EQ(*info->dateOriginal, local(2003, 11, 10, 17, 39, 26)) << zone;
        EXPECT_EQ(Metadata::dayKey(*info->dateOriginal), "2003-11-10") << zone;
        // Read the same way as a JPEG's text clock.
        EXPECT_EQ(ReadOnlyFile::imageInfo(jpeg)->dateOriginal, local(2003, 12, 4, 6, 46, 52)) << zone;
    }
}

TEST(CameraFiles, TwoBodiesOfOneModelAreTwoCameras) {
    Copies copy;
    const QString card = copy.dir.path();
    // The first body's two photos, and one of a second body of the same model,
    // whose maker notes carry another number.
    const QStringList paths{"DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/IMG_0002.JPG", "DCIM/101CANON/IMG_0417.JPG"};
    for (const QString& p : paths) {
        QDir().mkpath(QFileInfo(card + "/" + p).absolutePath());
        ASSERT_TRUE(QFile::copy(kFixtures + "Canon.jpg", card + "/" + p));
        QFile::setPermissions(card + "/" + p, QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(card + "/" + paths[2]).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Canon.SerialNumber"] = uint32_t(560018151);
        image->setExifData(exif);
        image->writeMetadata();
    }

    Check1Result r;
    Check1Result::Group g;
    g.day = "2003-12-04";
    for (const QString& p : paths) {
        Check1Result::File f;
        f.path = p;
        f.capture = local(2003, 12, 4, 6, 46, 52);
        f.camera = Metadata::describe(f.path, card, f.capture, MediaKind::photo, {}, {}).camera;
        f.kind = MediaKind::photo;
        f.day = g.day;
        r.files.push_back(f);
        g.files << p;
    }
    const CardMedia media = CardMedia::from(r, {g}, card);
    ASSERT_EQ(media.photoCameras.size(), 2u);
    EXPECT_EQ(media.photoCameras[0].body, (CameraBody{"Canon EOS DIGITAL REBEL", "560018150"}));
    EXPECT_EQ(media.photoCameras[0].files, paths.mid(0, 2));
    EXPECT_EQ(media.photoCameras[1].body, (CameraBody{"Canon EOS DIGITAL REBEL", "560018151"}));
    EXPECT_EQ(media.photoCameras[1].files, paths.mid(2));
    const QStringList folders = media.newShootPhotoFolders({});
    ASSERT_EQ(folders.size(), 2);
    EXPECT_NE(folders[0], folders[1]);
}
