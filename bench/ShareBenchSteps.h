#pragma once
#include "Common/Tasks.h"
#include "WendleSync/ShareServer.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

// What the share send benchmarks share: photos that do not compress away,
// and a send awaited on the event loop.
namespace ShareBenchSteps {

// A JPEG of random 8-pixel blocks, the same for the same `n`.
inline QByteArray photo(int n, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(n + 1));
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            for (int dy = 0; dy < 8; ++dy)
                std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y + dy)) + x, 8, random.generate() | 0xFF000000u);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return out;
}

// Runs the event loop until the task has ended (30 minutes at most), sleeping
// between events: a loop that only polled would take a core from the very
// work it waits for. Whether it ended.
inline bool runUntilEnded(const Tasks::Task& task) {
    QDeadlineTimer deadline(std::chrono::minutes(30));
    QTimer wake;
    wake.start(20);
    while (!task.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return task.isFinished();
}

// Runs the event loop until the send has ended (30 minutes at most); false,
// with its failure printed, when it failed.
inline bool ended(const Tasks::Task& task) {
    runUntilEnded(task);
    try {
        QFuture<void>(task).waitForFinished();
        return true;
    } catch (const wendle::ShareServer::Problem& problem) {
        std::printf("the send failed: %s\n", qPrintable(problem.message()));
    } catch (const std::exception& e) {
        std::printf("the send failed: %s\n", e.what());
    }
    return false;
}

}  // namespace ShareBenchSteps
