#include "Harness.h"
#include "Support/EncodedPictures.h"
#include "Support/TestVolumes.h"

#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "Common/HelperPool.h"
#include "VeskarMediaReader/FrameLine.h"
#include "VeskarMediaReader/PictureLine.h"
#include "WendleModel/Studio/LogoMaking.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <future>
#include <sys/stat.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

class SettingsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        makeModel();
    }
    QString settingsFile() const { return folder() + "/settings.json"; }
    // The settings file once the writes asked for have landed.
    StudioSettings storedSettings() const {
        EXPECT_TRUE(waitFor([&] { return !model->writingSettings(); }));
        return openStore()->loadSettings();
    }
    // A picture file in the test folder: opaque, or see-through in a margin.
    QString picture(const QString& name, QSize size, const char* format, int margin = 0, int alpha = 255) const {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(QRect(QPoint(), size).adjusted(margin, margin, -margin, -margin), QColor(200, 40, 40, alpha));
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString fifo(const QString& name) const {
        const QString path = dir.path() + "/" + name;
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    QString linkTo(const QString& name, const QString& target) const {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }
    // The logo made on the picture pool and landed.
    void setLogo(const QString& file) {
        const Tasks::Task made = model->studio().setLogo(file);
        ASSERT_TRUE(waitFor([&] { return made.isFinished(); }));
    }
    // The stored logo's pixel size.
    QSize storedLogo() const {
        if (!model->settings().logo) return {};
        return QImageReader(store->url(model->settings().logo->file)).size();
    }
};

TEST_F(SettingsTest, AChangeIsWrittenOnceAndAnEqualOneNotAtAll) {
    model->studio().updateSettings([](StudioSettings& s) { s.showTalentSizes = !s.showTalentSizes; });
    const bool talent = model->settings().showTalentSizes;
    EXPECT_EQ(storedSettings().showTalentSizes, talent);
    ASSERT_TRUE(QFile::exists(settingsFile()));

    QFile::remove(settingsFile());
    model->studio().updateSettings([&](StudioSettings& s) { s.showTalentSizes = talent; });
    EXPECT_FALSE(model->writingSettings());
    EXPECT_FALSE(QFile::exists(settingsFile()));
    model->studio().updateSettings([](StudioSettings& s) { s.studioName = "  North Light"; });
    EXPECT_EQ(storedSettings().studioName, "  North Light");
}

// Typing in a settings field writes nothing on the GUI thread: the settings
// are in force at once, and the file, written on the save queue (held busy
// here), takes the last of them once the queue is free.
TEST_F(SettingsTest, ChangesAreWrittenOnTheSaveQueueTheLastOneKept) {
    QFile::remove(settingsFile());
    std::promise<void> release;
    const std::shared_future<void> held = release.get_future().share();
    const QFuture<void> busy = QtConcurrent::run(&SaveQueue::pool(), [held] { held.wait(); });
    for (const char* typed : {"N", "No", "North"})
        model->studio().updateSettings([&](StudioSettings& s) { s.studioName = typed; });
    EXPECT_EQ(model->settings().studioName, "North");
    EXPECT_TRUE(model->writingSettings());
    EXPECT_FALSE(QFile::exists(settingsFile()));
    release.set_value();
    EXPECT_EQ(storedSettings().studioName, "North");
    EXPECT_FALSE(model->problem());
}

TEST_F(SettingsTest, PicturesBecomeTrimmedLogosAndTheOldOneWaitsForQuit) {
    QFile svg(dir.path() + "/mark.svg");
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><rect width='200' height='100' fill='#123'/></svg>");
    svg.close();
    struct Case {
        const char* what;
        QString file;
        QSize stored;
    };
    const Case cases[] = {
        // Six to one: 1600 wide and 1600 / 6 = 266.7 high, to the nearest pixel.
        {"a wide PNG", picture("wide.png", {3000, 500}, "PNG"), {1600, 267}},
        {"a tall JPEG", picture("tall.jpg", {100, 400}, "JPEG"), {100, 400}},
        {"an SVG", svg.fileName(), {800, 400}},
        // 1000 x 500 drawn 800 x 400: the 50-pixel margin is 40 there.
        {"a PNG with a see-through margin", picture("margin.png", {1000, 500}, "PNG", 50), {720, 320}},
    };
    std::optional<QString> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLogo(c.file);
        EXPECT_FALSE(model->problem());
        ASSERT_TRUE(model->settings().logo);
        EXPECT_EQ(storedLogo(), c.stored);
        EXPECT_DOUBLE_EQ(model->settings().logo->aspect, double(c.stored.width()) / c.stored.height());
        EXPECT_EQ(storedSettings().logo, model->settings().logo);
        if (previous) {
            EXPECT_TRUE(model->removals().pending().count(*previous));
        }
        previous = model->settings().logo->file;
    }
    model->studio().removeLogo();
    EXPECT_FALSE(model->settings().logo);
    EXPECT_FALSE(storedSettings().logo);
    EXPECT_TRUE(model->removals().pending().count(*previous));
}

// A logo is 400 pixels high, or 1600 wide when wider than four to one, its
// other side to the nearest pixel of the picture's own shape, whatever size the
// media reader brings the picture down to on the way.
TEST_F(SettingsTest, ALogoKeepsItsShapeToTheNearestPixel) {
    struct Case {
        QSize picture;
        QSize logo;
    };
    const Case cases[] = {
        {{100, 10}, {1600, 160}},    // ten to one, read as it is
        {{3000, 500}, {1600, 267}},  // six to one: 266.7
        {{4500, 1000}, {1600, 356}}, // 4.5 to one: 355.6
        {{7000, 1000}, {1600, 229}}, // seven to one: 228.6
        {{1601, 400}, {1600, 400}},  // just past four to one: 399.75
        {{4000, 1000}, {1600, 400}}, // four to one exactly
        {{300, 100}, {1200, 400}},
        {{3000, 1000}, {1200, 400}}, // brought down to 1600 x 533 on the way, still 1200
        {{100, 300}, {133, 400}},
    };
    for (const Case& c : cases) {
        const QString name = QStringLiteral("logo-%1x%2.png").arg(c.picture.width()).arg(c.picture.height());
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(LogoMaking::pixelSize(double(c.picture.width()) / c.picture.height()), c.logo);
        const std::optional<LogoMaking::Logo> logo = LogoMaking::make(picture(name, c.picture, "PNG"));
        ASSERT_TRUE(logo);
        EXPECT_EQ(logo->pixels, c.logo);
        EXPECT_EQ(QImage::fromData(logo->png, "PNG").size(), c.logo);
    }
}

// A PNG whose header claims 60000 x 60000 pixels: decoding it would take gigabytes.
QByteArray bombPng() {
    QByteArray bytes = EncodedPictures::encoded(EncodedPictures::flat(1, 1, qRgb(0, 0, 0)), "PNG");
    // The IHDR chunk starts at 8: length, type, width, height, ..., CRC over type and data.
    qToBigEndian<quint32>(60000, bytes.data() + 16);
    qToBigEndian<quint32>(60000, bytes.data() + 20);
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(~crc, bytes.data() + 29);
    return bytes;
}

TEST_F(SettingsTest, FilesThatAreNoLogoChangeNothing) {
    setLogo(picture("first.png", {300, 100}, "PNG"));
    const auto logo = model->settings().logo;
    ASSERT_TRUE(logo);
    QByteArray truncated;
    {
        QFile f(picture("whole.png", {400, 400}, "PNG"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        truncated = f.read(60);
    }
    struct Case {
        const char* what;
        QString file;
    };
    const Case cases[] = {
        {"see-through all over", picture("clear.png", {200, 100}, "PNG", 0, 8)},
        {"a truncated PNG", file("cut.png", truncated)},
        {"not a picture", file("notes.png", "just some words")},
        {"a decompression bomb", file("bomb.png", bombPng())},
        {"a missing file", dir.path() + "/none.png"},
        {"a FIFO, never waited on", fifo("pipe.png")},
        {"a link to a device, never read", linkTo("zero.png", "/dev/zero")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setProblem(std::nullopt);
        setLogo(c.file);
        EXPECT_EQ(model->problem(),
                  std::optional<QString>("That file isn't a logo Veskar Wendle can read. Try a PNG, JPG or SVG."));
        EXPECT_EQ(model->settings().logo, logo);
    }
    EXPECT_TRUE(model->removals().pending().empty());

    // Alpha 9 is the first that counts as visible.
    QImage edge(4, 1, QImage::Format_RGBA8888);
    edge.fill(Qt::transparent);
    edge.setPixelColor(1, 0, QColor(0, 0, 0, 8));
    edge.setPixelColor(2, 0, QColor(0, 0, 0, 9));
    EXPECT_EQ(LogoMaking::visibleRect(edge), QRect(2, 0, 1, 1));
}

// A logo of pixels is what the media reader makes of the file, never the file
// decoded here: a stand-in reader's green 300 x 100 picture becomes the logo
// of a red square, and a reader that crashes leaves no logo.
TEST_F(SettingsTest, ALogoOfPixelsIsDecodedByTheMediaReader) {
    const QString square = picture("square.png", {500, 500}, "PNG");
    // A helper that says it is ready and then runs `script` on each request line.
    const auto program = [&](const QString& name, const QByteArray& script) {
        const QString path = file(name, "#!/bin/sh\nprintf '{\"ready\":true}\\n'\nwhile read request; do " + script + "; done\n");
        EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    };
    const QImage green = EncodedPictures::flat(300, 100, qRgb(20, 220, 40));
    const QByteArray jpeg = EncodedPictures::encoded(green, "JPEG");
    ASSERT_FALSE(jpeg.isEmpty());
    file("stand-in.answer", PictureLine::answerLine(PictureLine::Answer{jpeg, green.size(), false}));
    HelperPool standIn(program("stand-in", "printf '%s\\n' \"$request\" > \"$0.log\"; cat \"$0.answer\""),
                       FrameLine::readyLine(), 10, 1, 8 << 20);
    const std::optional<LogoMaking::Logo> logo = LogoMaking::make(square, standIn);
    QFile log(dir.path() + "/stand-in.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::optional<PictureLine::Request> asked = PictureLine::parseRequest(log.readAll().trimmed());
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->side, 1600);
    EXPECT_TRUE(asked->lossless) << "a logo is drawn again: no JPEG in between";
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->pixels, QSize(1200, 400));
    const QImage drawn = QImage::fromData(logo->png, "PNG");
    ASSERT_FALSE(drawn.isNull());
    EXPECT_GT(qGreen(drawn.pixel(600, 200)), 180);
    EXPECT_LT(qRed(drawn.pixel(600, 200)), 80);

    HelperPool crashing(program("crashing", "kill -SEGV $$"), FrameLine::readyLine(), 10, 1);
    EXPECT_FALSE(LogoMaking::make(square, crashing));
}

// The last logo chosen wins whichever is made first; the one it replaced, or
// one still being made when the logo is removed, waits for quit.
TEST_F(SettingsTest, TheLastLogoChosenWins) {
    const QString big = picture("big.png", {3000, 2000}, "PNG");
    const QString small = picture("small.png", {40, 20}, "PNG");
    const Tasks::Task first = model->studio().setLogo(big);
    const Tasks::Task second = model->studio().setLogo(small);
    // Made off the GUI thread: nothing has landed while the calls return.
    EXPECT_FALSE(model->settings().logo);
    ASSERT_TRUE(waitFor([&] { return first.isFinished() && second.isFinished(); }));
    EXPECT_FALSE(model->problem());
    ASSERT_TRUE(model->settings().logo);
    EXPECT_EQ(storedLogo(), QSize(800, 400));
    EXPECT_EQ(storedSettings().logo, model->settings().logo);
    const QString kept = model->settings().logo->file;
    ASSERT_EQ(model->removals().pending().size(), 1u);
    EXPECT_NE(*model->removals().pending().begin(), kept);

    const Tasks::Task third = model->studio().setLogo(big);
    model->studio().removeLogo();
    ASSERT_TRUE(waitFor([&] { return third.isFinished(); }));
    EXPECT_FALSE(model->settings().logo);
    EXPECT_EQ(model->removals().pending().size(), 3u);
    EXPECT_TRUE(model->removals().pending().count(kept));
}

// A logo stored just as the program quits, not landed yet: quitting puts it
// in the settings, written, and its file stays; a file that is no logo is said.
TEST_F(SettingsTest, ALogoChosenAsTheProgramQuitsIsKept) {
    model->studio().setLogo(picture("logo.png", {1500, 500}, "PNG"));
    PictureReading::pool().waitForDone();  // stored; the settings not changed yet
    ASSERT_FALSE(model->settings().logo);

    model->appWillTerminate();
    ASSERT_TRUE(model->settings().logo);
    EXPECT_EQ(storedLogo(), QSize(1200, 400));
    EXPECT_EQ(openStore()->loadSettings().logo, model->settings().logo);
    EXPECT_TRUE(QFileInfo::exists(store->url(model->settings().logo->file)));

    model->studio().setLogo(file("none.png", "not a picture"));
    PictureReading::pool().waitForDone();
    model->appWillTerminate();
    EXPECT_EQ(model->problem(), WendleWords::notALogo());
}

// A settings file that could not be read (here a link in its place, which
// the store does not follow) gives the default settings, said at start rather
// than look as though the studio had never been set up, and a change is not
// saved over it: the failed save is said, the change stays in force.
TEST_F(SettingsTest, ASettingsFileThatCouldNotBeReadIsNotWrittenOver) {
    model.reset();
    store.reset();
    const QByteArray theirBytes = R"({"studioName": "North Light"})";
    const QString theirs = file("settings.json", theirBytes);
    ASSERT_TRUE(QFile::link(theirs, settingsFile()));
    makeModel();
    EXPECT_EQ(model->settings(), StudioSettings());
    EXPECT_EQ(model->problem(),
              std::optional<QString>("Your studio settings couldn't be read, so Veskar Wendle uses its usual ones. "
                                     "Their file is kept as it is, and Veskar Wendle writes nothing over it until it "
                                     "can be read again."));

    model->studio().updateSettings([](StudioSettings& s) { s.showTalentSizes = !s.showTalentSizes; });
    ASSERT_TRUE(waitFor([&] { return !model->writingSettings(); }));
    EXPECT_EQ(model->problem(), std::optional<QString>("Couldn't save settings: the studio settings file couldn't be "
                                                       "read, so it isn't written over."));
    EXPECT_NE(model->settings().showTalentSizes, StudioSettings().showTalentSizes);
    EXPECT_EQ(QFileInfo(settingsFile()).symLinkTarget(), theirs);
    QFile kept(theirs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), theirBytes);
}

// On a real full disk: the reason is said, the value stays, and the next
// write once there is room stores every change.
TEST_F(SettingsTest, AFullDiskIsSaidAndTheNextWriteKeepsEverything) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString root = volume.mountPoint() + "/veskar wendle";
    QDir().mkdir(root);
    model.reset();
    store = std::make_shared<Storage>(root, volume.mountPoint());
    model = std::make_unique<WendleModel>(store, setup());

    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    model->studio().updateSettings([](StudioSettings& s) { s.studioName = "North Light"; });
    ASSERT_TRUE(waitFor([&] { return !model->writingSettings(); }));
    EXPECT_EQ(model->problem(), std::optional<QString>("Couldn't save settings: No space left on device."));
    EXPECT_EQ(model->settings().studioName, "North Light");
    // A good picture the store has no room for is said as that, not as a file that is no logo.
    model->setProblem(std::nullopt);
    setLogo(picture("fine.png", {300, 100}, "PNG"));
    EXPECT_EQ(model->problem(), std::optional<QString>("Couldn't save: No space left on device."));
    EXPECT_FALSE(model->settings().logo);
    EXPECT_TRUE(model->removals().pending().empty());

    // A write that fails and one asked for before its end landed, that has
    // room: the later holds every change, so nothing is said.
    model->setProblem(std::nullopt);
    model->studio().updateSettings([](StudioSettings& s) { s.showShootDays = !s.showShootDays; });
    SaveQueue::pool().waitForDone();
    filler.resize(0);
    filler.close();
    model->studio().updateSettings([](StudioSettings& s) { s.allowPDF = !s.allowPDF; });
    ASSERT_TRUE(waitFor([&] { return !model->writingSettings(); }));
    EXPECT_FALSE(model->problem()) << model->problem()->toStdString();
    const StudioSettings stored = Storage(root, volume.mountPoint()).loadSettings();
    EXPECT_EQ(stored, model->settings());
    EXPECT_EQ(stored.studioName, "North Light");
    model.reset();
    store.reset();
}

}  // namespace
