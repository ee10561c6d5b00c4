#include "VeskarModel/Sorting/SortSession.h"

#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Sorting/SortHost.h"

// The controls of the sort window's two columns: which folder is listed and
// how much of it, the ticks, and the destination drive and project.

void SortSession::setSource(SortDownloads::Source source) {
    editState([&](SortState& s) { s.source = source; });
    reload(false);
}

void SortSession::showEverything(bool on) {
    editState([&](SortState& s) { s.everything = on; });
    reload(true);
}

void SortSession::toggle(const QString& path) {
    editState([&](SortState& s) {
        if (!s.picked.remove(path)) s.picked.insert(path);
    });
}

void SortSession::selectAll() {
    editState([](SortState& s) {
        s.picked.clear();
        for (const SortDownloads::Download& d : s.downloads) s.picked.insert(d.path);
    });
}

void SortSession::unselectAll() {
    editState([](SortState& s) { s.picked.clear(); });
}

void SortSession::chooseDrive(const std::optional<QString>& drive) {
    if (!state_) return;
    editState([&](SortState& s) {
        s.drive = drive;
        s.shoot.reset();
        s.shoots.clear();
        s.shootsRead = false;
        s.assetsExists = false;
        s.browsing = false;
    });
    // The drive's first project becomes the destination once its projects are read.
    if (drive) load(true, drive, std::nullopt, Settle::firstUnlessOffered);
}

void SortSession::chooseShoot(const QString& shoot) {
    if (!state_) return;
    editState([&](SortState& s) {
        s.shoot = shoot;
        s.browsing = false;
        s.search.clear();
    });
    // Whether the project has its Assets folder is read again.
    load(true, state_->drive, shoot, Settle::asGiven);
}

QString SortSession::assetsName(const QString& drive) const {
    // The drive's layout as held, else as the sort's last listing read it.
    if (const std::optional<FolderTemplate> layout = model_.driveLayout(drive)) return layout->downloadsFolder();
    if (state_ && state_->drive == drive) return state_->assetsName;
    return SortDownloads::assetsName;
}

void SortSession::browse() {
    editState([](SortState& s) { s.browsing = true; });
}

void SortSession::setSearch(const QString& text) {
    editState([&](SortState& s) { s.search = text; });
}
