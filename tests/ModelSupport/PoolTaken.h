#pragma once
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>
#include <memory>

// Takes every thread of the pool until it goes: work queued there waits.
class PoolTaken {
public:
    explicit PoolTaken(QThreadPool& pool) : threads_(pool.maxThreadCount()) {
        for (int i = 0; i < threads_; ++i) (void)QtConcurrent::run(&pool, [gate = gate_] { gate->acquire(); });
    }
    ~PoolTaken() { gate_->release(threads_); }
    PoolTaken(const PoolTaken&) = delete;
    PoolTaken& operator=(const PoolTaken&) = delete;

private:
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
    int threads_;
};
