#pragma once
#include "Common/Tasks.h"
#include "WendleModel/Landing.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace wendle {

// The board changes of photos being taken in, kept until they land: a photo
// stored on the picture pool lands on its board once the work has ended, or,
// when quitting comes first, at once, so its board entry is saved and its
// file is not swept as unused. Model thread only.
class PhotoLandings {
public:
    PhotoLandings() = default;
    PhotoLandings(const PhotoLandings&) = delete;
    PhotoLandings& operator=(const PhotoLandings&) = delete;

    // As landing(): `apply` runs on `owner`'s thread once `work` has finished,
    // unless finishAll has run it first; never twice.
    template <class T>
    Tasks::Task land(QObject* owner, const QFuture<T>& work, std::function<void(const QFuture<T>&)> apply) {
        auto entry = std::make_shared<Entry>();
        entry->wait = [work] { QFuture<T>(work).waitForFinished(); };
        entry->land = [work, apply = std::move(apply)] { apply(work); };
        entries_.push_back(entry);
        return landing<T>(owner, work, [this, entry](const QFuture<T>&) { run(entry); });
    }
    // Waits for every photo still being taken in, then lands each at once (for quitting).
    void finishAll();
    bool busy() const { return !entries_.empty(); }

private:
    struct Entry {
        std::function<void()> wait;
        std::function<void()> land;
    };
    void run(const std::shared_ptr<Entry>& entry);

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace wendle
