// A card copied to a working drive through the app model (plan, turn, the
// copy on its own thread, progress landing on the model's thread), against
// VerifiedCopy::run alone with the same plan on the same card, in the same
// run. Goal: at most 1.05 times. Prints both times, the ratio and the progress
// updates the model applied per second. Release build; needs root (it makes
// and mounts two small ext4 images, in a private folder, and takes them down).
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/AppModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kClips = 4;
constexpr qint64 kClipBytes = 128LL * 1024 * 1024;

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(args.join(u' ')),
                     p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// An ext4 image of that size mounted at `point`, labelled with the point's last name.
struct Volume {
    QString image, point;
    bool mounted = false;
    Volume(const QString& work, const QString& point, int mib) : image(work + "/" + QFileInfo(point).fileName() + ".img"), point(point) {
        QDir().mkpath(point);
        mounted = run("truncate", {"-s", QString::number(mib) + "M", image}) &&
                  run("mkfs.ext4", {"-q", "-F", "-L", QFileInfo(point).fileName(), image}) &&
                  run("mount", {"-o", "loop", image, point});
    }
    ~Volume() {
        if (mounted) run("umount", {point});
    }
};

bool waitFor(const std::function<bool()>& done, int ms = 600000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

bool idle(AppModel& m) {
    const QFuture<void> f = m.idle();
    return waitFor([&] { return f.isFinished(); });
}

DriveRecord catalogue(Catalog& catalog, const QString& mount, DriveRole role) {
    DriveScanner scanner(catalog);
    DriveScanner::Options options;
    options.role = role;
    const DriveScanner::Report report = scanner.scan(mount, options);
    catalog.setRole(report.drive.uuid, role);
    return *catalog.drive(report.drive.uuid);
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString roots = dir.filePath("volumes");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("VESKAR_VOLUME_ROOTS", roots.toUtf8());
    qputenv("VeskarTestMode", "true");
    qputenv("VeskarDriveScope", "fake");
    QDir().mkpath(dir.filePath("data"));
    QCoreApplication app(argc, argv);

    const int cardMiB = static_cast<int>(kClips * kClipBytes / (1024 * 1024)) + 64;
    Volume card(dir.path(), roots + "/FAKE-CARD", cardMiB);
    Volume work(dir.path(), roots + "/FAKE-WORK", 2 * cardMiB + 256);
    if (!card.mounted || !work.mounted) {
        std::fprintf(stderr, "the volumes could not be made (root is needed)\n");
        return 1;
    }
    std::printf("writing a card of %d clips of %lld MiB...\n", kClips, kClipBytes >> 20);
    for (int i = 1; i <= kClips; ++i) {
        const QString path = card.point + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        QRandomGenerator gen(i);
        for (qint64 done = 0; done < kClipBytes; done += block.size()) {
            gen.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
    }
    ::sync();

    const QString catalogPath = dir.filePath("catalog.sqlite");
    QString cardId, workId, dest;
    {
        Catalog c(catalogPath);
        cardId = catalogue(c, card.point, DriveRole::card).uuid;
        c.setSetting(AppModel::cardAnswerKey(cardId), "1");
        workId = catalogue(c, work.point, DriveRole::working).uuid;
        const FolderTemplate layout = FolderTemplate::presets().front().template_;
        layout.save(workId, c);
        dest = "Clients/Acme/" +
               layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0))), "Launch") +
               "/Video";
        QDir().mkpath(work.point + u'/' + dest);
        catalogue(c, work.point, DriveRole::working);
    }

    AppModel::Setup setup;
    setup.catalogPath = catalogPath;
    auto model = std::make_unique<AppModel>(std::move(setup));
    AppModel& m = *model;
    if (!idle(m) || !m.check1().contains(cardId)) {
        std::fprintf(stderr, "the model did not check the card\n");
        return 1;
    }
    for (const Check1Result::Group& g : m.check1().at(cardId).groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, cardId, workId, g), dest);
    m.recheckCard(cardId);
    if (!idle(m) || !m.copyPlans().contains(cardId)) {
        std::fprintf(stderr, "the model made no copy plan\n");
        return 1;
    }
    const VerifiedCopy::Plan plan = m.copyPlans().at(cardId);

    // The engine alone, with the model's plan; then its copies are taken away again.
    auto t0 = std::chrono::steady_clock::now();
    const VerifiedCopy::Report alone =
        VerifiedCopy::run(plan, true, false, m.catalog(), [](const VerifiedCopy::Progress&) { return true; });
    const double engine = seconds(t0);
    if (!alone.complete()) {
        std::fprintf(stderr, "the engine's copy did not go through\n");
        return 1;
    }
    QDir(work.point + u'/' + dest).removeRecursively();
    QDir().mkpath(work.point + u'/' + dest);
    ::sync();

    // Through the model: from the user's copy until the engine's report has landed.
    int updates = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::copying) ++updates;
    });
    t0 = std::chrono::steady_clock::now();
    m.copy(cardId, false);
    if (!waitFor([&] { return m.copying().empty(); })) return 1;
    const double through = seconds(t0);
    if (m.copyResult()) {
        std::fprintf(stderr, "the model's copy did not go through\n");
        return 1;
    }
    idle(m);
    model.reset();

    const double ratio = through / engine;
    std::printf("card copy, %d x %lld MiB: through the model %.2f s, VerifiedCopy::run alone %.2f s, ratio %.3f "
                "(goal <= 1.05)%s; %d progress updates applied, %.1f per second\n",
                kClips, kClipBytes >> 20, through, engine, ratio, ratio <= 1.05 ? "" : "  ABOVE GOAL", updates,
                updates / through);
    return 0;
}
