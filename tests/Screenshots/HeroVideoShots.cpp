/*
 * Pictures hero video sections and the Add a video sheet without needing real movies. The movie
 * files are filler bytes on disk, and what the model learns of them comes from ScriptedFrames,
 * which is told its answers by file name. Calling hold before a piece of work starts and open
 * after the picture keeps the reading and searching states in place long enough to be saved.
 * Results land from other threads, so the event loop is run several times, or until a condition
 * holds, before a picture depends on them.
 */
#include "HeroVideoShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "Support/ScriptedFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace {
namespace hero_video_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

// A poster that reads as a picture: a sky over a horizon.
FrameExtractor::Info heroFacts(double seconds, QColor sky, QColor ground) {
    // 960 by 540 is 16:9, the same as the aspect given below. A new QImage holds undefined pixels,
    // so the fill has to cover the whole of it.
    QImage poster(960, 540, QImage::Format_RGB32);
    QPainter p(&poster);
    QLinearGradient fall(0, 0, 0, 540);
    fall.setColorAt(0, sky);
    fall.setColorAt(0.62, sky.lighter(150));
    // The sky ends at 0.62 and the ground starts at 0.63 of the height, about y 335 and y 340, so
    // the colour turns within some five pixels and looks like a horizon.
    fall.setColorAt(0.63, ground);
    fall.setColorAt(1, ground.darker(160));
    p.fillRect(poster.rect(), fall);
    // Painting is ended before the image is copied into the facts.
    p.end();
    FrameExtractor::Info info;
    info.duration = seconds;
    info.aspect = 16.0 / 9;
    info.poster = poster;
    return info;
}

Board heroBoard(const QString& title, std::vector<HeroVideo> videos) {
    Board b(QUuid::createUuid(), title, QString(), LayoutKind::blank, Date::now());
    // The section has to be in the list before its size can be set through sections[0].
    b.sections = {BoardSection(QUuid::createUuid(), SectionKind::hero, QStringLiteral("Hero video"))};
    b.sections[0].width = 1100;
    b.sections[0].height = 460;
    b.setHeroVideos(std::move(videos));
    return b;
}

}  // namespace hero_video_shots
}  // namespace

void heroVideoStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace hero_video_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    // Writes 4096 filler bytes under the given name and returns the full path. The file is closed
    // as the lambda returns, so it is complete on disk before anyone is given its path.
    const auto movie = [&](const QString& name) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(4096, 'v'));
        return f.fileName();
    };
    // The lengths of 42 and 125.7 seconds are repeated in the scripts below; change them in both
    // places, or the board and the scripted facts disagree.
    const HeroVideo dawn{movie("Dawn run.mov"), "Dawn run.mov", 42, 16.0 / 9, std::nullopt};
    const HeroVideo dusk{movie("Dusk pier.mp4"), "Dusk pier.mp4", 125.7, 16.0 / 9, std::nullopt};
    const Board empty = heroBoard(QStringLiteral("Waiting for its hero"), {});
    const Board full = heroBoard(QStringLiteral("Two heroes"), {dawn, dusk});
    store->saveBoards({empty, full});
    auto frames = std::make_shared<TestFrames::ScriptedFrames>();
    frames->script("Dawn run.mov", heroFacts(42, QColor(0x3A, 0x6E, 0xA5), QColor(0x4B, 0x5D, 0x3A)));
    frames->script("Dusk pier.mp4", heroFacts(125.7, QColor(0xD9, 0x7B, 0x4A), QColor(0x2B, 0x36, 0x4A)));
    frames->script("Harbour.mov", heroFacts(83.9, QColor(0x6C, 0x9B, 0xC2), QColor(0x35, 0x4F, 0x5E)));
    WendleModel::Setup setup;
    setup.frames = frames;
    WendleModel m(store, std::move(setup));
    WendleRootView root(m);
    root.resize(1280, 800);
    root.show();

    m.setScreen(WendleModel::Screen::board(empty.id));
    settle();
    save(root, "hero-box-empty" + suffix);
    m.setScreen(WendleModel::Screen::board(full.id));
    for (int i = 0; i < 20; ++i) settle();  // the posters are read off the GUI thread
    save(root, "hero-box-full" + suffix);

    // Gives work on other threads twenty rounds to land, then saves whichever dialog is presented.
    // With no dialog up it saves nothing and reports nothing.
    const auto sheet = [&](const QString& name) {
        for (int i = 0; i < 20; ++i) settle();
        if (QDialog* dialog = root.presenter().presented()) save(*dialog, name + suffix);
    };
    // Held before the video is started, so the reading can't be over before its picture is taken.
    frames->hold();
    m.videos().startVideo(movie("Harbour.mov"), full.id, Point{600, 500}, std::nullopt);
    sheet(QStringLiteral("video-sheet-reading"));
    frames->open();
    sheet(QStringLiteral("video-sheet"));
    // The frame search: its progress, then the frames found, some ticked and one picked for a GIF.
    std::vector<double> sharpness;
    // Spreads the sharpness unevenly between 1 and 11: the first frames get 1, 8, 4, 11 and 7, and
    // the pattern repeats after eleven.
    for (int i = 0; i < 18; ++i) sharpness.push_back(1 + (i * 7) % 11);
    TestFrames::ScriptedFrames::Report report = TestFrames::ScriptedFrames::report(sharpness);
    for (std::size_t i = 0; i < report.frames.size(); ++i) {
        QImage& picture = report.frames[i].image;
        picture = QImage(320, 180, QImage::Format_RGB32);
        QPainter paint(&picture);
        QLinearGradient sky(0, 0, 0, 180);
        // Both hues move on with the index so that neighbouring frames look different: frame 2
        // runs from hue 214 down to 52. The remainder keeps a hue within the 0 to 359 that fromHsv
        // takes.
        sky.setColorAt(0, QColor::fromHsv(static_cast<int>(200 + i * 7) % 360, 90, 230));
        sky.setColorAt(1, QColor::fromHsv(static_cast<int>(30 + i * 11) % 360, 120, 120));
        paint.fillRect(picture.rect(), sky);
    }
    // The report must be scripted before the search starts, and the painted pictures go with it.
    frames->scriptReport("Harbour.mov", report);
    frames->hold();
    m.videos().findBestFrames();
    sheet(QStringLiteral("video-sheet-searching"));
    frames->open();
    // The frames found land from the search's thread, however late a busy machine runs it.
    spinUntil([&] { return m.videos().video() && m.videos().video()->report.has_value(); });
    m.videos().setVideoLoopPicked({3});
    sheet(QStringLiteral("video-sheet-frames"));
    // No facts are scripted for this name, though the file itself exists, and that is what brings
    // up the unreadable sheet.
    m.videos().startVideo(movie("Broken.mov"), empty.id, std::nullopt, true);
    sheet(QStringLiteral("video-sheet-unreadable"));
    // Takes the sheet down and lets the view follow before the view and the model are destroyed.
    m.videos().setVideo(std::nullopt);
    settle();
}
