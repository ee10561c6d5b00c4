#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Browse/Browse.h"

#include <QtConcurrent>
#include <exception>

// Folder trees of catalogued drives for the drive browser: built off this
// thread, kept per drive, and rebuilt when the catalog's change counters say
// the listing changed. A drive being catalogued is rebuilt at most every 3
// seconds or once its counter stands still; changes on other drives refresh a
// tree's alsoOn notes at most once a minute.

namespace {

struct Built {
    std::vector<BrowseNode> nodes;
    int64_t items = 0;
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

AppModel::TreeKey AppModel::treeKeyNow(const QString& drive, bool alsoOn) const {
    TreeKey key;
    try {
        key.listing = catalog_->listingChanges(drive);
        key.others = alsoOn ? catalog_->allChanges() : 0;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the change counters of ") + drive);
        // Counters that cannot be read compare as nothing changed.
    }
    return key;
}

void AppModel::wantTree(const QString& drive, bool alsoOn) {
    onModelThread();
    treeWanted_[drive] = alsoOn;
    const auto tree = trees_.find(drive);
    if (tree == trees_.end() || tree->second.key != treeKeyNow(drive, alsoOn)) buildTree(drive);
    if (!treeWatch_) {
        treeWatch_ = new QTimer(this);
        treeWatch_->setInterval(500);
        connect(treeWatch_, &QTimer::timeout, this, &AppModel::treeWatchPass);
        treeWatch_->start();
    }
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
    const TreeKey key = treeKeyNow(drive, alsoOn);
    treeBuilding_[drive] = key;
    Catalog* catalog = catalog_.get();
    QFuture<Built> build = QtConcurrent::run(&userInitiated_, [catalog, drive, alsoOn] {
        Built built;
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
    Tasks::whenFinished<Built>(this, build, [this, drive, key](const QFuture<Built>& ended) {
        Built built = ended.resultCount() > 0 ? ended.result() : Built{};
        const Date at = now();
        trees_[drive] = DriveTree{std::move(built.nodes), built.items, at, key};
        treeBuilding_.erase(drive);
        treeBuiltAt_[drive] = at;
        announce(Field::trees);
    });
}

void AppModel::treeWatchPass() {
    const ByDrive<bool> wanted = treeWanted_;
    for (const auto& [drive, alsoOn] : wanted) {
        const TreeKey key = treeKeyNow(drive, alsoOn);
        const auto tree = trees_.find(drive);
        if (tree != trees_.end() && tree->second.key != key && !treeBuilding_.contains(drive)) {
            const auto builtAt = treeBuiltAt_.find(drive);
            const double since = now().secondsSince(builtAt == treeBuiltAt_.end() ? distantPast() : builtAt->second);
            if (key.listing == tree->second.key.listing) {
                if (since > 60) buildTree(drive);
            } else {
                const auto last = treeLastKey_.find(drive);
                const bool stoodStill = last != treeLastKey_.end() && last->second.listing == key.listing;
                if (stoodStill || since > 3) buildTree(drive);
            }
        }
        treeLastKey_[drive] = key;
    }
}
