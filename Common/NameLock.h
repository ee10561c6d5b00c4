#pragma once
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

// Work on one name (a file being made) one caller at a time. Callers of one
// kind share one `NameLock::Names`; a lock waits while another holds the same
// name and tells afterwards whether it had to wait.
class NameLock {
public:
    struct Names {
        std::mutex mutex;
        std::condition_variable freed;
        std::set<QString> busy;
        // Called on a caller's thread as it begins to wait for another holding
        // the name, under `mutex` (so it takes no lock of these names): the
        // seam a test holds a step open with.
        std::function<void(const QString& name)> waiting;
    };

    NameLock(Names& names, QString name) : names_(names), name_(std::move(name)) {
        std::unique_lock lock(names_.mutex);
        waited_ = names_.busy.count(name_) > 0;
        if (waited_ && names_.waiting) names_.waiting(name_);
        names_.freed.wait(lock, [&] { return names_.busy.count(name_) == 0; });
        names_.busy.insert(name_);
    }
    ~NameLock() {
        {
            std::lock_guard lock(names_.mutex);
            names_.busy.erase(name_);
        }
        names_.freed.notify_all();
    }
    NameLock(const NameLock&) = delete;
    NameLock& operator=(const NameLock&) = delete;

    bool waited() const { return waited_; }

private:
    Names& names_;
    QString name_;
    bool waited_ = false;
};
