// Photos taken into the planning store, through the planning model, against
// plain loops over the same files in the same run:
// - 200 photos of 24 MP dropped through addPhotos (read scaled, turned upright,
//   stored as JPEGs of at most 1800 pixels, on the picture pool) against one
//   loop of QImageReader and QImageWriter doing the same on one thread; goal:
//   the model takes at most half the loop's time on 4 cores or more;
// - the longest stall of the GUI thread meanwhile, probed by a 1 ms timer on
//   it (the longest gap between two ticks less the 1 ms it waits); goal: under
//   50 ms;
// - 500 copies at step 384 made through the model (makeCopy, kept in its
//   copies) against bare QImageReader scaled reads of the same files on as
//   many threads; goal: at most 1.2 times the bare reads.
// - the studio logo made from a 12,000 x 8,000 PNG through studio().setLogo
//   (read, drawn, trimmed, encoded and stored on the picture pool): the GUI
//   thread's longest stall meanwhile against that of an idle run of the same
//   length; goal: at most 16 ms and at most twice the idle stall.
// Release build; prints the figures, the ratios and whether each goal is met.
// Options: --photos N (default 200), --copies N (default 500), --logo-only.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Pictures/PictureCopy.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Pictures/PictureWordReader.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleModel.h"
#include "CameraJpeg.h"
#include "ModelBenchRunning.h"
#include "StallProbe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace wendle;

namespace {

using ModelBenchRunning::option;
using ModelBenchRunning::secondsSince;
using ModelBenchRunning::waitFor;

using Clock = std::chrono::steady_clock;

// Words in pictures are not what is measured here.
class NoWords final : public PictureWordReader {
public:
    QString read(const QByteArray&) override { return {}; }
};

bool flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// A large PNG that is slow to decode: gradients under noise, lightly compressed.
bool writeLogoSource(const QString& path, int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = static_cast<int>(random.bounded(16));
            line[x] = qRgba((x * 220 / width + n) & 0xFF, (y * 160 / height + n) & 0xFF, 90 + n, 255);
        }
    }
    QImageWriter writer(path, "png");
    writer.setCompression(1);
    return writer.write(picture);
}

// setLogo of a 12,000 x 8,000 PNG with the GUI thread probed, then an idle run as long.
int logoBench(QTemporaryDir& dir) {
    std::printf("making a logo source of 12000 x 8000 pixels...\n");
    const QString source = dir.filePath("logo-source.png");
    if (!writeLogoSource(source, 12000, 8000)) return 1;
    const QString folder = dir.filePath("logo store");
    QDir().mkpath(folder);
    auto store = std::make_shared<Storage>(folder, dir.path());
    WendleModel::Setup setup;
    setup.clock = {[] { return Date::now(); }, [](double, std::function<void()>) {}};
    setup.pictureWords = std::make_shared<NoWords>();
    WendleModel model(store, std::move(setup));
    StallProbe probe;
    probe.start();
    waitFor([] { return false; }, 200);  // the probe settles
    probe.start();
    const auto t0 = Clock::now();
    const Tasks::Task making = model.studio().setLogo(source);
    if (!waitFor([&] { return making.isFinished(); })) return 1;
    const double took = secondsSince(t0);
    const double stall = probe.stop() * 1e3;
    if (!model.settings().logo) {
        std::printf("the logo was not made: %s\n", qPrintable(model.problem().value_or(QString())));
        return 1;
    }
    probe.start();
    waitFor([] { return false; }, std::max(1, int(took * 1000)));
    const double idle = probe.stop() * 1e3;
    const bool met = stall <= 16 && stall <= 2 * std::max(idle, 0.0);
    std::printf("setLogo of a 12000 x 8000 PNG: %.2f s; longest GUI stall %.1f ms, idle run of the same length %.1f ms "
                "(goal <= 16 ms and <= 2x idle): %s\n",
                took, stall, idle, met ? "met" : "NOT met");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (flag(argc, argv, "--logo-only")) {
        QTemporaryDir logoDir;
        return logoBench(logoDir);
    }
    const int photos = option(argc, argv, "--photos", 200);
    const int copiesWanted = option(argc, argv, "--copies", 500);
    const int cores = QThread::idealThreadCount();

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("in"));
    QDir().mkpath(dir.filePath("plain"));
    std::printf("making %d photos of 6000 x 4000 (24 MP)...\n", photos);
    const QByteArray camera = cameraJpeg(6000, 4000);
    QStringList paths;
    for (int i = 0; i < photos; ++i) {
        const QString path = dir.filePath(QStringLiteral("in/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(camera) != camera.size()) return 1;
        paths << path;
    }

    // The plain loop: the same conversion, one photo after another on this thread.
    const auto plainStart = Clock::now();
    int plainDone = 0;
    for (const QString& path : paths) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > 1800)
            reader.setScaledSize(size.scaled(1800, 1800, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        QImageWriter writer(dir.filePath("plain/" + QFileInfo(path).fileName()), "jpeg");
        writer.setQuality(85);
        if (!image.isNull() && writer.write(image)) ++plainDone;
    }
    const double plain = secondsSince(plainStart);

    // The model: one drop of every photo, its GUI thread probed meanwhile.
    const QString folder = dir.filePath("veskar wendle");
    QDir().mkpath(folder);
    const Board board(QUuid::createUuid(), QStringLiteral("Intake"), QStringLiteral("Client"), LayoutKind::blank, Date::now());
    Storage(folder, dir.path()).saveBoards({board});
    auto store = std::make_shared<Storage>(folder, dir.path());
    WendleModel::Setup setup;
    setup.clock = {[] { return Date::now(); }, [](double, std::function<void()>) {}};
    setup.pictureWords = std::make_shared<NoWords>();
    WendleModel model(store, std::move(setup));
    double modelTime = 0;
    double stall = 0;
    {
        StallProbe probe;
        probe.start();
        waitFor([] { return false; }, 200);  // the probe settles
        const auto t0 = Clock::now();
        const auto adding = model.pictures().addPhotos(paths, {}, board.id, std::nullopt);
        if (!waitFor([&] { return adding.isFinished(); })) return 1;
        modelTime = secondsSince(t0);
        stall = probe.stop() * 1e3;
    }
    const Board landed = *model.board(board.id);
    std::size_t taken = 0;
    for (const BoardSection& s : landed.sections) taken += s.items.size();
    const double ratio = modelTime / plain;
    std::printf("%d photos of 24 MP: addPhotos %.2f s (%zu taken), plain loop %.2f s (%d written); ratio %.2f "
                "(goal <= 0.5 on 4 cores; %d here): %s\n",
                photos, modelTime, taken, plain, plainDone, ratio, cores,
                cores < 4 ? "not judged, fewer than 4 cores" : ratio <= 0.5 ? "met" : "NOT met");
    std::printf("longest stall of the GUI thread meanwhile: %.1f ms (goal < 50 ms): %s\n", stall,
                stall < 50 ? "met" : "NOT met");

    // Copies at step 384 of stored photos, through the model, against bare scaled reads.
    std::vector<MediaItem> stored;
    for (const BoardSection& s : landed.sections) stored.insert(stored.end(), s.items.begin(), s.items.end());
    if (stored.empty()) return 1;
    QStringList media;
    for (int i = 0; i < copiesWanted; ++i) {
        const auto bytes = store->mediaData(stored[static_cast<std::size_t>(i) % stored.size()].file);
        if (!bytes) return 1;
        media << store->saveMedia(*bytes, QStringLiteral("jpg"));
    }
    QStringList files;
    for (const QString& name : media) files << store->url(name);
    const int threads = PictureReading::pool().maxThreadCount();
    QThreadPool bare;
    bare.setMaxThreadCount(threads);
    const auto bareStart = Clock::now();
    QtConcurrent::blockingMap(&bare, files, [](const QString& path) {
        QImageReader reader(path);
        const QSize size = reader.size();
        reader.setScaledSize(size.scaled(384, 384, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        (void)image;
    });
    const double bareTime = secondsSince(bareStart);

    // What the canvas knows before it asks for a copy: the stored picture's size.
    std::vector<PictureCopy> wanted;
    for (const QString& name : media) {
        model.pictures().pixelSize(name, false);
        if (const auto read = model.pictures().measuring(name); read && !waitFor([&] { return read->isFinished(); }))
            return 1;
        const auto size = model.pictures().pixelSize(name, false);
        wanted.push_back(PictureCopy{name, std::nullopt, 384, size ? std::max(size->width(), size->height()) : 1800});
    }
    std::vector<Tasks::Task> jobs;
    const auto copyStart = Clock::now();
    for (const PictureCopy& copy : wanted) jobs.push_back(model.pictures().makeCopy(copy));
    if (!waitFor([&] { return std::all_of(jobs.begin(), jobs.end(), [](const Tasks::Task& t) { return t.isFinished(); }); }))
        return 1;
    const double copyTime = secondsSince(copyStart);
    const double copyRatio = copyTime / bareTime;
    std::printf("%d copies at step 384: through the model %.2f s, bare scaled reads %.2f s (%d threads each); ratio "
                "%.2f (goal <= 1.2): %s\n",
                copiesWanted, copyTime, bareTime, threads, copyRatio, copyRatio <= 1.2 ? "met" : "NOT met");
    return logoBench(dir);
}
