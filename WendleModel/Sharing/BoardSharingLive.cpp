#include "WendleModel/Sharing/BoardSharing.h"

#include "WendleModel/Sharing/KeptProblem.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QPointer>
#include <vector>

// Live updates of shared boards: every change of the boards restarts the
// schedule (a quick pass 4 s after the last change, a full pass 56 s after
// that); a pass pushes each board whose page or PDF is out of date, one board
// at a time, never two pushes of one board at once (liveBusy_, liveAgain_).
namespace wendle {

namespace {

// Every card a page lays out has been measured on screen in this run. The
// heights are not kept between runs: a board not yet shown would go with each
// card at the guessed height of its kind, its long notes cut short (the crew's
// page holds the client page too).
bool laidOut(const Board& board, const CardHeights& heights) {
    for (const FreeCard& card : board.free)
        if (!card.parent && !heights.contains(card.id)) return false;
    return true;
}

}  // namespace

void BoardSharing::mergeCardHeights(const CardHeights& heights) {
    bool firstMeasured = false;
    for (auto it = heights.constBegin(); it != heights.constEnd(); ++it) {
        firstMeasured = firstMeasured || !cardHeights_.contains(it.key());
        cardHeights_.insert(it.key(), it.value());
    }
    // A board shown for the first time in this run may have changed since its
    // last send, which waited for its cards to be measured.
    if (firstMeasured) startLiveTimer();
}

void BoardSharing::startLiveTimer() {
    if (!reach_.liveLinks || !reach_.liveLinks() || !reach_.after || recordingSend_) return;
    const quint64 generation = ++liveGeneration_;
    QPointer<BoardSharing> self(this);
    reach_.after(kQuickWait, [self, generation] {
        if (!self || self->liveGeneration_ != generation) return;
        self->pushLive(false);
        self->reach_.after(kFullWait, [self, generation] {
            if (!self || self->liveGeneration_ != generation) return;
            self->pushLive(true);
        });
    });
}

namespace {

// One pass over the boards, each pushed after the one before it has ended.
struct LivePass {
    Tasks::Promise promise = Tasks::startedPromise();
    std::vector<QUuid> boards;
    std::size_t next = 0;
    bool refreshPDF = false;
};

}  // namespace

Tasks::Task BoardSharing::pushLive(bool refreshPDF) {
    auto pass = std::make_shared<LivePass>();
    pass->refreshPDF = refreshPDF;
    const Tasks::Task out = pass->promise->future();
    if (!reach_.shareServer || !reach_.shareServer().online()) {
        pass->promise->finish();
        return out;
    }
    for (const FeatureHost::BoardHandle& b : host_.boards()) pass->boards.push_back(b->id);
    QPointer<BoardSharing> self(this);
    // The step refers to itself weakly: only a push under way keeps it.
    auto step = std::make_shared<std::function<void()>>();
    *step = [self, pass, weak = std::weak_ptr<std::function<void()>>(step)] {
        while (self && pass->next < pass->boards.size()) {
            const QUuid board = pass->boards[pass->next++];
            if (self->host_.isAway(board)) continue;
            if (!self->liveNeedsPush(board, pass->refreshPDF) && !self->phoneNeedsPush(board)) continue;
            Tasks::afterDone(self, self->pushLive(board, pass->refreshPDF), [again = weak.lock()] { (*again)(); });
            return;
        }
        pass->promise->finish();
    };
    (*step)();
    return out;
}

bool BoardSharing::liveNeedsPush(const QUuid& id, bool refreshPDF) {
    const FeatureHost::BoardHandle board = host_.boardHandle(id);
    if (!board || !board->share || !board->share->isOn() || !board->share->published) return false;
    if (!laidOut(*board, cardHeights_)) return false;
    const std::optional<QString> version = shareVersion(id, cardHeights_);
    const ShareState& state = *board->share;
    if (version != state.sentVersion) return true;
    return refreshPDF && state.options.allowDownload && state.pdfVersion != version;
}

bool BoardSharing::phoneNeedsPush(const QUuid& id) {
    const FeatureHost::BoardHandle board = host_.boardHandle(id);
    return board && laidOut(*board, cardHeights_) && reach_.phoneNeedsUpdate &&
           reach_.phoneNeedsUpdate(id, cardHeights_);
}

namespace {

struct LivePush {
    Tasks::Promise promise = Tasks::startedPromise();
    QUuid board;
    bool refreshPDF = false;
};

}  // namespace

Tasks::Task BoardSharing::pushLive(const QUuid& board, bool refreshPDF) {
    if (liveBusy_.count(board)) {
        liveAgain_.insert(board);
        return Tasks::done();
    }
    liveBusy_.insert(board);
    auto push = std::make_shared<LivePush>();
    push->board = board;
    push->refreshPDF = refreshPDF;
    const Tasks::Task out = push->promise->future();
    QPointer<BoardSharing> self(this);
    // Client link, then phone link, then again while another push was asked
    // for. The round refers to itself weakly: only a send under way keeps it.
    auto round = std::make_shared<std::function<void()>>();
    *round = [self, push, weak = std::weak_ptr<std::function<void()>>(round)] {
        if (!self) return;
        self->liveAgain_.erase(push->board);
        const std::shared_ptr<std::function<void()>> again = weak.lock();
        const auto phoneStep = [self, push, again] {
            if (!self) return;
            if (!self->reach_.sendToPhone || !self->phoneNeedsPush(push->board))
                return self->endPush(push->board, push->promise, again);
            const Tasks::Task sent = self->reach_.sendToPhone(push->board, self->cardHeights_);
            Tasks::afterDone(self, sent, [self, sent, push, again] {
                if (self) self->pushEnded(sent);
                if (self) self->endPush(push->board, push->promise, again);
            });
        };
        if (!self->liveNeedsPush(push->board, push->refreshPDF)) return phoneStep();
        const FeatureHost::BoardHandle b = self->host_.boardHandle(push->board);
        const bool freshPDF = push->refreshPDF || !(b && b->share && b->share->pdf);
        const std::optional<QUuid> link = b && b->share && b->share->link ? std::optional(b->share->link->id) : std::nullopt;
        const Tasks::Task sent = self->shareNow(push->board, self->cardHeights_, freshPDF);
        Tasks::afterDone(self, sent, [self, sent, phoneStep, board = push->board, link] {
            if (self) self->pushEnded(sent);
            if (self && link) self->keepPushProblem(board, *link, sent);
            phoneStep();
        });
    };
    (*round)();
    return out;
}

void BoardSharing::pushEnded(const Tasks::Task& sent) {
    try {
        QFuture<void>(sent).waitForFinished();
    } catch (...) {
        liveFailed(ShareWork::caught());
    }
}

void BoardSharing::keepPushProblem(const QUuid& board, const QUuid& link, const Tasks::Task& sent) {
    // The page online stays as it was: its changes have not reached the
    // client, which the panel says rather than promise them in a few seconds.
    // Said of the link the push went for, while it is on.
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->share || !b->share->isOn() || b->share->link->id != link) return;
    const QString key = clientKey(board);
    if (keepProblem(shareProblems_, key, failureText(sent))) emit changed();
}

void BoardSharing::endPush(const QUuid& board, const Tasks::Promise& promise,
                           const std::shared_ptr<std::function<void()>>& round) {
    if (liveAgain_.count(board) && round) return (*round)();
    liveBusy_.erase(board);
    promise->finish();
}

void BoardSharing::liveFailed(const std::exception_ptr& error) {
    if (!reach_.liveLinks || !reach_.liveLinks() || !reach_.after) return;
    try {
        std::rethrow_exception(error);
    } catch (const ShareServer::Problem& problem) {
        using Kind = ShareServer::Problem::Kind;
        if (problem.kind() == Kind::switchedOff) return;
        // Refused until the user does something about it, which changes the
        // boards and so starts the schedule: tried again now, the same files
        // would go every half minute, for nothing.
        if (problem.kind() == Kind::tooBig || problem.kind() == Kind::storageFull ||
            problem.kind() == Kind::tooManyBoards) {
            qCInfo(lcModel).noquote() << "Live update: a push was refused -" << problem.message()
                                      << "; it goes with the next change.";
            return;
        }
        qCInfo(lcModel).noquote() << "Live update: a push failed -" << problem.message() << "; trying again in 30 s.";
    } catch (const ShareWork::BoardGone&) {
        return;  // a board that went has nothing left to push
    } catch (const std::exception& e) {
        qCInfo(lcModel).noquote() << "Live update: a push failed -" << e.what() << "; trying again in 30 s.";
    } catch (...) {
        qCInfo(lcModel).noquote() << "Live update: a push failed; trying again in 30 s.";
    }
    const quint64 generation = ++liveGeneration_;
    QPointer<BoardSharing> self(this);
    reach_.after(kRetryWait, [self, generation] {
        if (self && self->liveGeneration_ == generation) self->startLiveTimer();
    });
}

}  // namespace wendle
