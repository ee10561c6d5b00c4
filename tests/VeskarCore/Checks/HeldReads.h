#pragma once
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QFile>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// A seam for stopping a check while it reads a file: the work's stop check,
// asked by a read between its chunks (a reader open under one of the
// mounts), holds that read until the test has asked for the stop, then tells
// of it. The test waits for the reads it expects to be held, stops, and learns
// how many bytes the process read after the stop.
class HeldReads {
public:
    HeldReads(const WorkContext& work, QStringList mounts) : work_(work), mounts_(std::move(mounts)) {
        work_.stopWhen([this] { return hold(); });
    }
    // Holds only the reads of threads other than the one that calls this;
    // that thread's reads go on unheld (and, after the stop, stop).
    void holdOnlyOtherThreads() {
        std::lock_guard l(lock_);
        unheld_ = std::this_thread::get_id();
    }

    // Waits until `readers` reads are held or the work has ended; a read that
    // never asks fails the test after a long limit instead of hanging it.
    bool waitUntilHeld(int readers) {
        std::unique_lock l(lock_);
        told_.wait_for(l, std::chrono::seconds(60), [&] { return held_ >= readers || ended_; });
        return held_ >= readers;
    }
    // Asks for the stop and lets the held reads go on.
    void stop() {
        std::lock_guard l(lock_);
        readAtStop_ = bytesReadByProcess();
        work_.requestStop();
        released_ = true;
        told_.notify_all();
    }
    // The worker's last act.
    void ended() {
        std::lock_guard l(lock_);
        readAtEnd_ = bytesReadByProcess();
        ended_ = true;
        told_.notify_all();
    }
    void waitUntilEnded() {
        std::unique_lock l(lock_);
        told_.wait(l, [&] { return ended_; });
    }
    int64_t readAfterStop() const { return readAtEnd_ - readAtStop_; }

    // The bytes this process has read through system calls so far.
    static int64_t bytesReadByProcess() {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
        return -1;
    }

private:
    bool hold() {
        bool reading = false;
        for (const QString& m : mounts_) reading = reading || ReadOnlyFile::openFiles(m) > 0;
        if (!reading) return false;
        std::unique_lock l(lock_);
        if (released_) return true;
        if (unheld_ && *unheld_ == std::this_thread::get_id()) return false;
        ++held_;
        told_.notify_all();
        told_.wait(l, [&] { return released_; });
        return true;  // the stop asked meanwhile
    }

    WorkContext work_;
    QStringList mounts_;
    std::mutex lock_;
    std::condition_variable told_;
    int held_ = 0;
    std::optional<std::thread::id> unheld_;
    bool released_ = false, ended_ = false;
    int64_t readAtStop_ = 0, readAtEnd_ = 0;
};
