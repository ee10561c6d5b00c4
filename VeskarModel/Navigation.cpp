#include "VeskarModel/AppModel.h"

// Where the user has been: a place is a drive with the folder its browser
// showed ("" is the top). The back and forward steps work as a web browser's.

namespace {

QString folderOf(const AppModel::ByDrive<QString>& folders, const QString& drive) {
    const auto found = folders.find(drive);
    return found == folders.end() ? QString() : found->second;
}

void storeFolder(AppModel::ByDrive<QString>& folders, const QString& drive, const QString& path) {
    if (path.isEmpty())
        folders.erase(drive);
    else
        folders[drive] = path;
}

}  // namespace

void AppModel::selectionChanged(const std::optional<QString>& previous) {
    if (!previous || navigating_) return;
    if (selection_ == previous) return;
    backStack_.push_back(Place{*previous, folderOf(browseFolder_, *previous)});
    forwardStack_.clear();
    announce(Field::backStack);
    announce(Field::forwardStack);
    if (selection_ && browseFolder_.erase(*selection_)) announce(Field::browseFolder);
}

namespace {

// One step: takes the last place of `from`, records where the user is on `to`.
template <class Select>
void step(std::vector<AppModel::Place>& from, std::vector<AppModel::Place>& to, const std::optional<QString>& selection,
          AppModel::ByDrive<QString>& folders, bool& navigating, Select select) {
    if (from.empty()) return;
    const AppModel::Place target = from.back();
    from.pop_back();
    if (selection) to.push_back(AppModel::Place{*selection, folderOf(folders, *selection)});
    navigating = true;
    select(target.id);
    navigating = false;
    storeFolder(folders, target.id, target.folder);
}

}  // namespace

void AppModel::goBack() {
    onModelThread();
    if (backStack_.empty()) return;
    step(backStack_, forwardStack_, selection_, browseFolder_, navigating_,
         [this](const QString& id) { setSelection(id); });
    announce(Field::backStack);
    announce(Field::forwardStack);
    announce(Field::browseFolder);
}

void AppModel::goForward() {
    onModelThread();
    if (forwardStack_.empty()) return;
    step(forwardStack_, backStack_, selection_, browseFolder_, navigating_,
         [this](const QString& id) { setSelection(id); });
    announce(Field::backStack);
    announce(Field::forwardStack);
    announce(Field::browseFolder);
}

void AppModel::openFolder(const QString& path, const QString& drive) {
    onModelThread();
    if (path == folderOf(browseFolder_, drive)) return;
    if (selection_ == drive) {
        backStack_.push_back(Place{drive, folderOf(browseFolder_, drive)});
        forwardStack_.clear();
        announce(Field::backStack);
        announce(Field::forwardStack);
    }
    storeFolder(browseFolder_, drive, path);
    announce(Field::browseFolder);
}

void AppModel::openEnclosingFolder(const QString& drive) {
    onModelThread();
    const auto found = browseFolder_.find(drive);
    if (found == browseFolder_.end()) return;
    const QString folder = found->second;
    const qsizetype slash = folder.lastIndexOf(u'/');
    openFolder(slash < 0 ? QString() : folder.left(slash), drive);
}
