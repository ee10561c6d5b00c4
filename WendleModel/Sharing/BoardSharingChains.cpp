#include "WendleModel/Sharing/BoardSharing.h"

#include "Common/Tasks.h"
#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/ShootDay.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/Documents/SendChain.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleWords.h"
#include "WendleSync/SwitchOffs.h"

#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <optional>
#include <vector>

// Work on a link in order: each document keeps the chain of its boards' links;
// work on a link goes to the chain of the document of the board's project,
// carrying the link's place in line along when the board has changed
// documents since (a board deleted, or standing on its own once its board card
// went), so work on one link never overlaps however the boards move. The
// links switched off wait for their turn on the same chains.
namespace wendle {

Tasks::Task BoardSharing::chained(const QString& key, std::function<Tasks::Task()> work) {
    SendChain& owner = host_.sendChain(SendChain::boardOf(key));
    for (SendChain* other : host_.sendChains()) {
        if (other == &owner) continue;
        if (std::optional<Tasks::Task> last = other->release(key)) owner.adopt(key, *last);
    }
    return owner.chained(key, std::move(work));
}

std::unique_ptr<SwitchOffs> BoardSharing::makeSwitchOffs() {
    SwitchOffs::Seams seams;
    seams.shareServer = [this] { return reach_.shareServer ? reach_.shareServer() : ShareServer(QUrl(), false); };
    seams.phoneLink = [this](const QUuid& id) -> std::optional<PhoneLink> {
        const FeatureHost::BoardHandle b = host_.boardHandle(id);
        return b ? b->phone : std::nullopt;
    };
    seams.chained = [this](const QString& key, std::function<void(std::function<void()>)> work) {
        chained(key, [work = std::move(work)] {
            Tasks::Promise ended = Tasks::startedPromise();
            work([ended] { ended->finish(); });
            return ended->future();
        });
    };
    seams.problem = [this](const QString& text) { host_.setProblem(text); };
    seams.after = reach_.switchOffAfter;
    // Share service calls, off the global pool the screen is painted with.
    seams.pool = &ShareWork::servicePool();
    const bool retries = reach_.switchOffRetries;
    if (const std::shared_ptr<Storage>& store = host_.storage()) {
        // Written on the save queue, one list after the other, so the GUI
        // thread never waits on the disk; a write that failed is told when it lands.
        seams.save = [this, store](const std::vector<PendingSwitchOff>& list) {
            switchOffsWritten_ = QtConcurrent::run(&SaveQueue::pool(), [store, list]() -> std::optional<QString> {
                try {
                    store->saveSwitchOffs(list);
                    return std::nullopt;
                } catch (const std::exception& e) {
                    return WendleWords::reason(e);
                }
            });
            Tasks::whenFinished<std::optional<QString>>(this, switchOffsWritten_,
                                                        [this](const QFuture<std::optional<QString>>& f) {
                                                            if (f.resultCount() && f.result())
                                                                host_.setProblem(SwitchOffs::notSaved(*f.result()));
                                                        });
        };
        return std::make_unique<SwitchOffs>(store->loadSwitchOffs(), std::move(seams), retries);
    }
    seams.save = [](const std::vector<PendingSwitchOff>&) {};  // nothing is kept without a store
    return std::make_unique<SwitchOffs>(std::vector<PendingSwitchOff>{}, std::move(seams), retries);
}

}  // namespace wendle
