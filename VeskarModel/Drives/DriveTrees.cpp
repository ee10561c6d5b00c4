#include "VeskarModel/Drives/DriveTrees.h"

#include "VeskarCore/Browse/Browse.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QTimer>
#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace {

// The catalog's change counters for a tree of that drive (kept in memory: no read of the catalog).
DriveTreeKey treeCountersOf(const Catalog& catalog, const QString& drive, bool alsoOn) {
    return DriveTreeKey{catalog.listingChanges(drive), alsoOn ? catalog.allChanges() : 0, alsoOn};
}

struct TreeBuild {
    std::vector<BrowseNode> nodes;
    int64_t items = 0;
    DriveTreeKey key;
    bool failed = false;
};

}  // namespace

DriveTrees::DriveTrees(DriveServices& services, KnownDrives& known, QObject* parent)
    : QObject(parent), services_(services), known_(known) {}

DriveTrees::~DriveTrees() = default;

int64_t DriveTrees::nodeCount(const std::vector<BrowseNode>& nodes) {
    int64_t count = static_cast<int64_t>(nodes.size());
    for (const BrowseNode& node : nodes) {
        if (node.children) count += nodeCount(*node.children);
    }
    return count;
}

void DriveTrees::catalogChanged(const QString& drive, CatalogChanges what) {
    if (what & (CatalogChange::files | CatalogChange::folders)) ++known_.open(drive).treeUpkeep.listingSeen;
    if (what & (CatalogChange::files | CatalogChange::folders | CatalogChange::fingerprints)) ++changesSeen_;
    if (watch_ && !watch_->isActive() && behind()) watch_->start();
}

DriveTrees::Key DriveTrees::seen(const QString& drive, bool alsoOn) const {
    const KnownDrive* known = known_.find(drive);
    return Key{known ? known->treeUpkeep.listingSeen : 0, alsoOn ? changesSeen_ : 0, alsoOn};
}

bool DriveTrees::behind() const {
    for (const auto& [drive, known] : known_) {
        const DriveTreeUpkeep& upkeep = known->treeUpkeep;
        if (upkeep.wanted && upkeep.builtFrom != seen(drive, *upkeep.wanted)) return true;
    }
    return false;
}

std::optional<bool> DriveTrees::wanted(const QString& drive) const {
    const KnownDrive* known = known_.find(drive);
    return known ? known->treeUpkeep.wanted : std::nullopt;
}

bool DriveTrees::building(const QString& drive) const {
    const KnownDrive* known = known_.find(drive);
    return known && known->treeUpkeep.building;
}

void DriveTrees::want(const QString& drive, bool alsoOn) {
    KnownDrive& known = known_.open(drive);
    DriveTreeUpkeep& upkeep = known.treeUpkeep;
    upkeep.wanted = alsoOn;
    // Current as it stands when the watch has told of no change since it was
    // built (for this wish: the alsoOn count is 0 without notes), or when it
    // was handed over whole, not built here: the passes measure later changes
    // from now. Otherwise it is built again.
    const Key now = seen(drive, alsoOn);
    if (known.tree && !known.tree->failed && upkeep.builtFrom.value_or(now) == now) {
        if (!upkeep.building) upkeep.builtFrom = now;
    } else {
        build(drive);
    }
    wake();
}

void DriveTrees::wake() {
    if (!watch_) {
        watch_ = new QTimer(this);
        watch_->setInterval(500);
        connect(watch_, &QTimer::timeout, this, &DriveTrees::pass);
    }
    if (!watch_->isActive() && behind()) watch_->start();
}

void DriveTrees::unwant(const QString& drive) {
    if (KnownDrive* known = known_.find(drive)) known->treeUpkeep.wanted.reset();
}

void DriveTrees::handOver(const QString& drive, std::optional<DriveTree> tree) {
    if (tree) {
        KnownDrive& known = known_.open(drive);
        known.tree = std::move(tree);
    } else {
        known_.drop(drive, &KnownDrive::tree);
    }
    emit changed(drive);
}

void DriveTrees::build(const QString& drive) {
    KnownDrive* known = known_.find(drive);
    if (!known || known->treeUpkeep.building || !known->treeUpkeep.wanted) return;
    const bool alsoOn = *known->treeUpkeep.wanted;
    const Key from = seen(drive, alsoOn);
    known->treeUpkeep.building = from;
    Catalog* catalog = &services_.catalog();
    Flow<TreeBuild>(this, services_.userPool(), QStringLiteral("building the tree of ") + drive)
        .step(
            [catalog, drive, alsoOn](TreeBuild&, const WorkContext&) {
                TreeBuild built;
                // The counters the tree is built from, taken before it is read.
                built.key = treeCountersOf(*catalog, drive, alsoOn);
                try {
                    built.nodes = Browse::tree(*catalog, drive, alsoOn);
                } catch (const std::exception&) {
                    // Shown as a tree that could not be read; the next change of the
                    // drive's listing, or the browser opened again, builds it again.
                    ModelFailure::passedOver(QStringLiteral("building the tree of ") + drive);
                    built.nodes.clear();
                    built.failed = true;
                }
                built.items = nodeCount(built.nodes);
                return built;
            },
            [](TreeBuild& state, TreeBuild built) { state = std::move(built); })
        .start([this, drive, from](TreeBuild& built, const FlowResult&) {
            const Date at = services_.now();
            KnownDrive& kept = known_.open(drive);
            kept.tree = DriveTree{std::move(built.nodes), built.items, at, built.key, built.failed};
            DriveTreeUpkeep& upkeep = kept.treeUpkeep;
            upkeep.building.reset();
            upkeep.builtFrom = from;
            upkeep.builtAt = at;
            emit changed(drive);
        });
}

void DriveTrees::pass() {
    std::map<QString, bool> wishes;
    for (const auto& [drive, known] : known_) {
        if (known->treeUpkeep.wanted) wishes.emplace(drive, *known->treeUpkeep.wanted);
    }
    for (const auto& [drive, alsoOn] : wishes) {
        const Key key = seen(drive, alsoOn);
        const KnownDrive& known = known_.open(drive);
        const DriveTreeUpkeep& upkeep = known.treeUpkeep;
        const std::optional<Key> from = upkeep.builtFrom;
        if (known.tree && from && *from != key && !upkeep.building) {
            const double since = services_.now().secondsSince(upkeep.builtAt.value_or(Date::fromReference(-63113904000.0)));
            // A build later than now (the clock was set back) is as old as can be.
            const bool setBack = since < 0;
            if (key.alsoOn != from->alsoOn) {
                build(drive);  // wanted with the other wish while it was built
            } else if (key.listing == from->listing) {
                if (since > 60 || setBack) build(drive);
            } else {
                const bool stoodStill = upkeep.lastKey && upkeep.lastKey->listing == key.listing;
                if (stoodStill || since > 3 || setBack) build(drive);
            }
        }
        known_.open(drive).treeUpkeep.lastKey = key;
    }
    // Nothing left to catch up with: the passes wait for the next change.
    const bool anyBuilding = std::any_of(known_.begin(), known_.end(), [](const auto& entry) {
        return entry.second->treeUpkeep.building.has_value();
    });
    if (watch_ && !anyBuilding && !behind()) watch_->stop();
}

bool DriveTrees::passing() const { return watch_ && watch_->isActive(); }

void DriveTrees::rest() {
    if (watch_) watch_->stop();
}
