#pragma once
#include "WendleCore/Store/Storage.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The pictures of pasted cards while they are written: the cards land at once
// under the pictures' new names, and the bytes are written side by side on
// the picture pool meanwhile. Until a picture's file is there, its bytes are
// kept here, and a read of it waits for its write. Model thread only; the
// writes hold nothing of this object, so they finish even when it is gone.
class PastedPictures {
public:
    struct Picture {
        QString name;
        QByteArray bytes;
    };
    // Called on the model thread once a batch is written, with the names
    // that could not be written.
    using Landed = std::function<void(const std::set<QString>& failed)>;

    PastedPictures() = default;
    // Waits for the writes still going (without landing them): a file a
    // saved board names is never left unwritten. Not for those a quit gave
    // up on: the disk that holds them back would hold the program's end.
    ~PastedPictures();
    PastedPictures(const PastedPictures&) = delete;
    PastedPictures& operator=(const PastedPictures&) = delete;

    // Starts writing the pictures; `landed` runs later on `owner`'s thread,
    // unless `owner` is gone by then.
    void store(const std::shared_ptr<Storage>& storage, std::vector<Picture> pictures, QObject* owner, Landed landed);
    // The bytes of a picture still being written.
    std::optional<QByteArray> bytes(const QString& name) const;
    // The write a picture waits for; none when it is not being written.
    std::optional<QFuture<void>> writing(const QString& name) const;
    // Waits for every write, until `until` at most, and lands each batch
    // written at once (for quitting). Whether none is left: a batch whose
    // writes have not ended (held by a disk that stopped answering) stays
    // overdue, to land as usual should they end while this is still there.
    bool finishAll(QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    bool busy() const { return !batches_.empty(); }
    // A quit gave up waiting for pictures still being written.
    bool overdue() const;
    // Told on the model thread once the last overdue batch has landed.
    void setOverdueLanded(std::function<void()> heard) { overdueLanded_ = std::move(heard); }
    // Called by finishAll on the model thread as it begins to wait for writes
    // still going: a test's seam to hold the writes until quitting waits.
    void setFinishWait(std::function<void()> waiting) { finishWait_ = std::move(waiting); }

private:
    struct Batch {
        QFuture<bool> written;  // one result per name: whether it was written
        std::vector<QString> names;
        Landed landed;
        bool overdue = false;
    };
    void land(const std::shared_ptr<Batch>& batch);

    std::vector<std::shared_ptr<Batch>> batches_;
    std::map<QString, std::pair<QByteArray, std::shared_ptr<Batch>>> pending_;
    std::function<void()> finishWait_;
    std::function<void()> overdueLanded_;
};

}  // namespace wendle
