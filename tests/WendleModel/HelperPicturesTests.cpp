// Pictures from outside decoded by the media reader: a real picture comes back
// upright, within the side asked, as a JPEG (or a PNG where transparency is to
// be kept); a file that is no picture gives none, and so does a reader that
// crashes, hangs past its limit or cannot be started: never a picture decoded
// here instead.
#include "PictureFiles.h"
#include "Support/BareGifs.h"
#include "Support/ScannedJpegs.h"
#include "Support/SpecialFiles.h"
#include "Support/TestDng.h"

#include "Common/HelperPool.h"
#include "Common/SafeFiles.h"
#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/PreviewLine.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/Pictures/HelperPictures.h"
#include "WendleModel/Pictures/RawPreviews.h"
#include "WendleModel/Shots/BoardShots.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

// A helper that says it is ready, then crashes, hangs, talks nonsense or
// gives the test's own answer line as the test's file asks.
constexpr const char* kFailingReader = R"sh(#!/bin/sh
printf '{"ready":true}\n'
while read request; do
    case "$(cat "$0.how")" in
    crash) kill -SEGV $$ ;;
    hang) exec sleep 600 ;;
    say) cat "$0.line" ;;
    *) printf '{"facts":null}\n' ;;
    esac
done
)sh";

class HelperPictureReads : public ::testing::Test {
protected:
    QString written(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The answer's bytes read back as the test's own check.
    static QImage decoded(const PictureLine::Answer& answer) {
        QImage image;
        EXPECT_TRUE(image.loadFromData(answer.bytes, answer.png ? "png" : "jpeg"));
        return image;
    }
    // A reader that answers every picture request with a green picture of
    // `size`, noting each request it was asked.
    QString standInReader(QSize size) const {
        const QString program = written("stand-in-reader", R"sh(#!/bin/sh
printf '{"ready":true}\n'
while read request; do
    printf '%s\n' "$request" >> "$0.log"
    cat "$0.answer"
done
)sh");
        EXPECT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray green = PictureFiles::encoded(PictureFiles::flat(size.width(), size.height(), qRgb(20, 220, 40)), "jpeg");
        written("stand-in-reader.answer", PictureLine::answerLine(PictureLine::Answer{green, size, false}));
        return program;
    }
    QList<PictureLine::Request> askedOfStandIn() const {
        QList<PictureLine::Request> asked;
        QFile log(dir.filePath("stand-in-reader.log"));
        if (!log.open(QIODevice::ReadOnly)) return asked;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (const auto request = PictureLine::parseRequest(line)) asked << *request;
        return asked;
    }
    // A reader that answers every request with the line last given to
    // `say` (written whole under another name and renamed over the one it
    // reads, so that it never reads a line half written).
    QString sayingReader() const {
        const QString program = written("saying-reader", kFailingReader);
        EXPECT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        written("saying-reader.how", "say");
        return program;
    }
    void say(const QByteArray& line) const {
        const QString next = written("saying-reader.next", line);
        EXPECT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(dir.filePath("saying-reader.line")).constData()), 0);
    }
    QTemporaryDir dir;
};

TEST_F(HelperPictureReads, ARealPictureComesBackUprightAndWithinTheSideAsked) {
    // 600 × 300, its left half red; EXIF orientation 6 turns it a quarter clockwise.
    QImage wide = PictureFiles::flat(600, 300, qRgb(20, 40, 220));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) wide.setPixel(x, y, qRgb(230, 20, 20));
    const QString turned = dir.filePath("turned.jpg");
    PictureFiles::withOrientation(wide, turned, 6);

    const auto upright = HelperPictures::read(turned, {1800, false});
    ASSERT_TRUE(upright);
    EXPECT_FALSE(upright->png);
    EXPECT_EQ(upright->size, QSize(300, 600));
    const QImage back = decoded(*upright);
    EXPECT_EQ(back.size(), QSize(300, 600));
    EXPECT_GT(qRed(back.pixel(150, 50)), 180) << "the red half is on top once turned";
    EXPECT_GT(qBlue(back.pixel(150, 550)), 180);
    const auto asStored = HelperPictures::read(turned, {1800, false, false});
    ASSERT_TRUE(asStored);
    EXPECT_EQ(asStored->size, QSize(600, 300)) << "left as stored where asked (a raw's preview)";

    const QString large = written("large.png", PictureFiles::encoded(PictureFiles::flat(3000, 2000), "png"));
    const auto shrunk = HelperPictures::read(large, {1800, false});
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->size, QSize(1800, 1200));
    EXPECT_TRUE(shrunk->bytes.startsWith("\xFF\xD8")) << "a JPEG";
    EXPECT_EQ(decoded(*shrunk).size(), QSize(1800, 1200));

    // Bytes (pasted, fetched) go the same way.
    const auto fromBytes = HelperPictures::read(PictureFiles::encoded(PictureFiles::flat(40, 20), "png"), {1800, false});
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->size, QSize(40, 20));
}

TEST_F(HelperPictureReads, TransparencyIsKeptOnlyWhereAsked) {
    QImage clear(64, 32, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString path = written("clear.png", PictureFiles::encoded(clear, "png"));
    const auto kept = HelperPictures::read(path, {1800, true});
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->png);
    EXPECT_EQ(qAlpha(decoded(*kept).pixel(5, 5)), 0);
    const auto flat = HelperPictures::read(path, {1800, false});
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->png);

    const QString opaque = written("opaque.png", PictureFiles::encoded(PictureFiles::flat(64, 32), "png"));
    const auto plain = HelperPictures::read(opaque, {1800, true});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->png) << "a picture without transparency comes as a JPEG";
    const auto lossless = HelperPictures::read(opaque, {.side = 1800, .lossless = true});
    ASSERT_TRUE(lossless);
    EXPECT_TRUE(lossless->png) << "one wanted without loss comes as a PNG";
    EXPECT_EQ(decoded(*lossless).pixel(5, 5), PictureFiles::flat(64, 32).pixel(5, 5));
}

TEST_F(HelperPictureReads, WhatIsNoPictureAndAReaderThatFailsGiveNone) {
    const QString good = written("good.png", PictureFiles::encoded(PictureFiles::flat(40, 20), "png"));
    for (const QString& path : {written("notes.png", "not a picture at all"), dir.filePath("missing.png")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(HelperPictures::read(path, {1800, false}));
    }

    const QString program = written("failing-reader", kFailingReader);
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    HelperPool failing(program, FrameLine::readyLine(), 1, 1);
    for (const char* how : {"crash", "hang", "talk"}) {
        SCOPED_TRACE(how);
        written("failing-reader.how", how);
        EXPECT_FALSE(HelperPictures::read(failing, good, {1800, false}));
        EXPECT_FALSE(HelperPictures::read(failing, QByteArray("\x89PNG"), {1800, false}));
    }
    HelperPool missing(dir.filePath("no-such-reader"), FrameLine::readyLine(), 1, 1);
    EXPECT_FALSE(HelperPictures::read(missing, good, {1800, false})) << "never decoded here instead";

    HelperPool real(HelperFrameExtractor::programPath(), FrameLine::readyLine(), 20, 1);
    EXPECT_TRUE(HelperPictures::read(real, good, {1800, false})) << "the same picture read by the media reader";
}

// The reader reads a photo's name only while it still leads to the file the
// program opened: one swapped under the name since, or a FIFO or a folder put
// in its place, is refused at once, never read in its stead.
TEST_F(HelperPictureReads, ANameThatLeadsElsewhereSinceItWasOpenedIsNotRead) {
    const QString seen = written("seen.png", PictureFiles::encoded(PictureFiles::flat(40, 20), "png"));
    const QString path = dir.filePath("photo.png");
    ASSERT_TRUE(QFile::copy(seen, path));
    const auto opened = [&] { return SafeFiles::Fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)); };

    {
        const SafeFiles::Fd fd = opened();
        ASSERT_TRUE(fd.ok());
        const auto same = HelperPictures::read(path, fd.get(), {1800, false});
        ASSERT_TRUE(same) << "the file opened is read";
        EXPECT_EQ(same->size, QSize(40, 20));
    }

    const QString other = written("other.png", PictureFiles::encoded(PictureFiles::flat(80, 20), "png"));
    const SafeFiles::Fd fd = opened();
    ASSERT_TRUE(fd.ok());
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_FALSE(HelperPictures::read(path, fd.get(), {1800, false})) << "another file under the name";

    for (const SpecialFiles::Kind kind : {SpecialFiles::Kind::fifo, SpecialFiles::Kind::folder}) {
        SCOPED_TRACE(SpecialFiles::name(kind));
        ASSERT_TRUE(QFile::remove(path) || QDir(path).removeRecursively());
        ASSERT_TRUE(SpecialFiles::make(path, kind));
        const SpecialFiles::Unstaller unstaller(path);
        EXPECT_FALSE(HelperPictures::read(path, fd.get(), {1800, false}));
        EXPECT_FALSE(unstaller.wasNeeded()) << "the reader never waited on it";
    }
}

// A reader of raws gone wrong (or made to by a crafted raw) may send anything
// as the raw decoded whole: only a JPEG whose decoding keeps no more than a
// picture's worth is decoded here, turned by the raw's orientation; any other
// picture it sends is refused.
TEST_F(HelperPictureReads, ARawDecodedWholeIsDecodedHereOnlyAsAJpegWithinItsCost) {
    HelperPool saying(sayingReader(), FrameLine::readyLine(), 5, 1);
    const QString raw = written("IMG_0001.dng", "the raw, which this reader never reads");
    const SafeFiles::Fd fd(::open(QFile::encodeName(raw).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.ok());
    const auto answer = [&](const QByteArray& bytes, int orientation) {
        say(PreviewLine::answerLine(PreviewLine::Answer{bytes, orientation, true}));
        return RawPreviews::read(saying, saying, raw, fd.get(), 1800);
    };

    const auto taken = answer(PictureFiles::encoded(PictureFiles::flat(40, 20), "jpeg"), 6);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->size(), QSize(20, 40)) << "turned by the raw's orientation";
    const auto padded = answer(PictureFiles::encoded(PictureFiles::flat(40, 20), "jpeg") + QByteArray(64, '\0'), 1);
    ASSERT_TRUE(padded) << "a camera's padding after the picture";
    EXPECT_EQ(padded->size(), QSize(40, 20));

    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"a PNG", PictureFiles::encoded(PictureFiles::flat(40, 20), "png")},
        {"a GIF", BareGifs::gif({40, 20}, {40, 20})},
        {"a BMP", PictureFiles::encoded(PictureFiles::flat(40, 20), "bmp")},
        {"bytes that are no picture", QByteArray("\xFF\xD8 no frame at all \xFF\xD9")},
        {"a JPEG in several scans whose frame asks for gigabytes",
         ScannedJpegs::sayingSquare(ScannedJpegs::grey(true), 60000)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(answer(r.bytes, 1));
    }
}

// The reader reads a raw's name only while it still leads to the file the
// program opened: one swapped under the name since, or a FIFO put in its
// place, is refused, never read in its stead.
TEST_F(HelperPictureReads, ARawSwappedUnderItsNameSinceItWasOpenedIsNotRead) {
    const QString path = written("IMG_0002.dng", TestDng::make(400, 300, {}));
    HelperPool real(HelperFrameExtractor::programPath(), FrameLine::readyLine(), 20, 1);
    const auto opened = [&] { return SafeFiles::Fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)); };
    {
        const SafeFiles::Fd fd = opened();
        ASSERT_TRUE(fd.ok());
        const auto same = RawPreviews::read(real, real, path, fd.get(), 1800);
        ASSERT_TRUE(same) << "the raw opened is decoded whole";
        EXPECT_EQ(same->size(), QSize(300, 400)) << "upright by its orientation";
    }

    const QString other = written("other.dng", TestDng::make(600, 300, {}));
    const SafeFiles::Fd fd = opened();
    ASSERT_TRUE(fd.ok());
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_FALSE(RawPreviews::read(real, real, path, fd.get(), 1800)) << "another raw under the name";

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(SpecialFiles::make(path, SpecialFiles::Kind::fifo));
    const SpecialFiles::Unstaller unstaller(path);
    EXPECT_FALSE(RawPreviews::read(real, real, path, fd.get(), 1800));
    EXPECT_FALSE(unstaller.wasNeeded()) << "the reader never waited on it";
}

// A reader gone wrong (or made to by a crafted file) may answer bytes that are
// no JPEG, a JPEG cut short, a picture larger than asked, or a size that is not
// its picture's: only a whole JPEG within the side is taken, at the size its
// own frame says.
TEST_F(HelperPictureReads, AReadersAnswerIsTakenOnlyAsTheWholeJpegItIs) {
    HelperPool saying(sayingReader(), FrameLine::readyLine(), 5, 1);
    const QString good = written("good.png", PictureFiles::encoded(PictureFiles::flat(40, 20), "png"));
    const QByteArray jpeg = PictureFiles::encoded(PictureFiles::flat(40, 20), "jpeg");
    const auto answer = [&](const QByteArray& bytes, int width, int height, bool png = false) {
        say(PictureLine::answerLine(PictureLine::Answer{bytes, {width, height}, png}));
        return HelperPictures::read(saying, good, {1800, false});
    };

    const auto claimedWrong = answer(jpeg, 4000, 20);
    ASSERT_TRUE(claimedWrong);
    EXPECT_EQ(claimedWrong->size, QSize(40, 20)) << "the shape is the JPEG's own";
    EXPECT_EQ(claimedWrong->bytes, jpeg);

    const struct {
        const char* what;
        QByteArray bytes;
        bool png;
    } refused[] = {
        {"a PNG said to be a JPEG", PictureFiles::encoded(PictureFiles::flat(40, 20), "png"), false},
        {"a PNG where none was asked", PictureFiles::encoded(PictureFiles::flat(40, 20), "png"), true},
        {"bytes that are no picture", QByteArray("\xFF\xD8 no frame at all \xFF\xD9"), false},
        {"a JPEG cut short", jpeg.left(jpeg.size() / 2), false},
        {"a JPEG larger than asked", PictureFiles::encoded(PictureFiles::flat(2400, 100), "jpeg"), false},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(answer(r.bytes, 40, 20, r.png));
    }
}

// The add-shot sheet's thumbnail of the user's photo is the media reader's
// answer, never the photo decoded here: a stand-in reader that answers every
// request with a green picture gives a green thumbnail of a red photo, and no
// reader gives none.
TEST_F(HelperPictureReads, TheAddShotThumbnailIsDecodedByTheReader) {
    const QString photo = written("red.png", PictureFiles::encoded(PictureFiles::flat(80, 40, qRgb(230, 20, 20)), "png"));
    HelperPool standIn(standInReader({60, 20}), FrameLine::readyLine(), 20, 1);

    QFuture<QImage> shown = BoardShots::draftPhotoThumbnail(photo, {30, 30}, standIn);
    shown.waitForFinished();
    ASSERT_EQ(shown.resultCount(), 1);
    const QImage thumbnail = shown.result();
    EXPECT_EQ(thumbnail.size(), QSize(60, 20)) << "the answer's picture, no larger than it is";
    EXPECT_GT(qGreen(thumbnail.pixel(30, 10)), 180) << "the reader's picture, not the photo's";
    const QList<PictureLine::Request> asked = askedOfStandIn();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].path, photo);

    HelperPool missing(dir.filePath("no-such-reader"), FrameLine::readyLine(), 1, 1);
    QFuture<QImage> none = BoardShots::draftPhotoThumbnail(photo, {30, 30}, missing);
    none.waitForFinished();
    EXPECT_TRUE(none.resultCount() == 0 || none.result().isNull()) << "never decoded here instead";
}

// A camera raw's own preview, the camera's JPEG as the raw holds it, is
// decoded by a reader of pictures too, as it is stored (the raw's orientation
// turns it, once), never here: a stand-in that answers green gives a green
// picture, turned as the raw says.
TEST_F(HelperPictureReads, ARawsOwnPreviewIsDecodedByTheReader) {
    const QByteArray preview = PictureFiles::encoded(PictureFiles::flat(1600, 1000, qRgb(230, 20, 20)), "jpeg");
    const QString raw = written("large.dng", TestDng::make(400, 300, preview));  // orientation 6
    HelperPool raws(HelperFrameExtractor::programPath(), FrameLine::readyLine(), 20, 1, qsizetype(64) << 20);
    HelperPool standIn(standInReader({60, 20}), FrameLine::readyLine(), 20, 1);

    const SafeFiles::Fd fd(::open(QFile::encodeName(raw).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.ok());
    const std::optional<QImage> shown = RawPreviews::read(raws, standIn, raw, fd.get(), 1800);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(20, 60)) << "the reader's picture turned by the raw's orientation";
    EXPECT_GT(qGreen(shown->pixel(10, 30)), 180) << "the reader's picture, not the camera's JPEG decoded here";
    const QList<PictureLine::Request> asked = askedOfStandIn();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].upright) << "the preview's own orientation, if any, is not applied on top";

    HelperPool real(HelperFrameExtractor::programPath(), FrameLine::readyLine(), 20, 1);
    const std::optional<QImage> decoded = RawPreviews::read(raws, real, raw, fd.get(), 1800);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(1000, 1600));
    EXPECT_GT(qRed(decoded->pixel(500, 800)), 180);
    HelperPool missing(dir.filePath("no-such-reader"), FrameLine::readyLine(), 1, 1);
    EXPECT_FALSE(RawPreviews::read(raws, missing, raw, fd.get(), 1800)) << "never decoded here instead";
}

}  // namespace
