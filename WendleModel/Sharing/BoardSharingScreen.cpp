/*
 * Turns what the share views ask into background work and brings the results back to the sharing
 * object as its own state. Putting a board online switches its link on, hands over to shareNow and
 * keeps the failure text under the board's client key. Activity is read by a bounded set of calls
 * whose answers go into the board's link. A new service address is held in memory only after its
 * write succeeded, while the links' host is held before its write. Callbacks that may outlive the
 * sharing check a QPointer before they touch it.
 */
#include "WendleModel/Sharing/BoardSharing.h"

#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"
#include "WendleSync/WendleSync.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// What the share panel and the "Shared with clients" screen ask of the
// sharing: putting a board online with its failure kept for the panel, the
// page's freshness, the links' activity read back, and the share service's
// address in the settings, held in memory and written off the GUI thread.
namespace wendle {

namespace {

// A task that has already ended with the switchedOff problem, so a refusal reaches the caller the
// same way a failed send does.
Tasks::Task sharingRefused() {
    QPromise<void> refused;
    refused.start();
    refused.setException(std::make_exception_ptr(ShareServer::Problem(ShareServer::Problem::Kind::switchedOff)));
    refused.finish();
    return refused.future();
}

// One refresh of the links' activity: the boards still to ask and the calls running.
struct ActivityRound {
    Tasks::Promise promise = Tasks::startedPromise();
    std::vector<QUuid> boards;
    // Index of the first board not yet asked; the round is over once it has reached the end of
    // boards and running is 0.
    std::size_t next = 0;
    int running = 0;
    // One copy serves the whole round, so a change of address midway does not split it between two
    // services.
    ShareServer server;

    explicit ActivityRound(ShareServer s) : server(std::move(s)) {}
};

// The list as the service sent it, or past kKeptActivity entries only its
// newest, oldest first: a faulty or hostile service never fills the board.
template <class T, class At>
std::vector<T> newest(std::vector<T> list, At at) {
    // A list within the limit keeps the service's own order, unsorted. Two entries over it, the
    // list is sorted by time and the two oldest are erased.
    if (list.size() <= BoardSharing::kKeptActivity) return list;
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return at(a) < at(b); });
    list.erase(list.begin(), list.end() - std::ptrdiff_t(BoardSharing::kKeptActivity));
    return list;
}

}  // namespace

// Blocks until the task has ended, so putOnline calls it from its completion callback. A send that
// stopped because its link went off ends without an error and gives no text here.
std::optional<QString> BoardSharing::failureText(const Tasks::Task& task) {
    try {
        try {
            QFuture<void>(task).waitForFinished();
        } catch (...) {
            // Unwrapped and thrown again, so that the typed handlers below see the problem itself
            // and can use its message.
            std::rethrow_exception(ShareWork::caught());
        }
    } catch (const ShareServer::Problem& problem) {
        return problem.message();
    } catch (const ShareServer::DataProblem& problem) {
        return problem.message();
    } catch (const std::exception& e) {
        qCWarning(lcModel).noquote() << "Sharing: the board was not put online -" << e.what();
        return QStringLiteral("The board couldn't be put online. Try again in a minute.");
    }
    return std::nullopt;
}

Tasks::Task BoardSharing::putOnline(const QUuid& board, const CardHeights& heights) {
    // The refusal travels only in the returned task: no link is switched on and shareProblems_
    // stays as it was.
    if (!reach_.shareServer || !reach_.shareServer().online()) return sharingRefused();
    if (!host_.boardHandle(board)) return Tasks::done();
    const QString key = clientKey(board);
    // Must come before shareNow: sendBoard ends at once, sending nothing, when the board's share
    // is not on.
    shareLinkOn(board);
    starting_.insert(board);
    shareProblems_.erase(key);
    emit changed();
    const Tasks::Task sent = shareNow(board, heights, false);
    QPointer<BoardSharing> self(this);
    Tasks::afterDone(this, sent, [self, board, key, sent] {
        if (!self) return;
        self->starting_.erase(board);
        // Its own outcome, over what a push before it met.
        if (const std::optional<QString> failure = failureText(sent)) self->shareProblems_[key] = *failure;
        else self->shareProblems_.erase(key);
        emit self->changed();
    });
    return sent;
}

bool BoardSharing::shareNeedsUpdate(const QUuid& id, const CardHeights& heights) {
    const FeatureHost::BoardHandle board = host_.boardHandle(id);
    if (!board || !board->share || !board->share->isOn() || !board->share->published) return false;
    // The version covers the page and whether downloads are allowed. Allowing them turns the
    // hashed ending from "download:false" to "download:true", so an unchanged page still needs an
    // update.
    return shareVersion(id, heights) != board->share->sentVersion;
}

Tasks::Task BoardSharing::refreshShareActivity(const std::vector<QUuid>& boards) {
    const ShareServer server = reach_.shareServer ? reach_.shareServer() : ShareServer(QUrl(), false, ShareServer::Transport());
    if (!server.online()) return Tasks::done();
    auto round = std::make_shared<ActivityRound>(server);
    for (const QUuid& board : boards) {
        const FeatureHost::BoardHandle b = host_.boardHandle(board);
        // Having a link is enough; unlike shareNeedsUpdate, this does not ask whether sharing is
        // on.
        if (b && b->share && b->share->link) round->boards.push_back(board);
    }
    const Tasks::Task out = round->promise->future();
    QPointer<BoardSharing> self(this);
    auto startMore = std::make_shared<std::function<void()>>();
    *startMore = [self, round, weak = std::weak_ptr<std::function<void()>>(startMore)] {
        if (!self) return;
        // With a limit of 2 and three boards, two calls start and next is 2; the first answer
        // brings running down to 1, and the third call starts.
        while (round->running < kActivityCalls && round->next < round->boards.size()) {
            const QUuid board = round->boards[round->next++];
            ++round->running;
            const QFuture<std::vector<ShareServer::LinkActivity>> call =
                QtConcurrent::run(&ShareWork::servicePool(), [server = round->server, board] { return server.activity(board); });
            Tasks::whenFinished<std::vector<ShareServer::LinkActivity>>(
                self, call, [self, round, board, again = weak.lock()](const QFuture<std::vector<ShareServer::LinkActivity>>& f) {
                    --round->running;
                    std::vector<ShareServer::LinkActivity> links;
                    // A failed read is only logged and leaves links empty, so the board keeps its
                    // earlier activity, the round goes on and the returned task carries no error.
                    try {
                        try {
                            links = QFuture<std::vector<ShareServer::LinkActivity>>(f).result();
                        } catch (...) {
                            std::rethrow_exception(ShareWork::caught());
                        }
                    } catch (const ShareServer::Problem& problem) {
                        qCInfo(lcModel).noquote() << "Share activity: not read -" << problem.message();
                    } catch (const ShareServer::DataProblem& problem) {
                        qCInfo(lcModel).noquote() << "Share activity: not read -" << problem.message();
                    } catch (const std::exception& e) {
                        qCInfo(lcModel).noquote() << "Share activity: not read -" << e.what();
                    }
                    if (self) self->storeActivity(board, links);
                    if (round->running == 0 && round->next >= round->boards.size()) round->promise->finish();
                    else (*again)();
                });
        }
        // Ends a round that had no board to ask, where no callback would ever finish the promise.
        if (round->running == 0 && round->next >= round->boards.size()) round->promise->finish();
    };
    (*startMore)();
    // The calls running keep the step; it goes with the last of them.
    return out;
}

void BoardSharing::storeActivity(const QUuid& board, const std::vector<ShareServer::LinkActivity>& links) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    // Looked up again because the board or its link may have gone while the call ran.
    if (!b || !b->share || !b->share->link) return;
    for (const ShareServer::LinkActivity& activity : links) {
        // Matched by id, so activity of a link since replaced is not stored under the new one.
        if (activity.id != b->share->link->id) continue;
        host_.updateQuietly(board, [&](Board& changed) {
            if (!changed.share || !changed.share->link || changed.share->link->id != activity.id) return;
            ShareLink& link = *changed.share->link;
            link.opens = newest(activity.opens, [](const Date& d) { return d; });
            link.replies = newest(activity.replies, [](const ShareReply& r) { return r.at; });
            // An answer without openings leaves the stored ones alone instead of clearing them.
            if (activity.openings)
                link.openings = newest(*activity.openings, [](const ShareOpening& o) { return o.at; });
        });
        return;
    }
}

QString BoardSharing::serverAddress() const {
    const std::optional<QUrl> server = WendleSync::server(setting_.address());
    return server ? server->toString() : QString();
}

// Three outcomes: blank text gives an empty string, which is a valid choice; an address that does
// not parse gives nullopt; otherwise the parsed form is returned.
std::optional<QString> BoardSharing::cleanServerAddress(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return QString();
    const std::optional<QUrl> server = WendleSync::server(typed);
    if (!server) return std::nullopt;
    return server->toString();
}

// True means the text was accepted, not that it is written yet; a failed write shows later through
// notKept_.
bool BoardSharing::setServerAddress(const QString& text) {
    const std::optional<QString> clean = cleanServerAddress(text);
    if (!clean) return false;
    // The shortcut holds only with no write pending. If A is held while B is being written, typing
    // A again must queue a write, or B would win.
    if (!keeping_ && *clean == setting_.address()) {
        if (notKept_) {
            notKept_ = false;
            emit changed();
        }
        return true;
    }
    ++keeping_;
    const QFuture<bool> write =
        QtConcurrent::run(&settingWrites_, [setting = setting_, clean = *clean] { return setting.writeAddress(clean); });
    Tasks::whenFinished<bool>(this, write, [this, clean = *clean](const QFuture<bool>& f) {
        --keeping_;
        // A settings file that cannot be written keeps the old address for the
        // next launch: this run goes on with the old one too.
        notKept_ = !f.result();
        if (notKept_) {
            qCWarning(lcModel).noquote() << "Share service: the address could not be kept"
                                         << "- the settings file could not be written";
        } else if (clean != setting_.address()) {
            // Held before serverKept and the retry, so both find the new address in place.
            setting_.holdAddress(clean);
            emit serverKept();
            // Links switched off while sharing was off go now, not at the next launch.
            switchOffs_->retrySwitchOffs();
        }
        emit changed();
    });
    return true;
}

void BoardSharing::keepServerHost(const QString& host) {
    // Held at once, so the next look compares with it while the file trails.
    setting_.holdHost(host);
    const QFuture<bool> write = QtConcurrent::run(&settingWrites_, [setting = setting_, host] { return setting.writeHost(host); });
    // Unlike the address, a host that could not be written stays held for this run; the failure is
    // only logged.
    Tasks::whenFinished<bool>(this, write, [](const QFuture<bool>& f) {
        if (!f.result())
            qCWarning(lcModel).noquote() << "Share service: the host of the links could not be kept"
                                         << "- the settings file could not be written";
    });
}

}  // namespace wendle
