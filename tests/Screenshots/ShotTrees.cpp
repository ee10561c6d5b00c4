#include "ShotTrees.h"

namespace {

BrowseNode treeEntry(const QString& path, int64_t size, std::vector<BrowseNode> children = {}, bool folder = false) {
    BrowseNode n;
    n.item.name = path.section(u'/', -1);
    n.item.path = path;
    n.item.isFolder = folder || !children.empty();
    n.item.size = size;
    n.item.fileCount = n.item.isFolder ? 0 : 1;
    for (const BrowseNode& c : children) {
        n.item.size += c.item.size;
        n.item.fileCount += c.item.fileCount;
    }
    n.item.modified = Date::fromReference(787000000 + size % 100000);
    if (n.item.isFolder) n.children = std::move(children);
    return n;
}

}  // namespace

void giveTree(AppModel& m, const QString& id, std::vector<BrowseNode> nodes) {
    AppModel::DriveTree tree;
    tree.items = DriveTrees::nodeCount(nodes);
    tree.nodes = std::move(nodes);
    // Each hand-over stands for a build of its own, at a time of its own: the
    // browser holds on to the tree it shows until one with another build time
    // comes, so a second tree given at the same time would not be shown.
    static double builtAt = 2000;
    tree.built = Date::fromReference(builtAt++);
    m.trees().handOver(id, std::move(tree));
}

std::vector<BrowseNode> studioTree() {
    return {treeEntry("Clients", 0,
                  {treeEntry("Clients/Ann & Bo", 0,
                         {treeEntry("Clients/Ann & Bo/2024-05-01 Wedding", 0,
                                {treeEntry("Clients/Ann & Bo/2024-05-01 Wedding/A001.MOV", 1'800'000'000),
                                 treeEntry("Clients/Ann & Bo/2024-05-01 Wedding/A002.MOV", 2'400'000'000)})}),
                   treeEntry("Clients/Northwind <b>Co", 0, {treeEntry("Clients/Northwind <b>Co/brief.pdf", 240'000)})}),
            treeEntry("Assets", 0, {}, true), treeEntry("Music", 0, {treeEntry("Music/theme.wav", 52'000'000)}),
            treeEntry("notes.txt", 0)};
}
