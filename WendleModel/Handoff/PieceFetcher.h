#pragma once
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"
#include "WendleSync/StopFlag.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <deque>
#include <optional>

namespace wendle {

// The sealed pieces of a project's files, fetched from the share service in
// queue order with up to Handoff::lanes fetches under way, and handed out in
// the order they were started. Each fetch opens its piece with the lock; a
// piece that does not open comes out as none. A piece handed back once
// written lends its memory to the next fetch, so that the pieces of a large
// file pass through the same few blocks of memory instead of taking (and
// clearing) new ones from the system for each. Used by one thread at a time;
// it gives up what is still going when it goes, or once `stop` is stopped.
class PieceFetcher {
public:
    PieceFetcher(std::deque<QString> queue, ShareServer server, HandoffLock lock, QThreadPool& pool,
                 const StopFlag* stop = nullptr);
    ~PieceFetcher();
    PieceFetcher(const PieceFetcher&) = delete;
    PieceFetcher& operator=(const PieceFetcher&) = delete;

    // Starts fetches from the front of the queue until lanes are going or the
    // queue is empty.
    void fill();
    // The first started piece once it has arrived, the next ones started
    // meanwhile, as its box opened in its own bytes (the plain bytes:
    // HandoffOpening::plainIn); throws the fetch's failure, or HandoffProblem
    // damaged when nothing is left to fetch.
    std::optional<QByteArray> next();
    // A piece from `next` that is done with: its memory goes to a later
    // fetch. One is kept at a time, so that no more pieces are in memory
    // than the lanes' and the one being written.
    void giveBack(QByteArray box);
    // Every fetch still going is given up (one under way ends at once) and
    // the queue emptied.
    void cancelAll();
    std::size_t going() const { return going_.size(); }

private:
    std::deque<QString> queue_;
    std::deque<QFuture<std::optional<QByteArray>>> going_;
    ShareServer server_;
    HandoffLock lock_;
    QThreadPool& pool_;
    QByteArray spare_;  // a piece handed back, for the next fetch to arrive in
    ShareServer::StopBit stop_ = std::make_shared<std::atomic<bool>>(false);  // its fetches' stop
    // Ends its fetches' waits between tries (after busy and 5xx answers) with them.
    std::shared_ptr<StopFlag> pauses_ = std::make_shared<StopFlag>();
};

}  // namespace wendle
