// A board's shot list for the crew's phones, through the planning model and
// the tests' loopback HTTPS stand-in of the share service: a board of 500
// shots in 20 scenes (60 distinct frames), in one run:
// - the page's version remembered against rebuilt (goal: remembered at most
//   1/100 of rebuilt: the version is asked at every change of the boards);
// - a later send with nothing changed against the first (goal: at most 0.1:
//   one question to the service, no upload, the web copies from the cache).
// Release build; prints the times and whether the goals hold.
#include "ShareBenchSteps.h"
#include "ShareStandIn.h"

#include "WendleCore/Store/Storage.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/WendleModel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace wendle;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!QFile::exists(shareStandIn::tlsDir() + QStringLiteral("/ca.pem")))
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(VESKAR_SOURCE_DIR "/tests/fixtures/share-tls-setup.sh"), shareStandIn::tlsDir()});
    shareStandIn::StandIn standIn;
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/veskar wendle");
    QDir().mkdir(root);
    auto store = std::make_shared<Storage>(root, dir.path());

    std::printf("making a board of 500 shots in 20 scenes with 60 frames...\n");
    std::vector<MediaItem> frames;
    for (int i = 0; i < 60; ++i)
        frames.emplace_back(QUuid::createUuid(), store->saveMedia(ShareBenchSteps::photo(i, 1600, 1200), QStringLiteral("jpg")),
                            4.0 / 3, std::nullopt, false);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    board.scenes.clear();
    for (int s = 0; s < 20; ++s) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = QStringLiteral("Scene %1").arg(s + 1);
        scene.location = QStringLiteral("Pier %1").arg(s % 4);
        scene.day = QStringLiteral("Day %1").arg(s / 5 + 1);
        for (int k = 0; k < 25; ++k) {
            Shot shot;
            shot.id = QUuid::createUuid();
            shot.number = QString::number(s * 25 + k + 1);
            shot.summary = QStringLiteral("The boat leaves the pier as the gulls rise, take %1").arg(k);
            shot.lens = QStringLiteral("35mm");
            shot.talent = QStringLiteral("Ana (jacket M), Jon");
            if (k % 2 == 0) shot.frame = frames[std::size_t((s * 13 + k) % 60)];
            scene.shots.push_back(std::move(shot));
        }
        board.scenes.push_back(std::move(scene));
    }
    store->saveBoards({board});

    WendleModel::Setup setup;
    setup.shareServer = [&standIn] {
        ShareServer::Network network;
        network.authorities = shareStandIn::authority();
        network.mayReach = [](const QUrl&) { return true; };
        return ShareServer(standIn.base(), true, network);
    };
    WendleModel model(store, std::move(setup));
    BoardPhones& phones = model.phones();
    using Clock = std::chrono::steady_clock;

    // The version: the same board value asked again, against two values
    // taking turns (each asks for a build).
    const Board one = *model.board(board.id);
    Board other = one;
    other.scenes[7].shots[3].summary = QStringLiteral("changed");
    const int rebuilds = 20;
    const auto r0 = Clock::now();
    for (int i = 0; i < rebuilds; ++i) phones.phoneVersion(i % 2 ? other : one, {});
    const double rebuilt = std::chrono::duration<double>(Clock::now() - r0).count() / rebuilds;
    const int asks = 2000;
    phones.phoneVersion(one, {});
    const auto m0 = Clock::now();
    for (int i = 0; i < asks; ++i) phones.phoneVersion(one, {});
    const double remembered = std::chrono::duration<double>(Clock::now() - m0).count() / asks;
    const double versionRatio = remembered / rebuilt;
    std::printf("phone version of 500 shots: rebuilt %.3f ms, remembered %.4f ms, ratio %.4f (goal <= 0.01: %s)\n",
                rebuilt * 1e3, remembered * 1e3, versionRatio, versionRatio <= 0.01 ? "met" : "MISSED");

    phones.phoneLinkOn(board.id);
    const auto t0 = Clock::now();
    if (!ShareBenchSteps::ended(phones.sendToPhone(board.id, {}))) return 1;
    const double first = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto t1 = Clock::now();
    if (!ShareBenchSteps::ended(phones.sendToPhone(board.id, {}))) return 1;
    const double later = std::chrono::duration<double>(Clock::now() - t1).count();
    const double sendRatio = later / first;
    std::printf("phone send of 500 shots: first %.2f s, later %.3f s, ratio %.3f (goal <= 0.1: %s)\n", first, later,
                sendRatio, sendRatio <= 0.1 ? "met" : "MISSED");
    return 0;
}
