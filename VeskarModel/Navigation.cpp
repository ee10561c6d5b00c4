#include "VeskarModel/AppModel.h"

// Where the user has been: a place is a drive with the folder its browser
// showed ("" is the top). The back and forward steps work as a web browser's.
// The folder each drive's browser shows is kept with the drive (KnownDrive).

namespace {

QString folderOf(const KnownDrives& known, const QString& drive) {
    const QString* folder = known.value(drive, &KnownDrive::browseFolder);
    return folder ? *folder : QString();
}

void storeFolder(KnownDrives& known, const QString& drive, const QString& path) {
    if (path.isEmpty())
        known.drop(drive, &KnownDrive::browseFolder);
    else
        known.open(drive).browseFolder = path;
}

}  // namespace

void AppModel::selectionChanged(const std::optional<QString>& previous) {
    if (!previous || navigating_) return;
    if (selection_ == previous) return;
    backStack_.push_back(Place{*previous, folderOf(knownDrives_, *previous)});
    forwardStack_.clear();
    announce(Field::backStack);
    announce(Field::forwardStack);
    if (selection_ && knownDrives_.drop(*selection_, &KnownDrive::browseFolder)) announce(Field::browseFolder);
}

namespace {

// One step: takes the last place of `from`, records where the user is on `to`.
template <class Select>
void step(std::vector<AppModel::Place>& from, std::vector<AppModel::Place>& to, const std::optional<QString>& selection,
          KnownDrives& known, bool& navigating, Select select) {
    if (from.empty()) return;
    const AppModel::Place target = from.back();
    from.pop_back();
    if (selection) to.push_back(AppModel::Place{*selection, folderOf(known, *selection)});
    navigating = true;
    select(target.id);
    navigating = false;
    storeFolder(known, target.id, target.folder);
}

}  // namespace

void AppModel::goBack() {
    onModelThread();
    if (backStack_.empty()) return;
    step(backStack_, forwardStack_, selection_, knownDrives_, navigating_,
         [this](const QString& id) { setSelection(id); });
    announce(Field::backStack);
    announce(Field::forwardStack);
    announce(Field::browseFolder);
}

void AppModel::goForward() {
    onModelThread();
    if (forwardStack_.empty()) return;
    step(forwardStack_, backStack_, selection_, knownDrives_, navigating_,
         [this](const QString& id) { setSelection(id); });
    announce(Field::backStack);
    announce(Field::forwardStack);
    announce(Field::browseFolder);
}

void AppModel::openFolder(const QString& path, const QString& drive) {
    onModelThread();
    if (path == folderOf(knownDrives_, drive)) return;
    if (selection_ == drive) {
        backStack_.push_back(Place{drive, folderOf(knownDrives_, drive)});
        forwardStack_.clear();
        announce(Field::backStack);
        announce(Field::forwardStack);
    }
    storeFolder(knownDrives_, drive, path);
    announce(Field::browseFolder);
}

void AppModel::openEnclosingFolder(const QString& drive) {
    onModelThread();
    const QString* found = knownDrives_.value(drive, &KnownDrive::browseFolder);
    if (!found) return;
    const QString folder = *found;
    const qsizetype slash = folder.lastIndexOf(u'/');
    openFolder(slash < 0 ? QString() : folder.left(slash), drive);
}
