#pragma once
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

// One piece of long work (a scan, fingerprinting, a check and its settling,
// the folder scan, a backup plan, a copy) and what its caller gives it: a way
// to stop it, where its progress goes, and the settings its reads follow on
// every thread it uses.
//
// A context is a handle: copies share one stop flag, one progress and one set
// of settings, so a caller keeps one copy to stop the work and watch it while
// the work holds another. Every member may be called from any thread.
//
// Stopping: requestStop() asks; the work looks at stopRequested() between
// files (or folders) and ends at the next one. Work that has no whole result
// to give then throws Stopped; what it already stored (fingerprints, say)
// stays. Each operation says which it does.
//
// Progress is counted in units of work (files, folders or items, as the
// operation says) and bytes, each done of a total (0: not known yet), with the
// name of what is being worked on. Reports reach the receiver one at a time,
// in the order they were made, while the context's lock is held: the receiver
// should be quick and must not call back into the context, save requestStop().
// setTotal starts a new stretch of work: done counts go back to 0.
//
// Status: a sentence about the stage the work is in (a scan's "Indexing …"),
// for work that tells its user so; it reaches its own receiver, like progress.
//
// Pausing: work that can wait (fingerprinting a drive while card work runs)
// asks pauseRequested() before each file and waits while it says so; the
// caller gives the check with pauseWhen. Each operation says whether it waits.
//
// Settings: the read log (ReadOnlyFile::ReadLog) and the volume names that
// count as unplugged (Mounts::usable). They hold per thread; a context starts
// with those of the thread that made it, and the work binds them on each of
// its own threads with a Binding, so a caller never re-binds them by hand.
// A Binding binds the work's stop too: a request to a helper process made on
// that thread (the media reader) ends, and ends its helper, as soon as the
// work is asked to stop, rather than running on to the helper's time limit.
class WorkContext {
    struct State;

public:
    struct Progress {
        int64_t done = 0;
        int64_t total = 0;
        int64_t bytesDone = 0;
        int64_t bytesTotal = 0;
        QString current;  // empty between items
        bool operator==(const Progress&) const = default;
    };

    // The work ended early at a stop request.
    class Stopped : public std::exception {
    public:
        const char* what() const noexcept override;
    };

    // A fresh context with the calling thread's settings, not stopped, no
    // progress receiver.
    WorkContext();

    // ---- stopping
    void requestStop() const;
    // True once a stop was requested, or when the extra check says so.
    bool stopRequested() const;
    // Throws Stopped when stopRequested().
    void throwIfStopped() const;
    // An extra condition to stop on, asked by every stopRequested() (for
    // callers that already have a stop check of their own).
    void stopWhen(std::function<bool()> check) const;

    // ---- progress
    void onProgress(std::function<void(const Progress&)> receiver) const;
    // Starts a stretch of `total` units and `bytesTotal` bytes; reports.
    void setTotal(int64_t total, int64_t bytesTotal = 0) const;
    // Names what is being worked on now; reports.
    void setCurrent(const QString& name) const;
    // Counts `units` and `bytes` more as done; reports.
    void advance(int64_t units, int64_t bytes = 0) const;
    // Counts more as done and names what is being worked on now, in one report.
    void advance(int64_t units, int64_t bytes, const QString& name) const;
    Progress progress() const;

    // ---- status
    void onStatus(std::function<void(const QString&)> receiver) const;
    // Tells the status receiver the sentence, each time it is called.
    void setStatus(const QString& text) const;

    // ---- pausing
    // The check asked by every pauseRequested(); none: never paused.
    void pauseWhen(std::function<bool()> check) const;
    bool pauseRequested() const;

    // ---- settings for every thread of the work
    std::shared_ptr<ReadOnlyFile::ReadLog> readLog() const;
    void setReadLog(std::shared_ptr<ReadOnlyFile::ReadLog> log) const;
    QSet<QString> unplugged() const;
    void setUnplugged(QSet<QString> names) const;

    // Binds the context's settings on the calling thread for its lifetime,
    // then puts back those bound before.
    class Binding {
    public:
        explicit Binding(const WorkContext& work);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        ReadOnlyFile::ReadLogBinding log_;
        QSet<QString> previousUnplugged_;
        std::shared_ptr<State> previousWork_;
    };

    // The volume names bound as unplugged on the calling thread.
    static QSet<QString> threadUnplugged();
    // Whether the work bound on the calling thread was asked to stop (false
    // when none is bound).
    static bool threadStopRequested();
    // Binds only the unplugged names on the calling thread (Mounts::UnpluggedBinding).
    class UnpluggedBinding {
    public:
        explicit UnpluggedBinding(QSet<QString> names);
        ~UnpluggedBinding();
        UnpluggedBinding(const UnpluggedBinding&) = delete;
        UnpluggedBinding& operator=(const UnpluggedBinding&) = delete;

    private:
        QSet<QString> previous_;
    };

private:
    std::shared_ptr<State> state_;
    // The work bound on this thread (Binding), whose stop its helper requests watch.
    static thread_local std::shared_ptr<State> boundWork_;
};
