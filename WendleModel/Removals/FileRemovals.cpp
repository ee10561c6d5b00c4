#include "WendleModel/Removals/FileRemovals.h"

#include "Common/Log.h"
#include "WendleModel/Layouts/SavedLayouts.h"
#include "WendleModel/Removals/StoredFileNames.h"
#include "WendleModel/WendleLog.h"

#include <QFileInfo>
#include <algorithm>

namespace wendle {

namespace {

void addLayoutMedia(const SavedLayout& layout, std::set<QString>& used) {
    for (const BoardSection& section : layout.sections)
        for (const MediaItem& item : section.items) used.insert(item.file);
    for (const FreeCard& card : layout.free)
        if (card.media) used.insert(card.media->file);
}

}  // namespace

FileRemovals::FileRemovals(FeatureHost& host, const SavedLayouts& layouts, RemovalsReach reach, QObject* parent)
    : QObject(parent), host_(host), layouts_(layouts), reach_(std::move(reach)) {}

FileRemovals::~FileRemovals() = default;

void FileRemovals::add(const QString& name) {
    pending_.insert(name);
    emit changed();
}

std::set<QString> FileRemovals::mediaInUse() const {
    std::set<QString> used;
    for (const FeatureHost::BoardHandle& b : host_.boards()) used.merge(b->mediaFiles());
    if (const auto& logo = host_.settings().logo) used.insert(logo->file);
    if (const std::optional<QString> stored = reach_.storedLogo()) used.insert(*stored);
    for (const SavedLayout& layout : layouts_.all()) addLayoutMedia(layout, used);
    return used;
}

void FileRemovals::flush() {
    const std::shared_ptr<Storage>& storage = host_.storage();
    // The file may still name what memory no longer does.
    if (!storage || !reach_.boardsSaved()) return;

    // A boards file set aside at start may name pictures the boards in memory
    // let go: only the ones written this run, which it cannot name, may go.
    // One set aside at an earlier start is kept for the user as it was, and
    // so is what it names; one that cannot be looked in may name anything.
    const auto problem = storage->loadProblem();
    const std::optional<std::vector<QByteArray>> aside = storage->setAsideBoards();
    const bool setAside = (problem && problem->kind == Storage::LoadProblem::Kind::fileSetAside) || !aside;
    const auto namedAside = [&aside](const QString& name) {
        const QByteArray text = name.toUtf8();
        return aside && std::any_of(aside->begin(), aside->end(), [&](const QByteArray& b) { return b.contains(text); });
    };
    const std::set<QString> used = mediaInUse();
    std::set<QString> candidates = storage->savedThisSession();
    if (!setAside) candidates.insert(pending_.begin(), pending_.end());
    for (const QString& name : candidates) {
        if (used.count(name) || storage->keptEntriesUse(name) || namedAside(name)) continue;
        try {
            storage->removeMedia(name);
        } catch (const std::exception&) {
            Log::passedOver(lcModel(), QStringLiteral("deleting the unused picture %1").arg(name));
        }
    }
    const bool hadPending = !pending_.empty();
    pending_.clear();
    if (hadPending) emit changed();

    // Video copies are swept only when the boards in memory are all the boards:
    // after a load that set the file aside or could not read it, the boards on
    // disk may name copies these do not.
    if (!reach_.boardsAllRead() || setAside) return;
    dropUnusedVideoCopies(namedAside);
}

void FileRemovals::dropUnusedVideoCopies(const std::function<bool(const QString&)>& namedAside) {
    const std::shared_ptr<Storage>& storage = host_.storage();
    // Compared by the names of the files they are: every copy has a fresh
    // name in the one videos folder, and the boards may name that folder by
    // another path than it is reached by now (a linked home, a renamed mount,
    // a home restored under another name, where the old path is no more).
    std::vector<QString> named;
    for (const FeatureHost::BoardHandle& b : host_.boards()) {
        for (const QString& copy : b->videoCopies()) named.push_back(copy);
        // A movie that already lay in the videos folder is played from there, without a copy of its own.
        for (const HeroVideo& v : b->allVideos()) named.push_back(v.path);
    }
    for (const SavedLayout& layout : layouts_.all())
        for (const FreeCard& card : layout.free)
            if (card.video && card.video->copy) named.push_back(*card.video->copy);
    const std::optional<std::set<QString>> usedNames = StoredFileNames::within(std::move(named));
    if (!usedNames) {
        // A board's video on a drive that stopped answering: which copies it
        // plays cannot be told, so every copy stays for a later quit.
        qCWarning(lcModel) << "Video copies: a board's video file did not answer; no copy is deleted this time";
        return;
    }
    for (const QString& path : storage->videoCopies()) {
        const std::vector<QString> own = StoredFileNames::of(path);
        if (std::any_of(own.begin(), own.end(), [&](const QString& name) { return usedNames->count(name) > 0; }) ||
            storage->keptEntriesUse(own.front()) || namedAside(own.front()))
            continue;
        try {
            storage->removeVideoCopy(path);
        } catch (const std::exception&) {
            Log::passedOver(lcModel(), QStringLiteral("deleting the unused video copy %1").arg(path));
        }
    }
}

}  // namespace wendle
