#include "WendleModel/Phones/PhoneTicks.h"

#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Ticks from the phones: fetched on the share pool, merged here once the
// board, its link and its token are read again. A tick made here on the same
// board later than the phone's (by `made`), or still queued, wins; the phone
// wins a tie. The phones' say goes into the undo steps as well, so no Undo
// takes it back. The `applied` mark moves on to the newest tick fetched even
// when no shot changed, so no tick is taken twice.
namespace wendle {

namespace {

struct TickVerdict {
    std::map<QUuid, bool> done;  // shot -> the phones' say
    std::int64_t newest = 0;
    bool any = false;  // a tick newer than `applied` came
};

TickVerdict judgeTicks(std::vector<PhoneTick> ticks, const std::optional<std::int64_t>& applied,
                       const std::map<QUuid, std::int64_t>* local, const PhoneTicks::Queue* queued) {
    TickVerdict out;
    std::erase_if(ticks, [&](const PhoneTick& t) { return applied && t.at <= *applied; });
    if (ticks.empty()) return out;
    out.any = true;
    for (const PhoneTick& t : ticks) out.newest = std::max(out.newest, t.at);
    std::stable_sort(ticks.begin(), ticks.end(), [](const PhoneTick& a, const PhoneTick& b) {
        const std::int64_t ma = a.made.value_or(a.at), mb = b.made.value_or(b.at);
        return ma != mb ? ma < mb : a.at < b.at;
    });
    for (const PhoneTick& t : ticks) {
        if (local)
            if (const auto here = local->find(t.shot); here != local->end() && t.made.value_or(t.at) < here->second)
                continue;
        if (queued && queued->count(t.shot)) continue;
        out.done[t.shot] = t.done;
    }
    return out;
}

void giveCount(const std::shared_ptr<QPromise<int>>& promise, int count) {
    promise->addResult(count);
    promise->finish();
}

}  // namespace

QFuture<int> PhoneTicks::takePhoneTicks(const QUuid& board) {
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    const QFuture<int> out = promise->future();
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!reach_.shareServer || !exchanges(board) || host_.isAway(board)) {
        giveCount(promise, 0);
        return out;
    }
    const QString token = b->phone->token;
    const ShareServer server = reach_.shareServer();
    const QFuture<std::vector<PhoneTick>> fetch =
        QtConcurrent::run(&ShareWork::servicePool(), [server, board] { return server.phoneTicks(board); });
    Tasks::whenFinished<std::vector<PhoneTick>>(this, fetch, [this, board, token, promise](const QFuture<std::vector<PhoneTick>>& f) {
        std::vector<PhoneTick> ticks;
        try {
            try {
                ticks = f.result();
            } catch (...) {
                std::rethrow_exception(ShareWork::caught());
            }
        } catch (const ShareServer::Problem& problem) {
            if (problem.kind() != ShareServer::Problem::Kind::notOnServer) {
                promise->setException(std::current_exception());
                promise->finish();
                return;
            }
            // The page has to go online again before this link works.
            qCInfo(lcModel) << "Phone ticks: the service no longer has the board's shoot day";
            host_.updateQuietly(board, [&](Board& changed) {
                if (!changed.phone || changed.phone->token != token) return;
                changed.phone->sent.reset();
                changed.phone->sentVersion.reset();
                changed.phone->applied.reset();
            });
            return giveCount(promise, 0);
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        const FeatureHost::BoardHandle now = host_.boardHandle(board);
        if (!now || !now->phone || !now->phone->isOn() || now->phone->token != token || host_.isAway(board))
            return giveCount(promise, 0);
        const auto queued = kept_.queued.find(board);
        const auto local = kept_.local.find(board);
        const TickVerdict verdict = judgeTicks(std::move(ticks), now->phone->applied,
                                               local == kept_.local.end() ? nullptr : &local->second,
                                               queued == kept_.queued.end() ? nullptr : &queued->second);
        if (!verdict.any) return giveCount(promise, 0);
        // A say the shot here already holds changes nothing, and is kept out
        // of the undo steps too: it is most often this computer's own tick
        // coming back from the service, which must stay one Undo away. Any
        // other say goes into every step as well, a shot deleted here since
        // included, so that Undo brings the shot back as the phones left it.
        std::map<QUuid, bool> says = verdict.done;
        int count = 0;
        for (const ShotScene& scene : now->scenes)
            for (const Shot& shot : scene.shots) {
                const auto said = says.find(shot.id);
                if (said == says.end()) continue;
                if (said->second == shot.done) says.erase(said);
                else ++count;
            }
        host_.updateQuietly(board, [&](Board& changed) {
            for (ShotScene& scene : changed.scenes)
                for (Shot& shot : scene.shots)
                    if (const auto said = says.find(shot.id); said != says.end()) shot.done = said->second;
            if (changed.phone && (!changed.phone->applied || *changed.phone->applied < verdict.newest))
                changed.phone->applied = verdict.newest;
        });
        giveCount(promise, count);
    });
    return out;
}

}  // namespace wendle
