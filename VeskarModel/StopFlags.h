#pragma once
#include "Common/Date.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>

// Stop requests between the model's thread and worker threads. The model's
// thread puts a key in to ask the job with that key to stop; the job looks its
// key up from whatever thread it runs on. Keys in use: a drive id (a card's
// work in the job chain, or every drive of a volume about to be ejected),
// "folder-setup." followed by a scan's number, and twinKey(drive) while
// another plugged-in volume carries the drive's id (the card and sort copies
// writing to it and the backups to it or from it look at it; it goes when the
// id is the drive's alone again). A card's copy is
// stopped through its own work context instead, and puts no key in: the
// card's key would skip the card's read waiting in the chain.
//
// Clearing: the owner of a job takes its key out when it accepts the work (when
// the job is asked for and queued), never when the job's turn comes. A stop
// asked while the job waits for its turn must still stop it; a key left over
// from an earlier run is gone before the new run is accepted (accept), except
// while an eject holds it. AppModel's addToChain(work, key) follows this rule
// for chain jobs.
//
// The lock is a leaf: it is held for one set operation and nothing is called
// while it is held.
class StopFlags {
public:
    StopFlags() = default;
    StopFlags(const StopFlags&) = delete;
    StopFlags& operator=(const StopFlags&) = delete;

    void stop(const QString& key);
    bool shouldStop(const QString& key) const;
    // How many times the key was put in so far: a job that noted the count as
    // it began and finds it moved was asked to stop meanwhile, even when the
    // key was put in and taken out again between two of its looks.
    int64_t stops(const QString& key) const;
    void clear(const QString& key);
    // A job for the key was accepted: the key is taken out, unless it is held.
    void accept(const QString& key);
    // While held (once for each hold not released yet), accepting a job leaves
    // the key in: an eject holds the keys of its volume's drives, so that work
    // asked for meanwhile cannot take back the stop the eject put in.
    void hold(const QString& key);
    void release(const QString& key);
    // Every key now, for tests and diagnostics.
    QSet<QString> keys() const;

    static QString folderSetupKey(int64_t scan);
    static QString twinKey(const QString& drive);

private:
    mutable std::mutex lock_;
    QSet<QString> cards_;
    QHash<QString, int64_t> stops_;
    QHash<QString, int> held_;
};

// Thins the progress reports of one run on the thread that reports them: the
// first report, the first of each new file and every report with all bytes
// done pass; within one file at most one report passes in 0.1 seconds,
// measured from the last report passed on (a clock set back since then
// lets the report pass and counts from it). Each run makes its own.
class ProgressThrottle {
public:
    using Clock = std::function<Date()>;
    static constexpr double interval = 0.1;

    // The clock is the wall clock unless one is given (tests).
    explicit ProgressThrottle(Clock clock = {});
    ProgressThrottle(const ProgressThrottle&) = delete;
    ProgressThrottle& operator=(const ProgressThrottle&) = delete;

    bool shouldReport(int64_t file, int64_t done, int64_t total);

private:
    Clock clock_;
    std::mutex lock_;
    Date last_{-63113904000.0};  // the distant past
    int64_t file_ = -1;
};
