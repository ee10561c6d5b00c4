#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Browse/Browse.h"

#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <exception>

// Folder trees of catalogued drives for the drive browser: built off this
// thread, kept per drive, and rebuilt when the catalog's watch tells of
// changes to the listing. A drive being catalogued is rebuilt at most every 3
// seconds or once its changes stood still for a pass; changes on other drives
// refresh a tree's alsoOn notes at most once a minute. The passes run every
// 500 ms only while a wanted tree has changes it does not show. A drive's tree
// and its upkeep are kept with the drive (KnownDrive), plugged in or not.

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
    if (what & (CatalogChange::files | CatalogChange::folders)) ++knownDrives_.open(drive).treeUpkeep.listingSeen;
    if (what & (CatalogChange::files | CatalogChange::folders | CatalogChange::fingerprints)) ++changesSeen_;
    emit catalogChanged(drive, what);
    if (treeWatch_ && !treeWatch_->isActive() && treesBehind()) treeWatch_->start();
}

AppModel::TreeKey AppModel::treeSeen(const QString& drive, bool alsoOn) const {
    const KnownDrive* known = knownDrives_.find(drive);
    return TreeKey{known ? known->treeUpkeep.listingSeen : 0, alsoOn ? changesSeen_ : 0};
}

bool AppModel::treesBehind() const {
    for (const auto& [drive, known] : knownDrives_) {
        const DriveTreeUpkeep& upkeep = known->treeUpkeep;
        if (upkeep.wanted && upkeep.builtFrom != treeSeen(drive, *upkeep.wanted)) return true;
    }
    return false;
}

void AppModel::wantTree(const QString& drive, bool alsoOn) {
    onModelThread();
    KnownDrive& known = knownDrives_.open(drive);
    DriveTreeUpkeep& upkeep = known.treeUpkeep;
    upkeep.wanted = alsoOn;
    // Current as it stands when the watch has told of no change since it was
    // built (for this wish: the alsoOn count is 0 without notes), or when it
    // was handed over whole, not built here: the passes measure later changes
    // from now. Otherwise it is built again.
    const TreeKey seen = treeSeen(drive, alsoOn);
    if (known.tree && upkeep.builtFrom.value_or(seen) == seen) {
        if (!upkeep.building) upkeep.builtFrom = seen;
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
    if (KnownDrive* known = knownDrives_.find(drive)) known->treeUpkeep.wanted.reset();
}

void AppModel::buildTree(const QString& drive) {
    onModelThread();
    KnownDrive* known = knownDrives_.find(drive);
    if (!known || known->treeUpkeep.building || !known->treeUpkeep.wanted) return;
    const bool alsoOn = *known->treeUpkeep.wanted;
    const TreeKey seen = treeSeen(drive, alsoOn);
    known->treeUpkeep.building = seen;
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
        KnownDrive& known = knownDrives_.open(drive);
        known.tree = DriveTree{std::move(built.nodes), built.items, at, built.key};
        DriveTreeUpkeep& upkeep = known.treeUpkeep;
        upkeep.building.reset();
        upkeep.builtFrom = seen;
        upkeep.builtAt = at;
        announce(Field::trees);
    });
}

void AppModel::treeWatchPass() {
    ByDrive<bool> wanted;
    for (const auto& [drive, known] : knownDrives_) {
        if (known->treeUpkeep.wanted) wanted.emplace(drive, *known->treeUpkeep.wanted);
    }
    for (const auto& [drive, alsoOn] : wanted) {
        const TreeKey key = treeSeen(drive, alsoOn);
        const KnownDrive& known = knownDrives_.open(drive);
        const DriveTreeUpkeep& upkeep = known.treeUpkeep;
        const std::optional<TreeKey> from = upkeep.builtFrom;
        if (known.tree && from && *from != key && !upkeep.building) {
            const double since = now().secondsSince(upkeep.builtAt.value_or(distantPast()));
            if (key.listing == from->listing) {
                if (since > 60) buildTree(drive);
            } else {
                const bool stoodStill = upkeep.lastKey && upkeep.lastKey->listing == key.listing;
                if (stoodStill || since > 3) buildTree(drive);
            }
        }
        knownDrives_.open(drive).treeUpkeep.lastKey = key;
    }
    // Nothing left to catch up with: the passes wait for the next change.
    const bool building = std::any_of(knownDrives_.begin(), knownDrives_.end(),
                                      [](const auto& entry) { return entry.second->treeUpkeep.building.has_value(); });
    if (treeWatch_ && !building && !treesBehind()) treeWatch_->stop();
}
