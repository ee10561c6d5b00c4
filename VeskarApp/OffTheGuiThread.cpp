/*
 * Runs the work on a named thread while a local event loop turns in the caller.
 */
#include "VeskarApp/OffTheGuiThread.h"

#include <QEventLoop>
#include <QThread>
#include <memory>

void runOffTheGuiThread(const QString& name, const std::function<void()>& work) {
    const std::unique_ptr<QThread> worker(QThread::create(work));
    worker->setObjectName(name);
    QEventLoop waiting;
    // Queued, so a finish that comes before exec() still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    waiting.exec();
    worker->wait();
}
