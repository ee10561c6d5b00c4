#pragma once
// The folder trees the drive pages' scenes show.
#include "Harness.h"

#include <vector>

// The working drive's folders: clients with projects, an empty folder, a
// name with markup in it, loose files.
std::vector<BrowseNode> studioTree();
// Hands `nodes` to the model as the tree of drive `id`, built just now (each
// one at a build time of its own).
void giveTree(AppModel& m, const QString& id, std::vector<BrowseNode> nodes);
