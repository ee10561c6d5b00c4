#pragma once
#include <QThreadPool>

// The global thread pool of one thread a one-core machine has, for as long
// as it lives: Qt's painter fills on that pool too.
struct OneCorePool {
    const int was = QThreadPool::globalInstance()->maxThreadCount();
    OneCorePool() { QThreadPool::globalInstance()->setMaxThreadCount(1); }
    ~OneCorePool() { QThreadPool::globalInstance()->setMaxThreadCount(was); }
    OneCorePool(const OneCorePool&) = delete;
    OneCorePool& operator=(const OneCorePool&) = delete;
};
