#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarUI/ShootSheets/FolderTree.h"

#include <QWidget>

// A card's destination folder went missing from its project: the project's
// tree with the missing folders marked, and an offer to make exactly those
// empty folders and nothing else.
class AddFoldersSheet : public QWidget {
    Q_OBJECT
public:
    AddFoldersSheet(AppModel& model, const AppModel::AddFolders& pending, QWidget* parent = nullptr);
    static std::vector<FolderTree::Line> treeLines(const AppModel::AddFolders& pending);
    // Everything the sheet shows of an offer: a newer offer that differs in
    // any of it takes the place of the sheet showing the older one.
    static QString shownKey(const AppModel::AddFolders& pending);

private:
    AppModel& model_;
};
