#pragma once
#include "VeskarModel/Backups/BackupRunner.h"

// The backup runner's private fields, for tests.
struct BackupRunnerProbe {
    static auto& progress(BackupRunner& r) { return r.progress_; }
    static auto& needsFolders(BackupRunner& r) { return r.needsFolders_; }
    static auto& cardDone(BackupRunner& r) { return r.cardDone_; }
    static auto& running(BackupRunner& r) { return r.running_; }
    static BackupGate& gate(BackupRunner& r) { return *r.gate_; }
    static auto& jobs(BackupRunner& r) { return r.jobs_; }
    // The threads that plan, copy and catalogue its backups.
    static QThreadPool& threads(BackupRunner& r) { return r.threads_; }
    static void keepAwake(BackupRunner& r) { r.keepAwake(); }
    // Whether the runner still waits for its answer about keeping the computer awake.
    static bool askingToStayAwake(const BackupRunner& r) { return r.askingToStayAwake_; }
    // Tells the runner's observers that a field set through the probe changed.
    static void announce(BackupRunner& r, BackupRunner::Field f) { r.announce(f); }
    // A job of a fresh id, as a test queues it through `jobs`.
    static BackupRunner::Job job(const QString& working, const QString& backup, const QString& label) {
        BackupRunner::Job j;
        j.id = QUuid::createUuid();
        j.working = working;
        j.backup = backup;
        j.label = label;
        return j;
    }
};
