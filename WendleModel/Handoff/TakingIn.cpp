#include "WendleModel/Handoff/BoardHandoff.h"

#include "WendleCore/Board/ColumnParents.h"
#include "WendleCore/Board/ShotIds.h"
#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/UndoHistory.h"
#include "WendleModel/WendleLog.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <set>
#include <utility>

// A received project joins the boards here. It comes home in place over the
// away project it left as; it is new here when no board here has its ids; in
// every other case it arrives as a copy with fresh ids beside what is here.
namespace wendle {

namespace {

// The received boards as they will be kept: no away mark, no card inside
// itself or a card the board does not hold, no two scenes or shots with one
// id, each video playing from its copy here, and no copy of a video that names
// a file outside this store's videos folder (a file of the other computer,
// never ours to read, send or delete).
// Every video the board keeps (those allVideos lists), changed in place; a
// free card is written only when its video changes, its list being shared.
void changeArrivedVideos(Board& b, const std::function<void(HeroVideo&)>& change) {
    if (b.hero) change(*b.hero);
    if (b.heroList)
        for (HeroVideo& v : *b.heroList) change(v);
    for (std::size_t i = 0; i < b.free.size(); ++i) {
        const FreeCard& c = std::as_const(b.free)[i];
        if (!c.video) continue;
        HeroVideo changed = *c.video;
        change(changed);
        if (!(changed == *c.video)) b.free[i].video = std::move(changed);
    }
    if (b.trash)
        for (TrashItem& t : *b.trash)
            if (t.card && t.card->video) change(*t.card->video);
}

std::vector<Board> preparedArrivals(std::vector<Board> boards, const std::map<QString, QString>& videoCopies,
                                    const QString& videosFolder) {
    const QString ours = QDir::cleanPath(videosFolder);
    for (Board& b : boards) {
        b.away.reset();
        for (const QUuid& card : ColumnParents::repair(b))
            qCWarning(lcModel) << "card" << card << "of a board brought here sat in no card of its board; it lies on the board";
        for (const QUuid& shot : ShotIds::repair(b))
            qCWarning(lcModel) << "a shot of a board brought here shared the id" << shot << "with another; it has one of its own";
        for (const QUuid& scene : ShotIds::repairScenes(b))
            qCWarning(lcModel) << "a scene of a board brought here shared the id" << scene << "with another; it has one of its own";
        for (const auto& [original, copy] : videoCopies) b.setVideoCopy(original, copy);
        changeArrivedVideos(b, [&](HeroVideo& v) {
            if (v.copy && QFileInfo(QDir::cleanPath(*v.copy)).path() != ours) v.copy.reset();
        });
    }
    return boards;
}

}  // namespace

void BoardHandoff::takeIn(HandoffPackage package, const std::map<QString, QString>& videoCopies) {
    const QUuid project = package.project;
    std::vector<Board> arrivals = preparedArrivals(std::move(package.boards), videoCopies, host_.storage()->videosFolder());
    std::set<QUuid> received;
    for (const Board& b : arrivals) received.insert(b.id);

    const FeatureHost::Boards& here = host_.boards();
    const FeatureHost::BoardHandle projectHere = host_.boardHandle(project);
    std::set<QUuid> tree;
    if (projectHere) {
        const auto links = UndoHistory::parentLinks(here);
        for (const QUuid& id : links.ids)
            if (UndoHistory::rootProject(id, links.parents) == project) tree.insert(id);
    }
    bool fits = true;
    for (const FeatureHost::BoardHandle& b : here)
        if (received.count(b->id) && !tree.count(b->id)) fits = false;

    FeatureHost::Boards next;
    if (projectHere && projectHere->away && fits) {
        // Home in place: where the project stood among the boards outside it.
        std::set<QString> oldFiles, newFiles;
        std::size_t at = 0;
        bool found = false;
        for (const FeatureHost::BoardHandle& b : here) {
            if (b->id == project) found = true;
            if (tree.count(b->id)) {
                const std::set<QString> used = b->mediaFiles();
                oldFiles.insert(used.begin(), used.end());
                continue;
            }
            if (!found) ++at;
            next.push_back(b);
        }
        for (const Board& b : arrivals) {
            const std::set<QString> used = b.mediaFiles();
            newFiles.insert(used.begin(), used.end());
        }
        FeatureHost::Boards home;
        for (Board& b : arrivals) home.push_back(std::make_shared<const Board>(std::move(b)));
        next.insert(next.begin() + std::ptrdiff_t(at), home.begin(), home.end());
        host_.setBoards(std::move(next));
        for (const QString& file : oldFiles)
            if (!newFiles.count(file)) host_.giveUpFile(file);
        // The boards shown were replaced: what was picked or typed in there
        // may name things the arrived boards do not hold.
        host_.clearLastRecord();
        if (const std::optional<QUuid> shown = host_.boardOnScreen(); shown && tree.count(*shown)) {
            host_.setSelection(std::nullopt);
            host_.setEditing(std::nullopt);
        }
        host_.dropVanishedPicks();
    } else {
        std::vector<Board> adding = std::move(arrivals);
        if (!(fits && !projectHere)) {
            try {
                adding = Handoff::asCopy(adding, project, host_.now()).boards;
            } catch (const Handoff::Problem& p) {
                qCWarning(lcModel) << "A received project was not taken in:" << p.what();
                return;
            }
        }
        for (Board& b : adding) next.push_back(std::make_shared<const Board>(std::move(b)));
        next.insert(next.end(), here.begin(), here.end());
        host_.setBoards(std::move(next));
    }
    host_.forgetHistory(project);
    host_.forgetHistory(std::nullopt);
    if (const std::optional<QUuid> shown = host_.boardOnScreen(); shown && !host_.boardHandle(*shown))
        host_.showBoard(std::nullopt);
    host_.boardsChanged();
}

}  // namespace wendle
