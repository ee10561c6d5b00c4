/*
 * Passes the sort window's calls to the one SortSession, mostly after checking that they arrive on
 * the model's thread, and keeps no sort state of its own. Changes travel the other way through
 * sortChanged, which turns each part of the session that changed into an announced field.
 */
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/AppModel.h"

// The app model's sort members: each asks the sort flow (SortSession).

void AppModel::openSort() {
    onModelThread();
    // With the new-downloads prompt up, opening answers it.
    if (sortPrompt()) {
        sortPromptYes();
        // Without this return the sort would be opened a second time, by the plain open below.
        return;
    }
    sorting_->open();
}

// Hands out the session itself, without the thread check the forwards make.
SortSession& AppModel::sorting() { return *sorting_; }

// Returns a reference, not a snapshot: copy the value if it must outlive later changes to the
// session. It is empty while no sort is open, which is how the Downloads watch decides between
// prompting and adding to the open list.
auto AppModel::sort() const -> const std::optional<SortState>& {
    onModelThread();
    return sorting_->state();
}

auto AppModel::sortDone() const -> const std::optional<SortDone>& {
    onModelThread();
    return sorting_->done();
}

// The Downloads watch reloads the session with true when new files arrive, so the user's ticks
// survive.
void AppModel::sortReload(bool keepPicks) {
    onModelThread();
    sorting_->reload(keepPicks);
}

void AppModel::closeSort() {
    onModelThread();
    sorting_->close();
}

void AppModel::sortWindowClosed() {
    onModelThread();
    sorting_->windowClosed();
}

std::optional<QString> AppModel::sortFolder(SortDownloads::Source source) const {
    onModelThread();
    return sorting_->folder(source);
}

std::vector<DriveRecord> AppModel::sortDrives() const {
    onModelThread();
    return sorting_->drives();
}

std::vector<SortDownloads::Shoot> AppModel::sortShoots(const QString& drive) const {
    onModelThread();
    return sorting_->shoots(drive);
}

std::optional<SortTarget> AppModel::sortTarget() const {
    onModelThread();
    return sorting_->target();
}

std::optional<QString> AppModel::sortLastUsed(const QString& drive) const {
    onModelThread();
    return sorting_->lastUsed(drive);
}

// The shoot comes before the drive. Both are plain strings, so swapped arguments would still
// compile.
void AppModel::sortFollowShoot(const QString& shoot, const QString& drive) {
    onModelThread();
    sorting_->followShoot(shoot, drive);
}

void AppModel::sortSetSource(SortDownloads::Source source) {
    onModelThread();
    sorting_->setSource(source);
}

void AppModel::sortShowEverything(bool on) {
    onModelThread();
    sorting_->showEverything(on);
}

void AppModel::sortToggle(const QString& path) {
    onModelThread();
    sorting_->toggle(path);
}

void AppModel::sortSelectAll() {
    onModelThread();
    sorting_->selectAll();
}

void AppModel::sortUnselectAll() {
    onModelThread();
    sorting_->unselectAll();
}

// No drive is a valid argument and is passed on as it is.
void AppModel::sortChooseDrive(const std::optional<QString>& drive) {
    onModelThread();
    sorting_->chooseDrive(drive);
}

void AppModel::sortChooseShoot(const QString& shoot) {
    onModelThread();
    sorting_->chooseShoot(shoot);
}

void AppModel::sortBrowse() {
    onModelThread();
    sorting_->browse();
}

void AppModel::sortSetSearch(const QString& text) {
    onModelThread();
    sorting_->setSearch(text);
}

QString AppModel::sortAssetsName(const QString& drive) const {
    onModelThread();
    return sorting_->assetsName(drive);
}

void AppModel::sortCopy(bool skipClashes) {
    onModelThread();
    sorting_->copy(skipClashes);
}

std::vector<SortDownloads::Download> AppModel::sortPickedDownloads() const {
    onModelThread();
    return sorting_->pickedDownloads();
}

void AppModel::sortStopCopy() {
    onModelThread();
    sorting_->stopCopy();
}

void AppModel::sortCancelClashes() {
    onModelThread();
    sorting_->cancelClashes();
}

void AppModel::sortShowAssets() {
    onModelThread();
    sorting_->showAssets();
}

void AppModel::sortAgain() {
    onModelThread();
    sorting_->again();
}

void AppModel::sortBinOriginals() {
    onModelThread();
    sorting_->binOriginals();
}

// This and the days below are asked of Tidy rather than the session, so they do not depend on a
// sort being open.
bool AppModel::sortBinEmptiesItself() const {
    onModelThread();
    return Tidy::binEmptiesItself();
}

int AppModel::sortBinDays() const {
    onModelThread();
    return Tidy::binEmptiesAfterDays();
}

// Each part has its own field, so a progress step does not announce the whole sort state as
// changed. A new SortPart needs its own case here; without one its changes would be announced to
// nobody.
void AppModel::sortChanged(SortPart part) {
    switch (part) {
    case SortPart::state: return announce(Field::sort);
    case SortPart::done: return announce(Field::sortDone);
    case SortPart::progress: return announce(Field::sortProgress);
    }
}
