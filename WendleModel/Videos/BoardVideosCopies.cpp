#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WendleLog.h"

#include <algorithm>
#include <map>

// The boards' videos copied into the store in the background: claimed on the
// GUI thread, checked and copied on the copier's thread, recorded back here.
namespace wendle {

void BoardVideos::copyVideosIn(const std::optional<std::vector<QUuid>>& boards) {
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!storage || copiesStopped_) return;
    std::vector<VideoCopier::Wanted> wanted;
    std::map<QString, std::size_t> wantedAt;
    for (const FeatureHost::BoardHandle& board : host_.boards()) {
        if (boards && std::find(boards->begin(), boards->end(), board->id) == boards->end()) continue;
        for (const HeroVideo& video : board->allVideos()) {
            if (video.path.isEmpty() || videosBeingCopied_.contains(video.path)) continue;
            const auto [at, fresh] = wantedAt.try_emplace(video.path, wanted.size());
            if (fresh) wanted.push_back({video.path, {}});
            wanted[at->second].copies.push_back(video.copy);
        }
    }
    if (wanted.empty()) return;
    for (const VideoCopier::Wanted& w : wanted) videosBeingCopied_.insert(w.path);
    if (!copier_) {
        copier_ = std::make_unique<VideoCopier>(storage, [this](const VideoCopier::Ended& ended) {
            // Dropped by Qt when the videos are gone first.
            QMetaObject::invokeMethod(this, [this, ended] { landVideoCopy(ended); }, Qt::QueuedConnection);
        });
    }
    copier_->add(std::move(wanted));
}

void BoardVideos::stopCopies() {
    copiesStopped_ = true;
    if (copier_) copier_->stop();
}

void BoardVideos::boardsDeleted() {
    if (!copier_ || videosBeingCopied_.empty()) return;
    std::set<QString> unused = videosBeingCopied_;
    for (const FeatureHost::BoardHandle& board : host_.boards())
        for (const HeroVideo& video : board->allVideos()) unused.erase(video.path);
    if (!unused.empty()) copier_->drop(unused);
}

void BoardVideos::landVideoCopy(const VideoCopier::Ended& ended) {
    videosBeingCopied_.erase(ended.path);
    bool found = false;
    for (const QString& name : ended.folderNames) found = videosFolderNames_.insert(name).second || found;
    if (found) emit copiesFound();
    if (ended.outcome == VideoCopier::Outcome::failed &&
        copyFailuresLogged_.emplace(ended.path, static_cast<int>(ended.problem)).second)
        qCInfo(lcModel).noquote() << "Video copies: no copy of" << ended.path << "-" << ended.detail;
    if (ended.outcome != VideoCopier::Outcome::copied || !ended.copy) return;
    // Taken first: each update replaces the model's list of boards. A board
    // whose video was undone while it was copied holds it in a kept step
    // alone, which takes the copy so that Redo brings the video back with it.
    // A video whose copy counts keeps it: cameras name the clips of every card
    // alike, so the file now at the path may be another clip than its copy.
    std::vector<QUuid> boards;
    for (const FeatureHost::BoardHandle& board : host_.boards()) boards.push_back(board->id);
    for (const QUuid& board : boards)
        host_.updateQuietlyOrKept(board, [&](Board& b) { b.setVideoCopy(ended.path, *ended.copy, ended.unusable); });
}

QString BoardVideos::videoFile(const HeroVideo& video) const {
    if (!host_.storage()) return video.path;
    return video.fileWithin(host_.storage()->videosFolder(), videosFolderNames_);
}

}  // namespace wendle
