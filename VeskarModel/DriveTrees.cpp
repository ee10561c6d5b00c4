#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Browse/Browse.h"

#include <QTimer>
#include <QtConcurrent>
#include <exception>

// Folder trees of catalogued drives for the drive browser: built off this
// thread, kept per drive, and rebuilt when the catalog's watch tells of
// changes to the listing. A drive being catalogued is rebuilt at most every 3
// seconds or once its changes stood still for a pass; changes on other drives
// refresh a tree's alsoOn notes at most once a minute. The passes run every
// 500 ms only while a wanted tree has changes it does not show.

namespace {

// The catalog's change counters for a tree of that drive (kept in memory: no read of the catalog).
AppModel::TreeKey countersOf(const Catalog& catalog, const QString& drive, bool alsoOn) {
    return AppModel::TreeKey{catalog.listingChanges(drive), alsoOn ? catalog.allChanges() : 0};
}

struct Built {
    std::vector<BrowseNode> nodes;
    int64_t items = 0;
    AppModel::TreeKey key;
};

}  // namespace

auto AppModel::trees() const -> const ByDrive<DriveTree>& {
    onModelThread();
    return trees_;
}

int64_t AppModel::nodeCount(const std::vector<BrowseNode>& nodes) {
    int64_t count = static_cast<int64_t>(nodes.size());
    for (const BrowseNode& node : nodes) {
        if (node.children) count += nodeCount(*node.children);
    }
    return count;
}

void AppModel::listenToCatalog() {
    // Told on the writing thread once the catalog's lock is released: a write
    // of this thread is taken at once, another thread's lands here queued.
    connect(&catalog_->watch(), &CatalogWatch::changed, this, &AppModel::catalogWatchTold);
}

void AppModel::catalogWatchTold(const QString& drive, CatalogChanges what) {
    onModelThread();
    if (what & (CatalogChange::files | CatalogChange::folders)) ++listingSeen_[drive];
    if (what & (CatalogChange::files | CatalogChange::folders | CatalogChange::fingerprints)) ++changesSeen_;
    emit catalogChanged(drive, what);
    if (treeWatch_ && !treeWatch_->isActive() && treesBehind()) treeWatch_->start();
}

AppModel::TreeKey AppModel::treeSeen(const QString& drive, bool alsoOn) const {
    const auto listing = listingSeen_.find(drive);
    return TreeKey{listing == listingSeen_.end() ? 0 : listing->second, alsoOn ? changesSeen_ : 0};
}

bool AppModel::treesBehind() const {
    for (const auto& [drive, alsoOn] : treeWanted_) {
        const auto from = treeBuiltFrom_.find(drive);
        if (from == treeBuiltFrom_.end() || from->second != treeSeen(drive, alsoOn)) return true;
    }
    return false;
}

void AppModel::wantTree(const QString& drive, bool alsoOn) {
    onModelThread();
    treeWanted_[drive] = alsoOn;
    const auto tree = trees_.find(drive);
    if (tree != trees_.end() && tree->second.key == countersOf(*catalog_, drive, alsoOn)) {
        // Current as it stands: the passes measure later changes from here.
        if (!treeBuilding_.contains(drive)) treeBuiltFrom_[drive] = treeSeen(drive, alsoOn);
    } else {
        buildTree(drive);
    }
    if (!treeWatch_) {
        treeWatch_ = new QTimer(this);
        treeWatch_->setInterval(500);
        connect(treeWatch_, &QTimer::timeout, this, &AppModel::treeWatchPass);
    }
    if (!treeWatch_->isActive() && treesBehind()) treeWatch_->start();
}

void AppModel::unwantTree(const QString& drive) {
    onModelThread();
    treeWanted_.erase(drive);
}

void AppModel::buildTree(const QString& drive) {
    onModelThread();
    if (treeBuilding_.contains(drive)) return;
    const auto wanted = treeWanted_.find(drive);
    if (wanted == treeWanted_.end()) return;
    const bool alsoOn = wanted->second;
    const TreeKey seen = treeSeen(drive, alsoOn);
    treeBuilding_[drive] = seen;
    Catalog* catalog = catalog_.get();
    QFuture<Built> build = QtConcurrent::run(&userInitiated_, [catalog, drive, alsoOn] {
        Built built;
        // The counters the tree is built from, taken before it is read.
        built.key = countersOf(*catalog, drive, alsoOn);
        try {
            built.nodes = Browse::tree(*catalog, drive, alsoOn);
        } catch (const std::exception&) {
            // Shown as an empty tree; the next change of the drive's listing builds it again.
            ModelFailure::passedOver(QStringLiteral("building the tree of ") + drive);
            built.nodes.clear();
        }
        built.items = nodeCount(built.nodes);
        return built;
    });
    Tasks::whenFinished<Built>(this, build, [this, drive, seen](const QFuture<Built>& ended) {
        Built built = ended.resultCount() > 0 ? ended.result() : Built{};
        const Date at = now();
        trees_[drive] = DriveTree{std::move(built.nodes), built.items, at, built.key};
        treeBuilding_.erase(drive);
        treeBuiltFrom_[drive] = seen;
        treeBuiltAt_[drive] = at;
        announce(Field::trees);
    });
}

void AppModel::treeWatchPass() {
    const ByDrive<bool> wanted = treeWanted_;
    for (const auto& [drive, alsoOn] : wanted) {
        const TreeKey key = treeSeen(drive, alsoOn);
        const auto from = treeBuiltFrom_.find(drive);
        if (trees_.contains(drive) && from != treeBuiltFrom_.end() && from->second != key &&
            !treeBuilding_.contains(drive)) {
            const auto builtAt = treeBuiltAt_.find(drive);
            const double since = now().secondsSince(builtAt == treeBuiltAt_.end() ? distantPast() : builtAt->second);
            if (key.listing == from->second.listing) {
                if (since > 60) buildTree(drive);
            } else {
                const auto last = treeLastKey_.find(drive);
                const bool stoodStill = last != treeLastKey_.end() && last->second.listing == key.listing;
                if (stoodStill || since > 3) buildTree(drive);
            }
        }
        treeLastKey_[drive] = key;
    }
    // Nothing left to catch up with: the passes wait for the next change.
    if (treeWatch_ && treeBuilding_.empty() && !treesBehind()) treeWatch_->stop();
}
