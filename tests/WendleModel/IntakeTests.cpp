#include "FakePasteboard.h"
#include "Harness.h"
#include "PictureFiles.h"
#include "Support/BareGifs.h"
#include "Support/ChooserFilters.h"
#include "Support/ScannedJpegs.h"
#include "Support/ScriptedFrames.h"
#include "Support/SpecialFiles.h"
#include "Support/TestVolumes.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/PictureDrops.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/RawPreviews.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/WendleWords.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>

using namespace wendle;
using namespace WendleHarness;
using TestFrames::ScriptedFrames;

namespace {

QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (char c : body) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    QByteArray out(4, 0);
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    QByteArray tail(4, 0);
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, tail.data());
    return out + body + tail;
}

// A PNG of a few hundred bytes that says it is 40,000 × 40,000 pixels (6.4 GB decoded).
QByteArray decompressionBomb() {
    QByteArray header(13, 0);
    qToBigEndian<quint32>(40000, header.data());
    qToBigEndian<quint32>(40000, header.data() + 4);
    header[8] = 8;  // bits
    header[9] = 6;  // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(QByteArray(1 << 20, 0)).mid(4)) + pngChunk("IEND", {});
}

QByteArray jpeg(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

BoardSection section(int n, SectionKind kind) { return BoardSection(id(n), kind, QStringLiteral("S%1").arg(n)); }

class IntakeTest : public ModelTest {
protected:
    // Board 1: hero 61, logistics 62, moodboard 63, references 64, and a hero
    // video. Board 2: logistics 65 only.
    void SetUp() override {
        ModelTest::SetUp();
        Board one = board(1);
        one.setHeroVideos({HeroVideo{"/v/a.mov", "a.mov", 3, 1.5, std::nullopt}});
        one.sections = {section(61, SectionKind::hero), section(62, SectionKind::logistics),
                        section(63, SectionKind::moodboard), section(64, SectionKind::references)};
        Board two = board(2);
        two.sections = {section(65, SectionKind::logistics)};
        // Board 3: nothing on it.
        storeBoards({one, two, board(3)});
        WendleModel::Setup s = setup();
        s.frames = std::make_shared<ScriptedFrames>();
        store = openStore();
        model = std::make_unique<WendleModel>(store, std::move(s));
        QDir().mkpath(dir.filePath("in"));
    }
    QUrl file(const QString& name, const QByteArray& bytes = "x") const {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(f.fileName());
    }
    QUrl sparse(const QString& name, qint64 size) const {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        return QUrl::fromLocalFile(f.fileName());
    }
    // Runs a drop to its end.
    bool drop(const QList<QUrl>& urls, int board, std::optional<int> onSection = std::nullopt) {
        const auto job = model->drops().dropURLs(urls, id(board), onSection ? std::optional<QUuid>(id(*onSection)) : std::nullopt);
        if (job) {
            EXPECT_TRUE(waitFor([&] { return job->isFinished(); }));
        }
        return job.has_value();
    }
    std::vector<MediaItem> items(int board, std::size_t index) const {
        return model->board(id(board))->sections.at(index).items;
    }
    // The board's document cards, in board order.
    std::vector<FreeCard> documents(int board) const {
        std::vector<FreeCard> out;
        const Board shown = *model->board(id(board));
        for (const FreeCard& c : shown.free)
            if (c.kind == FreeKind::file) out.push_back(c);
        return out;
    }
};

TEST_F(IntakeTest, WhatADropIsTakenAs) {
    const QUrl movie = file("clip.mov"), second = file("other.mp4"), photo = file("a.jpg", jpeg(60, 40));
    const QUrl pdf = file("BRIEF.PDF", "%PDF-1.4"), pages = file("brief.pages"), odd = file("notes.xyz");
    const QUrl notes = file("notes.txt", "call at 6"), unreadable = file("bad.jpg", "not a picture");
    const QUrl web("https://example.com/look");
    const struct {
        const char* what;
        QList<QUrl> urls;
        std::optional<int> section;
        bool taken;
        const char* calls;
        std::optional<QString> problem;
        bool onCanvas = false;  // dropped on the open board, outside any section
    } cases[] = {
        {"the first movie only, no photos", {photo, movie, second, photo}, 64, true, "video clip.mov board", {}},
        {"a movie on the hero section", {movie}, 61, true, "video clip.mov hero", {}},
        // The documents are not taken with a movie either, and the user is told so.
        {"a document with a movie: only the movie", {pdf, movie}, {}, true, "video clip.mov board",
         WendleWords::documentsNotWithVideo(1)},
        {"two documents and a photo with a movie on the hero section", {notes, photo, movie, pdf}, 61, true,
         "video clip.mov hero", WendleWords::documentsNotWithVideo(2)},
        {"a document in capitals", {pdf}, {}, true, "document BRIEF.PDF", {}},
        // The documents are not taken with photos, and the user is told so.
        {"a document with a photo: only the photo", {pdf, photo}, {}, true, "", WendleWords::documentsNotWithPhotos(1)},
        {"two documents with a photo on a section", {pdf, photo, notes}, 63, true, "", WendleWords::documentsNotWithPhotos(2)},
        {"a document with an unreadable photo", {unreadable, pdf}, {}, true, "",
         WendleWords::photosUnreadable() + u' ' + WendleWords::documentsNotWithPhotos(1)},
        // On the open board the first movie is all that is taken; the documents with it are said.
        {"a document with a movie on the canvas: only the movie", {pdf, movie}, {}, true, "video clip.mov board",
         WendleWords::documentsNotWithVideo(1), true},
        {"two documents and a photo with a movie on the canvas", {notes, photo, movie, pdf}, {}, true,
         "video clip.mov board", WendleWords::documentsNotWithVideo(2), true},
        // Without a movie the canvas keeps both the photos and the documents.
        {"a document with a photo on the canvas: both", {pdf, photo}, {}, true, "document BRIEF.PDF,image", {}, true},
        {"web links only", {web}, {}, false, "", WendleWords::webLinkDropped()},
        {"an empty drop", {}, {}, false, "", WendleWords::nothingToTake()},
        {"files of no use", {odd, pages}, {}, false, "", WendleWords::nothingToTake()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls->clear();
        model->setProblem(std::nullopt);
        EXPECT_EQ(BoardDrops::acceptsDrop(c.urls), c.taken);
        const std::size_t before = documents(1).size();
        const std::size_t cardsBefore = model->board(id(1))->free.size();
        if (c.onCanvas) {
            const BoardDrops::Task job = model->drops().dropOnCanvas(c.urls, {}, Point{400, 400}, id(1));
            EXPECT_TRUE(waitFor([&] { return job.isFinished(); }));
        } else {
            EXPECT_EQ(drop(c.urls, 1, c.section), c.taken);
        }
        for (std::size_t i = before; i < documents(1).size(); ++i) *calls << "document " + documents(1)[i].title;
        const Board shown = *model->board(id(1));
        for (std::size_t i = cardsBefore; i < shown.free.size(); ++i)
            if (shown.free[i].kind == FreeKind::image) *calls << QStringLiteral("image");
        if (const auto& job = model->videos().video()) {
            *calls << QStringLiteral("video %1 %2").arg(QFileInfo(job->url).fileName(),
                                                       job->place == VideoPlace::hero ? "hero" : "board");
            model->videos().setVideo(std::nullopt);
        }
        EXPECT_EQ(calls->join(u','), QString::fromLatin1(c.calls));
        EXPECT_EQ(model->problem(), c.problem);
    }
    EXPECT_EQ(WendleWords::webLinkDropped(),
              "That's a web link. Copy it and paste it on the board (Ctrl+V) to make a link card.");
    EXPECT_EQ(WendleWords::documentsNotWithVideo(2),
              "The 2 documents dropped with the video weren't kept. Drop them again on their own to keep them as cards.");
    EXPECT_EQ(items(1, 3).size(), 1u);  // the photo dropped with the document
    EXPECT_EQ(items(1, 2).size(), 1u);  // the photo dropped with two documents on the moodboard
}

TEST_F(IntakeTest, DocumentsUpToTheLimitAreKeptEachItsOwnStep) {
    const QUrl atLimit = sparse("limit.pdf", 60'000'000), over = sparse("over.txt", 60'000'001);
    EXPECT_TRUE(drop({over, atLimit}, 1));
    EXPECT_EQ(model->problem(), WendleWords::documentNotKept());
    const auto cards = model->board(id(1))->free;
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].kind, FreeKind::file);
    EXPECT_EQ(cards[0].title, "limit.pdf");
    ASSERT_TRUE(cards[0].media);
    EXPECT_TRUE(cards[0].media->file.endsWith(".pdf"));
    EXPECT_EQ(QFileInfo(store->url(cards[0].media->file)).size(), 60'000'000);

    EXPECT_TRUE(drop({file("a.md", "# A"), file("b.rtf", "{\\rtf1}")}, 1));
    EXPECT_EQ(model->board(id(1))->free.size(), 3u);
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->undo();
    EXPECT_EQ(model->board(id(1))->free.size(), 2u);
}

// Documents dropped with no point go under the sections, each below the one
// before; on a board without sections they cascade about the view's middle,
// 26 a step for each card already there and each document before, every six
// starting over.
TEST_F(IntakeTest, DroppedDocumentsFindAFreeSpotOrCascadeAboutTheCamera) {
    model->setCamera({1000, 800});
    EXPECT_TRUE(drop({file("a.pdf"), file("b.txt")}, 2));
    const Board two = *model->board(id(2));
    const Rect logistics = sectionFrames(two.sections, two).value(id(65));
    std::vector<FreeCard> under = documents(2);
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0].title, "a.pdf");
    EXPECT_EQ(Point(under[0].x, under[0].y), Point(logistics.minX(), logistics.maxY() + 40));
    // Past the first card (120 high) and 24 more.
    EXPECT_EQ(Point(under[1].x, under[1].y), Point(logistics.minX(), logistics.maxY() + 40 + 120 + 24));

    EXPECT_TRUE(drop({file("1.md"), file("2.md"), file("3.md"), file("4.md")}, 3));
    std::vector<Point> spots;
    for (const FreeCard& c : documents(3)) spots.emplace_back(c.x, c.y);
    EXPECT_EQ(spots, (std::vector<Point>{{880, 740}, {932, 792}, {984, 844}, {880, 740}}));
}

TEST_F(IntakeTest, PhotosGoToThePictureSectionTheDropPicks) {
    const QUrl wide = file("wide.jpg", jpeg(3600, 1800)), small = file("small.png", jpeg(40, 80));
    // On the moodboard: into it, in drop order, stored at most 1800 long.
    EXPECT_TRUE(drop({wide, small}, 1, 63));
    const auto mood = items(1, 2);
    ASSERT_EQ(mood.size(), 2u);
    EXPECT_EQ(mood[0].aspect, 2.0);
    EXPECT_EQ(mood[1].aspect, 0.5);
    EXPECT_EQ(QImageReader(store->url(mood[0].file)).size(), QSize(1800, 900));
    // On logistics: the first references section.
    EXPECT_TRUE(drop({small}, 1, 62));
    EXPECT_EQ(items(1, 3).size(), 1u);
    // A board without a picture section gets "References" at the end.
    EXPECT_TRUE(drop({small}, 2, 65));
    ASSERT_EQ(model->board(id(2))->sections.size(), 2u);
    EXPECT_EQ(model->board(id(2))->sections[1].title, "References");
    EXPECT_EQ(items(2, 1).size(), 1u);
    // Each drop one step.
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->undo();
    EXPECT_EQ(items(1, 3).size(), 0u);
    EXPECT_EQ(items(1, 2).size(), 2u);
}

// A JPEG holds no transparency: a logo or a cut-out, dropped as a file or
// pasted as a picture's bytes, is kept on white paper, its see-through edges
// blended into it, never on the black that stood behind its clear pixels.
TEST_F(IntakeTest, APictureWithTransparencyIsKeptOnWhite) {
    QImage logo(400, 200, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter paint(&logo);
        paint.fillRect(150, 50, 100, 100, Qt::black);          // the mark
        paint.fillRect(300, 50, 60, 100, QColor(0, 0, 0, 128));  // a shadow, half see-through
    }
    const QByteArray png = PictureFiles::encoded(logo, "png");
    EXPECT_TRUE(drop({file("logo.png", png)}, 1, 63));
    const auto pasted = model->pictures().addPhotos({}, {png}, id(1), id(63));
    ASSERT_TRUE(waitFor([&] { return pasted.isFinished(); }));
    const auto mood = items(1, 2);
    ASSERT_EQ(mood.size(), 2u);
    for (const MediaItem& kept : mood) {
        SCOPED_TRACE(kept.file.toStdString());
        const QImage stored(store->url(kept.file));
        ASSERT_EQ(stored.size(), QSize(400, 200));
        EXPECT_GE(qGray(stored.pixel(20, 20)), 245) << "the clear ground is white";
        EXPECT_LE(qGray(stored.pixel(200, 100)), 10) << "the mark stays black";
        EXPECT_NEAR(qGray(stored.pixel(330, 100)), 127, 10) << "the shadow is blended into the white";
    }
}

// A drop of hundreds of photos is read two at a time by the media readers:
// meanwhile the board's own pictures still come to the screen, and are not
// queued behind every photo of the drop.
TEST_F(IntakeTest, PicturesOnScreenAreReadWhileABigDropIsTakenIn) {
    const QString shown = store->saveMedia(jpeg(60, 40), QStringLiteral("jpg"));
    QSemaphore release;
    std::atomic<int> held = 0;
    PhotoIntake::setHold([&](const PhotoIntake::Input&) {
        ++held;
        release.acquire();
    });
    const int photos = 2 * PictureReading::pool().maxThreadCount() + 4;
    QList<QUrl> drop;
    for (int i = 0; i < photos; ++i) drop << file(QStringLiteral("p%1.jpg").arg(i), jpeg(40, 20));
    const auto taking = model->drops().dropURLs(drop, id(1), id(63));
    ASSERT_TRUE(taking);
    ASSERT_TRUE(waitFor([&] { return held.load() >= 1; }));

    bool read = false;
    const QMetaObject::Connection drawn =
        QObject::connect(&model->pictures(), &BoardPictures::changed, [&] { read = !model->pictures().cachedImage(shown, {}).isNull(); });
    EXPECT_TRUE(model->pictures().cachedImage(shown, {}).isNull()) << "read off the GUI thread";
    EXPECT_TRUE(waitFor([&] { return read; })) << "the picture waited for the drop";
    QObject::disconnect(drawn);

    PhotoIntake::setHold({});
    release.release(photos);
    EXPECT_TRUE(waitFor([&] { return taking->isFinished(); }));
    EXPECT_EQ(items(1, 2).size(), std::size_t(photos));
}

// Names are case-sensitive here: a camera's IMG_0001.JPG is offered beside a
// renamed photo.jpg, and every name the choosers offer is taken in.
TEST_F(IntakeTest, EveryKindTheChoosersOfferIsTakenIn) {
    const QString offer = PhotoIntake::chooserPatterns();
    EXPECT_TRUE(ChooserFilters::offers(offer, QStringLiteral("IMG_0001.JPG")));
    QList<QUrl> offered;
    for (const QString& pattern : ChooserFilters::patterns(offer)) {
        SCOPED_TRACE(pattern.toStdString());
        ASSERT_TRUE(pattern.startsWith(QStringLiteral("*.")));
        const QString extension = pattern.mid(2), kind = extension.toLower();
        EXPECT_TRUE(ChooserFilters::offers(offer, "offered." + kind));
        EXPECT_TRUE(ChooserFilters::offers(offer, "OFFERED." + kind.toUpper()));
        if (RawPreviews::isRaw("offered." + kind)) {
            // Read by the media reader's raw reader: see RawIntakeTests.
            EXPECT_EQ(FileKinds::of("IMG_0001." + extension), FileKinds::Kind::photo);
            continue;
        }
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (kind == u"gif")
            bytes = BareGifs::gif({40, 20}, {40, 20});
        else if (kind == u"jpg" || kind == u"jpeg" || kind == u"png" || kind == u"bmp")
            ASSERT_TRUE(QImageWriter(&buffer, kind.toLatin1()).write(picture));
        else
            ADD_FAILURE() << "a kind no photo is taken in as";
        offered.push_back(file((extension == kind ? "offered." : "IMG_0001.") + extension, bytes));
    }
    EXPECT_TRUE(drop(offered, 1, 63));
    EXPECT_EQ(items(1, 2).size(), std::size_t(offered.size()));
}

// The other way round: every kind a drop takes in as a photo, the camera raws
// among them, is offered by the photo choosers, in either case.
TEST_F(IntakeTest, EveryKindADropTakesInIsOffered) {
    const QString offer = PhotoIntake::chooserPatterns();
    QStringList raws;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes())
        if (type.inherits(QStringLiteral("image/x-dcraw"))) raws << type.suffixes();
    ASSERT_TRUE(raws.contains("dng") && raws.contains("cr2") && raws.contains("nef"));
    for (const QString& kind : QStringList{"jpg", "jpeg", "png", "gif", "bmp"} + raws)
        for (const QString& name : {"offered." + kind.toLower(), "IMG_0001." + kind.toUpper()}) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(FileKinds::of(name), FileKinds::Kind::photo);
            EXPECT_EQ(RawPreviews::isRaw(name), raws.contains(kind));
            EXPECT_TRUE(ChooserFilters::offers(offer, name));
        }
}

TEST_F(IntakeTest, ADecompressionBombIsRefusedAndSkippedAmongGoodPhotos) {
    const QString bomb = file("bomb.png", decompressionBomb()).toLocalFile();
    ASSERT_LT(QFileInfo(bomb).size(), 10'000);
    const auto before = model->board(id(1));

    const auto alone = model->pictures().addPhotos({bomb}, {}, id(1), id(62));
    ASSERT_TRUE(waitFor([&] { return alone.isFinished(); }));
    EXPECT_EQ(model->problem(), WendleWords::photosUnreadable());
    EXPECT_EQ(model->board(id(1)), before);

    // Among others: skipped without a word; files first, then picture bytes, into any section named.
    model->setProblem(std::nullopt);
    const QString good = file("good.jpg", jpeg(30, 10)).toLocalFile();
    const auto mixed = model->pictures().addPhotos({bomb, good}, {jpeg(10, 20)}, id(1), id(62));
    ASSERT_TRUE(waitFor([&] { return mixed.isFinished(); }));
    EXPECT_EQ(model->problem(), std::nullopt);
    const auto taken = items(1, 1);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].aspect, 3.0);
    EXPECT_EQ(taken[1].aspect, 0.5);
}

// 14000 pixels square in several scans: 392 MB of coefficients held while it
// is decoded, whatever size it is read at, from a file of a few hundred bytes.
TEST_F(IntakeTest, APictureWhoseDecodingWouldHoldHundredsOfMegabytesIsRefused) {
    const QByteArray scans = ScannedJpegs::sayingSquare(ScannedJpegs::grey(true), 14000);
    ASSERT_LT(scans.size(), 1000);
    const QString bomb = file("scans.jpg", scans).toLocalFile();
    const auto before = model->board(id(1));
    // A GIF's first picture is decoded whole at its screen's size: 256 MB here.
    const QByteArray screen = BareGifs::gif({8000, 8000}, {1, 1});
    const QString gif = file("screen.gif", screen).toLocalFile();
    const auto refused = model->pictures().addPhotos({bomb, gif}, {scans, screen}, id(1), id(62));
    ASSERT_TRUE(waitFor([&] { return refused.isFinished(); }));
    EXPECT_EQ(model->problem(), WendleWords::photosUnreadable());
    EXPECT_EQ(model->board(id(1)), before);

    model->setProblem(std::nullopt);
    const auto kept = model->pictures().addPhotos({file("small.jpg", ScannedJpegs::grey(true)).toLocalFile()},
                                                  {BareGifs::gif({300, 100}, {1, 1})}, id(1), id(62));
    ASSERT_TRUE(waitFor([&] { return kept.isFinished(); }));
    EXPECT_EQ(model->problem(), std::nullopt);
    ASSERT_EQ(items(1, 1).size(), 2u);
    EXPECT_EQ(items(1, 1)[1].aspect, 3.0);
}

// What is no regular file under a photo's name (a FIFO nobody writes, a
// socket, a folder, an empty file) is refused without holding a picture
// thread; a link is followed to the photo it names.
TEST_F(IntakeTest, WhatIsNoPhotoFileUnderAPhotosNameIsRefusedAtOnce) {
    std::vector<std::unique_ptr<SpecialFiles::Unstaller>> unstallers;
    QStringList refused{file("empty.jpg", {}).toLocalFile()};
    for (const SpecialFiles::Kind kind : {SpecialFiles::Kind::fifo, SpecialFiles::Kind::socket, SpecialFiles::Kind::folder}) {
        const QString path = dir.filePath(QStringLiteral("in/%1.jpg").arg(int(kind)));
        ASSERT_TRUE(SpecialFiles::make(path, kind)) << SpecialFiles::name(kind);
        unstallers.push_back(std::make_unique<SpecialFiles::Unstaller>(path));
        refused << path;
    }
    const auto none = model->pictures().addPhotos(refused, {}, id(1), id(62));
    ASSERT_TRUE(waitFor([&] { return none.isFinished(); }));
    EXPECT_EQ(model->problem(), WendleWords::photosUnreadable());
    for (const auto& u : unstallers) EXPECT_FALSE(u->wasNeeded());

    const QString photo = file("real.jpg", jpeg(40, 20)).toLocalFile(), link = dir.filePath("in/link.jpg");
    ASSERT_TRUE(QFile::link(photo, link));
    model->setProblem(std::nullopt);
    const auto taken = model->pictures().addPhotos({link}, {}, id(1), id(62));
    ASSERT_TRUE(waitFor([&] { return taken.isFinished(); }));
    ASSERT_EQ(items(1, 1).size(), 1u);
    EXPECT_EQ(items(1, 1)[0].aspect, 2.0);
}

// Photos dropped as the disk fills: those stored land, and the others are
// said as the disk being full, not passed over as though every photo were in,
// into a section, as image cards and pasted beside a picked picture alike.
// The second photo (of noise, a large JPEG) is held until the first is
// stored; the volume is then filled but for room enough for the boards and
// not for that photo.
TEST_F(IntakeTest, PhotosTheDiskHasNoRoomForAreSaidWhileTheOthersLand) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    makeModelOn(volume.mountPoint());
    QImage noise(1800, 1200, QImage::Format_RGB32);
    QRandomGenerator random(538);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) line[x] = random.generate() | 0xff000000u;
    }
    const QString first = file("first.jpg", jpeg(40, 20)).toLocalFile();
    const QString second = file("second.jpg", PictureFiles::encoded(noise, "jpg")).toLocalFile();
    constexpr qint64 kLeft = 256 * 1024;
    ASSERT_GT(QFileInfo(second).size(), 2 * kLeft);
    const QString media = store->mediaFolder();
    const auto storedCount = [media] {
        return QDir(media).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    };
    const QList<QUrl> both{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)};
    const auto finished = [](const WendleModel::Task& job) { EXPECT_TRUE(waitFor([&] { return job.isFinished(); })); };
    const auto references = [&] { return model->board(id(1))->sections.back().items.size(); };
    const auto pasteboard = std::make_shared<FakePasteboard>();
    const struct {
        const char* where;
        std::function<void()> drop;  // run to its end
        std::function<std::size_t()> landed;
    } cases[] = {
        {"a section", [&] { finished(*model->drops().dropURLs(both, id(1), std::nullopt)); }, references},
        {"the canvas", [&] { finished(model->drops().dropOnCanvas(both, {}, Point{400, 400}, id(1))); },
         [&] { return model->board(id(1))->free.size(); }},
        {"a picked section picture, pasted",
         [&] {
             const std::size_t before = references();
             model->setScreen(WendleModel::Screen::board(id(1)));
             model->setSelection(model->board(id(1))->sections.back().items.front().id);
             pasteboard->files = both;
             EXPECT_TRUE(model->clipboard().command(BoardClipboard::Command::paste, pasteboard));
             EXPECT_TRUE(waitFor([&] { return references() > before; }));
         },
         [&] { return references() - 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        model->setProblem(std::nullopt);
        QFile filler(volume.mountPoint() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
        const int before = storedCount();
        PhotoIntake::setHold([&](const PhotoIntake::Input& input) {
            if (input.path != second) return;
            QDeadlineTimer deadline(30000);
            while (storedCount() == before && !deadline.hasExpired()) QThread::msleep(5);
            fillUp(filler);
            EXPECT_TRUE(filler.resize(filler.size() - kLeft));
        });
        c.drop();
        PhotoIntake::setHold({});
        EXPECT_EQ(c.landed(), 1u);
        EXPECT_EQ(model->problem(), QStringLiteral("Couldn't save: No space left on device."));
        filler.close();
        ASSERT_TRUE(filler.remove());
    }
    model.reset();
    store.reset();
}

// A document, or a photo replacing a picture, that the full disk has no room
// for is said to be that, in the store's words, whichever way it came: never
// as a file of the wrong kind, which no other file would mend.
TEST_F(IntakeTest, WhatTheDiskHasNoRoomForIsSaidSo) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    makeModelOn(volume.mountPoint());
    model->update(id(1), [](Board& b) {
        b.sections = {section(63, SectionKind::moodboard)};
        b.sections[0].items.push_back(MediaItem(id(71), QStringLiteral("P71.jpg"), 1, std::nullopt, false));
    });
    const QUrl brief = file("brief.pdf", QByteArray(256 * 1024, 'p'));
    const QString photo = file("new.jpg", jpeg(900, 300)).toLocalFile();
    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillUp(filler);
    const auto finished = [](const WendleModel::Task& job) { EXPECT_TRUE(waitFor([&] { return job.isFinished(); })); };
    const struct {
        const char* how;
        std::function<void()> take;  // run to its end
    } cases[] = {
        {"a document dropped on a section", [&] { finished(*model->drops().dropURLs({brief}, id(1), id(63))); }},
        {"a document dropped on the canvas",
         [&] { finished(model->drops().dropOnCanvas({brief}, {}, Point{400, 400}, id(1))); }},
        {"a document given to a card",
         [&] {
             const auto attached = model->documents().attachFile(brief, id(1), Point{300, 300}, 0);
             EXPECT_TRUE(waitFor([&] { return attached.isFinished(); }));
         }},
        {"a photo replacing a picture", [&] { finished(model->pictures().replacePicture(id(71), photo, id(1))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        model->setProblem(std::nullopt);
        c.take();
        EXPECT_TRUE(documents(1).empty());
        EXPECT_EQ(items(1, 0).at(0).file, "P71.jpg");
        EXPECT_EQ(model->problem(), QStringLiteral("Couldn't save: No space left on device."));
    }
    filler.close();
    ASSERT_TRUE(filler.remove());
    // With room again, the same files are kept.
    finished(*model->drops().dropURLs({brief}, id(1), id(63)));
    EXPECT_EQ(documents(1).size(), 1u);
    finished(model->pictures().replacePicture(id(71), photo, id(1)));
    EXPECT_NE(items(1, 0).at(0).file, "P71.jpg");
    model.reset();
    store.reset();
}

// Quitting just as photos have been stored, before their boards have
// changed: they land on their boards, are saved there, and their files stay.
TEST_F(IntakeTest, PhotosStoredAsTheProgramQuitsLandOnTheirBoards) {
    const QString photo = file("late.jpg", jpeg(40, 20)).toLocalFile();
    const auto intake = model->pictures().addPhotos({photo}, {}, id(1), id(63));
    const auto dropped = model->drops().dropURLs({QUrl::fromLocalFile(photo)}, id(2), std::nullopt);
    ASSERT_TRUE(dropped);
    PictureReading::pool().waitForDone();  // stored; the boards not changed yet
    ASSERT_FALSE(intake.isFinished());

    model->appWillTerminate();
    ASSERT_EQ(items(1, 2).size(), 1u);
    ASSERT_EQ(items(2, 1).size(), 1u) << "in the references section the drop made";
    const QString names[] = {items(1, 2)[0].file, items(2, 1)[0].file};
    for (const QString& name : names) EXPECT_TRUE(QFileInfo::exists(store->url(name))) << name.toStdString();
    const std::vector<Board> saved = storedBoards();
    const auto savedBoard = [&](int n) {
        return *std::find_if(saved.begin(), saved.end(), [&](const Board& b) { return b.id == id(n); });
    };
    ASSERT_EQ(savedBoard(1).sections.at(2).items.size(), 1u);
    EXPECT_EQ(savedBoard(1).sections.at(2).items[0].file, names[0]);
}

// A document dropped just as the program quits is stored and its file card
// saved with the board, never cleaned away as unused.
TEST_F(IntakeTest, ADocumentDroppedAsTheProgramQuitsIsSavedOnItsCard) {
    const QString pdf = file("brief.pdf", "%PDF-1.4 a brief").toLocalFile();
    const std::size_t before = model->board(id(2))->free.size();
    const auto dropped = model->drops().dropURLs({QUrl::fromLocalFile(pdf)}, id(2), std::nullopt);
    ASSERT_TRUE(dropped);
    PictureReading::pool().waitForDone();  // stored; the board not changed yet
    ASSERT_EQ(model->board(id(2))->free.size(), before);

    model->appWillTerminate();
    const std::vector<Board> saved = storedBoards();
    const auto board = std::find_if(saved.begin(), saved.end(), [&](const Board& b) { return b.id == id(2); });
    ASSERT_NE(board, saved.end());
    ASSERT_EQ(board->free.size(), before + 1);
    const FreeCard& card = board->free.back();
    EXPECT_EQ(card.kind, FreeKind::file);
    ASSERT_TRUE(card.media.has_value());
    EXPECT_TRUE(QFileInfo::exists(store->url(card.media->file))) << "the stored document was kept";
}

}  // namespace

namespace {

class PictureMoveTest : public IntakeTest {
protected:
    // Moodboard 63 holds pictures 71, 72, 73; references 64 holds 74.
    void SetUp() override {
        IntakeTest::SetUp();
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->update(id(1), [](Board& b) {
            for (int n : {71, 72, 73}) b.sections[2].items.push_back(MediaItem(id(n), QStringLiteral("P%1.jpg").arg(n), 1, 2.5, true));
            b.sections[3].items.push_back(MediaItem(id(74), QStringLiteral("P74.jpg"), 1, std::nullopt, false));
        });
        model->clearLastRecord();
    }
    QStringList order(std::size_t section) const {
        QStringList out;
        for (const MediaItem& m : items(1, section)) out << m.file.left(3);
        return out;
    }
    std::size_t steps() const { return undoSteps(*model, WendleModel::UndoScope::of(id(1))); }
};

TEST_F(PictureMoveTest, MovesAndSwapsAreOneStepEachOrNone) {
    const std::size_t start = steps();
    model->pictures().movePicture(id(73), id(63), id(1));  // already last
    model->pictures().swapPictures(id(72), id(72), id(1));
    model->pictures().movePicture(id(99), id(63), id(1));  // no such picture
    EXPECT_EQ(steps(), start);

    model->pictures().movePicture(id(72), id(63), id(1));
    EXPECT_EQ(order(2), (QStringList{"P71", "P73", "P72"}));
    model->pictures().swapPictures(id(71), id(74), id(1));
    EXPECT_EQ(order(2), (QStringList{"P74", "P73", "P72"}));
    EXPECT_EQ(order(3), (QStringList{"P71"}));
    EXPECT_EQ(steps(), start + 2);
    EXPECT_EQ(BoardPictures::locatePicture(id(71), *model->board(id(1))), std::make_pair(std::size_t(3), std::size_t(0)));
}

// A picture takes a photo or a video, never a document: the documents dropped
// on it are not kept, and the user is told, whatever else the drop did.
TEST_F(PictureMoveTest, DocumentsDroppedOnAPictureAreSaidNotKept) {
    const QUrl pdf = file("brief.pdf", "%PDF-1.4"), notes = file("notes.txt", "call at 6");
    const QUrl photo = file("new.jpg", jpeg(90, 30));
    const std::size_t start = steps();
    PictureDrops::tileDrop(*model, DroppedItems{{pdf}, {}, {}, {}}, id(71), id(1));
    EXPECT_EQ(model->problem(), WendleWords::documentsNotOnPicture(1));
    EXPECT_EQ(order(2), (QStringList{"P71", "P72", "P73"}));
    EXPECT_TRUE(model->board(id(1))->free.empty());
    EXPECT_EQ(steps(), start) << "a document dropped on a picture changed the board";

    model->setProblem(std::nullopt);
    PictureDrops::tileDrop(*model, DroppedItems{{notes, photo, pdf}, {}, {}, {}}, id(72), id(1));
    ASSERT_TRUE(waitFor([&] { return items(1, 2)[1].file != "P72.jpg"; })) << "the photo did not replace the picture";
    EXPECT_EQ(items(1, 2)[1].id, id(72));
    EXPECT_EQ(model->problem(), WendleWords::documentsNotOnPicture(2));
    EXPECT_TRUE(model->board(id(1))->free.empty());

    // A picture of the board dropped on another, with a document: the two swap, as they would alone.
    model->setProblem(std::nullopt);
    PictureDrops::tileDrop(*model, DroppedItems{{pdf}, id(74), {}, {}}, id(71), id(1));
    EXPECT_EQ(order(2).front(), "P74");
    EXPECT_EQ(model->problem(), std::nullopt);
}

TEST_F(PictureMoveTest, ReplacingKeepsIdCaptionAndEdits) {
    model->update(id(1), [](Board& b) {
        b.sections[2].items[0].caption = QStringLiteral("Dawn");
        b.sections[2].items[0].edits = PictureEdits{1, false, {}};
    });
    model->pictures().cache().insert(QStringLiteral("P71.jpg"), new QImage(4, 4, QImage::Format_RGB32), 64);

    const auto job = model->pictures().replacePicture(id(71), file("new.jpg", jpeg(90, 30)).toLocalFile(), id(1));
    ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
    const MediaItem now = items(1, 2)[0];
    EXPECT_EQ(now.id, id(71));
    EXPECT_EQ(now.caption, QStringLiteral("Dawn"));
    EXPECT_EQ(now.edits, (PictureEdits{1, false, {}}));
    EXPECT_NE(now.file, "P71.jpg");
    EXPECT_DOUBLE_EQ(now.aspect, 1.0 / 3) << "the 90 × 30 photo turned a quarter, as the picture is shown";
    EXPECT_EQ(now.time, std::nullopt);
    EXPECT_FALSE(now.isLoop);
    EXPECT_TRUE(model->removals().pending().count("P71.jpg"));
    EXPECT_FALSE(model->pictures().cache().contains("P71.jpg"));

    const auto bad = model->pictures().replacePicture(id(72), file("bad.jpg", "not a picture").toLocalFile(), id(1));
    ASSERT_TRUE(waitFor([&] { return bad.isFinished(); }));
    EXPECT_EQ(model->problem(), WendleWords::photoUnreadable());
    EXPECT_EQ(items(1, 2)[1].file, "P72.jpg");
}

}  // namespace
