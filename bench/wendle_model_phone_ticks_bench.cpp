// The crew phones' ticks taken into the shot list through the planning model:
// 5,000 ticks from the phones (five for each shot of a board of 1,000 shots in
// 40 scenes), fetched on the share pool from an in-process service and merged
// on the GUI thread, against reading the same ticks' JSON alone, in one run.
// Goals: the whole take at most 3 times the reading, and the GUI thread never
// held for 50 ms or more by it. Release build; prints the times and whether
// the goals hold.
#include "BestTime.h"
#include "StallProbe.h"

#include "WendleCore/Share/ShareState.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/WendleModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace wendle;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/veskar wendle");
    QDir().mkdir(root);
    auto store = std::make_shared<Storage>(root, dir.path());

    Board board(QUuid::createUuid(), QStringLiteral("Harbour"), QStringLiteral("Client"), LayoutKind::production, Date::now());
    board.scenes.clear();
    std::vector<QUuid> shots;
    for (int s = 0; s < 40; ++s) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = QStringLiteral("Scene %1").arg(s + 1);
        for (int k = 0; k < 25; ++k) {
            Shot shot;
            shot.id = QUuid::createUuid();
            shot.number = QString::number(s * 25 + k + 1);
            shot.summary = QStringLiteral("The boat leaves the pier, take %1").arg(k);
            shots.push_back(shot.id);
            scene.shots.push_back(shot);
        }
        board.scenes.push_back(scene);
    }
    board.phone = PhoneLink(ShareToken::make(), Date::now());
    board.phone->sent = Date::now();
    store->saveBoards({board});

    // The service's answer: five ticks a shot, in the order the phones made them.
    QRandomGenerator random(126);
    nlohmann::json list = nlohmann::json::array();
    const std::int64_t start = 1773480000000;
    for (int i = 0; i < 5000; ++i) {
        const QUuid& shot = shots[random.bounded(static_cast<int>(shots.size()))];
        list.push_back({{"shot", shot.toString(QUuid::WithoutBraces).toUpper().toStdString()},
                        {"done", random.bounded(2) == 1},
                        {"at", start + i},
                        {"made", start + random.bounded(5000)}});
    }
    const QByteArray reply = QByteArray::fromStdString(nlohmann::json{{"ticks", list}}.dump());
    const ShareServer server(QUrl(QStringLiteral("https://share.example.com")), true, [reply](const ShareServer::Request& r) {
        ShareServer::Reply out;
        out.status = 200;
        out.bytes = r.url.path().endsWith(QStringLiteral("/ticks")) ? reply : QByteArray("{}");
        return out;
    });
    WendleModel::Setup setup;
    setup.shareServer = [server] { return server; };
    WendleModel model(store, std::move(setup));

    const int runs = 7;
    std::size_t read = 0;
    const double reading = best(runs, [&] { read = server.phoneTicks(board.id).size(); });
    StallProbe probe;
    double stall = 0;
    double taking = 1e300;
    int changed = 0;
    for (int run = 0; run < runs; ++run) {
        // Every run takes the same ticks afresh; the reset is not timed.
        model.updateQuietly(board.id, [](Board& b) {
            b.phone->applied.reset();
            for (ShotScene& scene : b.scenes)
                for (Shot& shot : scene.shots) shot.done = false;
        });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        probe.start();
        const auto t0 = std::chrono::steady_clock::now();
        const QFuture<int> taken = model.phoneTicks().takePhoneTicks(board.id);
        QDeadlineTimer deadline(60000);
        while (!taken.isFinished() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        taking = std::min(taking, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // The merge landed: let the probe see the gap it made.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        stall = std::max(stall, probe.stop());
        changed = taken.isFinished() && taken.resultCount() ? taken.result() : -1;
    }
    // For scale: one quiet change of the same board through the model, landing included.
    bool flip = false;
    const double quiet = best(runs, [&] {
        flip = !flip;
        model.updateQuietly(board.id, [&](Board& b) { b.scenes[0].shots[0].done = flip; });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    });
    // For scale: the longest stall of the same loop doing nothing for as long.
    probe.start();
    QDeadlineTimer idle(static_cast<qint64>(taking * 1000) + 1);
    while (!idle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double idleStall = probe.stop();
    std::printf("longest stall of the idle loop:    %8.2f ms\n", idleStall * 1000);
    std::printf("one quiet change of the board:     %8.2f ms\n", quiet * 1000);
    std::printf("reading %zu ticks' JSON alone:     %8.2f ms\n", read, reading * 1000);
    std::printf("taking them into 1,000 shots:      %8.2f ms (%d shots changed)\n", taking * 1000, changed);
    std::printf("ratio %.2f (goal <= 3): %s\n", taking / reading, taking <= 3 * reading ? "met" : "MISSED");
    std::printf("longest GUI-thread stall %.2f ms (goal < 50): %s\n", stall * 1000, stall < 0.05 ? "met" : "MISSED");
    return 0;
}
