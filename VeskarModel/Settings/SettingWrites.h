#pragma once
#include "Common/Tasks.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <functional>

class Catalog;

// The one queue of setting writes off the GUI thread: one thread, so writes
// run in the order they were asked for, and a read put on the same queue sees
// every write asked for before it. The model owns one (settingWrites()),
// opened on its catalog at start-up; its destructor waits for the writes
// asked for, so they are stored before the catalog closes.
class SettingWrites {
public:
    SettingWrites();
    ~SettingWrites();
    SettingWrites(const SettingWrites&) = delete;
    SettingWrites& operator=(const SettingWrites&) = delete;

    // The catalog the writes go to, from start-up on.
    void open(Catalog& catalog) { catalog_ = &catalog; }
    Catalog* catalog() const { return catalog_; }
    // The queue's one thread, for reads that must see the writes before them.
    QThreadPool& pool() { return pool_; }

    // Writes off the GUI thread after the writes asked for before. A write
    // that fails is logged once with its kind (one that tells the user catches
    // its own first); the task ends once it ran either way.
    Tasks::Task write(std::function<void(Catalog&)> write);
    // The drive notes the help page copies for a support email, put together
    // on the queue, so they hold every note asked to be written before.
    QFuture<QString> driveNotes();
    // Ends once every write asked for so far has run.
    void waitForDone() { pool_.waitForDone(); }
    // The same, for at most `ms` milliseconds: whether they all ran.
    bool waitForDone(int ms) { return pool_.waitForDone(ms); }

private:
    Catalog* catalog_ = nullptr;
    QThreadPool pool_;
};
