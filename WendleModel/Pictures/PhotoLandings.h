#pragma once
#include "Common/Tasks.h"
#include "WendleModel/Landing.h"

#include <QDeadlineTimer>
#include <QFuture>
#include <QObject>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace wendle {

// The board changes of photos being taken in, kept until they land: a photo
// stored on the picture pool lands on its board once the work has ended, or,
// when quitting comes first, at once, so its board entry is saved and its
// file is not swept as unused. An answer that replaces what one thing shows
// (a shot's frame, a card's photo, a picture's file) names that thing: the
// thing asked for again, or changed another way, before it lands, it lands
// nowhere, so an older answer never overwrites a newer one. Model thread only.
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
        entry->wait = [work](QDeadlineTimer until) { return Tasks::finishedBy(work, until); };
        entry->land = [work, apply = std::move(apply)] { apply(work); };
        entries_.push_back(entry);
        return landing<T>(owner, work, [this, entry](const QFuture<T>&) { run(entry); });
    }
    // As land(), for an answer that replaces what `what` shows: it is applied
    // only while it answers the latest ask for `what`; otherwise (asked for
    // again, or superseded) `dropped` runs instead, to let go of what the
    // answer stored.
    template <class T>
    Tasks::Task landLatest(QObject* owner, const QFuture<T>& work, const QUuid& what,
                           std::function<void(const QFuture<T>&)> apply, std::function<void(const QFuture<T>&)> dropped) {
        const quint64 ask = ++lastAsk_;
        latest_[what] = ask;
        return land<T>(owner, work, [this, what, ask, apply = std::move(apply), dropped = std::move(dropped)](const QFuture<T>& f) {
            if (!answersLatest(what, ask)) return dropped(f);
            latest_.erase(what);
            apply(f);
        });
    }
    // `what` changed another way (its frame removed, say): the answers still
    // coming for it land nowhere.
    void supersede(const QUuid& what) { latest_.erase(what); }
    // Waits for every photo still being taken in, until `until` at most, and
    // lands each that was at once (for quitting). Whether none is left: one
    // whose work has not ended (held by a disk that stopped answering) stays,
    // to land as usual should its work end while the model is still there.
    bool finishAll(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    bool busy() const { return !entries_.empty(); }

private:
    struct Entry {
        std::function<bool(QDeadlineTimer until)> wait;
        std::function<void()> land;
    };
    void run(const std::shared_ptr<Entry>& entry);

    bool answersLatest(const QUuid& what, quint64 ask) const;

    std::vector<std::shared_ptr<Entry>> entries_;
    // The latest ask of each thing with an answer still coming.
    std::map<QUuid, quint64> latest_;
    quint64 lastAsk_ = 0;
};

}  // namespace wendle
