/*
 * Keeps two stacks of places, newest last, and moves places between them as the user steps. A
 * change of selection or folder pushes the place left behind and clears the forward stack. A step
 * changes the selection through a callback, with a flag up so that the resulting call to
 * selected() records nothing. Folders live in the known drives, not here.
 */
#include "VeskarModel/Navigation.h"

#include "VeskarModel/Drives/KnownDrives.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace {

QString shownFolderOf(const KnownDrives& known, const QString& drive) {
    const QString* folder = known.value(drive, &KnownDrive::browseFolder);
    return folder ? *folder : QString();
}

// The top is stored as no value at all, which is how openEnclosingFolder() knows there is nothing
// above.
void storeShownFolder(KnownDrives& known, const QString& drive, const QString& path) {
    if (path.isEmpty())
        known.drop(drive, &KnownDrive::browseFolder);
    else
        known.open(drive).browseFolder = path;
}

}  // namespace

// The selection and the known drives are held by reference: both are read live and must outlive
// this object.
Navigation::Navigation(KnownDrives& known, const std::optional<QString>& selection,
                       std::function<void(const QString&)> select, std::function<bool(const QString&)> listed,
                       QObject* parent)
    : QObject(parent), known_(known), selection_(selection), select_(std::move(select)), listed_(std::move(listed)) {}

void Navigation::selected(const std::optional<QString>& previous) {
    onThread();
    // During a step the place left is already on the right stack; recording it again would also
    // clear the forward steps.
    if (!previous || navigating_) return;
    if (selection_ == previous) return;
    // A drive taken off the list (removed) is left without a trace: stepping
    // back to it would show no page of it.
    if (isListed(*previous)) {
        back_.push_back(Place{*previous, shownFolderOf(known_, *previous)});
        forward_.clear();
        emit changed(Part::history);
    }
    if (selection_ && known_.drop(*selection_, &KnownDrive::browseFolder)) emit changed(Part::browseFolder);
}

void Navigation::dropUnlisted() {
    onThread();
    const auto gone = [this](const Place& p) { return !isListed(p.id); };
    // Nothing to remove means no signal.
    if (std::none_of(back_.begin(), back_.end(), gone) && std::none_of(forward_.begin(), forward_.end(), gone)) return;
    // What is left may repeat itself, or the place shown, where a gone place
    // stood between: a step there would change nothing on the screen.
    const std::optional<Place> here =
        selection_ ? std::optional(Place{*selection_, shownFolderOf(known_, *selection_)}) : std::nullopt;
    for (std::vector<Place>* stack : {&back_, &forward_}) {
        std::erase_if(*stack, gone);
        // With B gone, A, B, A becomes A, A and then a single A; if A is also the place shown, the
        // loop below takes that off too.
        stack->erase(std::unique(stack->begin(), stack->end()), stack->end());
        while (!stack->empty() && stack->back() == here) stack->pop_back();
    }
    emit changed(Part::history);
}

void Navigation::step(std::vector<Place>& from, std::vector<Place>& to) {
    while (!from.empty() && !isListed(from.back().id)) from.pop_back();
    // Unlisted places may have been removed above without a step being made, so the history is
    // still announced.
    if (from.empty()) {
        emit changed(Part::history);
        return;
    }
    // Copied before pop_back() destroys the element.
    const Place target = from.back();
    from.pop_back();
    if (selection_ && isListed(*selection_)) to.push_back(Place{*selection_, shownFolderOf(known_, *selection_)});
    navigating_ = true;
    select_(target.id);
    navigating_ = false;
    // selected() returned early, so the drive may still hold an older folder; this replaces it, or
    // drops it when the place was the top.
    storeShownFolder(known_, target.id, target.folder);
    emit changed(Part::history);
    emit changed(Part::browseFolder);
}

void Navigation::goBack() {
    onThread();
    if (!back_.empty()) step(back_, forward_);
}

void Navigation::goForward() {
    onThread();
    if (!forward_.empty()) step(forward_, back_);
}

void Navigation::openFolder(const QString& path, const QString& drive) {
    onThread();
    // Opening the folder already shown adds no step.
    if (path == shownFolderOf(known_, drive)) return;
    if (selection_ == drive) {
        back_.push_back(Place{drive, shownFolderOf(known_, drive)});
        forward_.clear();
        emit changed(Part::history);
    }
    storeShownFolder(known_, drive, path);
    emit changed(Part::browseFolder);
}

void Navigation::openEnclosingFolder(const QString& drive) {
    onThread();
    const QString* found = known_.value(drive, &KnownDrive::browseFolder);
    if (!found) return;
    const QString folder = *found;
    // "a/b" gives "a"; "a" has no slash, so lastIndexOf() returns -1 and the top is opened.
    const qsizetype slash = folder.lastIndexOf(u'/');
    openFolder(slash < 0 ? QString() : folder.left(slash), drive);
}

bool Navigation::isListed(const QString& drive) const { return !listed_ || listed_(drive); }

// Q_ASSERT_X is checked in debug builds only.
void Navigation::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "Navigation", "used off the thread that owns it");
}
