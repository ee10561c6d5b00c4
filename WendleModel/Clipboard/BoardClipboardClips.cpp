#include "WendleModel/Clipboard/BoardClipboard.h"

#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PastedPictures.h"
#include "WendleModel/WendleLog.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <cmath>
#include <functional>
#include <map>

// Clips: the picked things of a board copied with their pictures' bytes, and
// a clip placed on a board as new things with new ids and new media files.
namespace wendle {

namespace {

const FreeCard* clipCardWithId(const Board& board, const QUuid& id) {
    const auto c = std::find_if(board.free.begin(), board.free.end(), [&](const FreeCard& x) { return x.id == id; });
    return c == board.free.end() ? nullptr : &*c;
}

std::vector<FreeCard> clipCards(const Board& board, const std::set<QUuid>& picked) {
    std::vector<FreeCard> cards;
    std::set<QUuid> taken;
    for (const FreeCard& c : board.free)
        if (picked.count(c.id) && c.kind != FreeKind::board) cards.push_back(c), taken.insert(c.id);
    const std::set<QUuid> parents = taken;
    for (const FreeCard& c : board.free)
        if (c.parent && parents.count(*c.parent) && c.kind != FreeKind::board && !taken.count(c.id))
            cards.push_back(c), taken.insert(c.id);
    for (FreeCard& c : cards) {
        if (!c.parent || taken.count(*c.parent)) continue;
        const FreeCard* column = clipCardWithId(board, *c.parent);
        c.x = (column ? column->x : c.x) + 20;
        c.y = (column ? column->y : c.y) + 60;
        c.parent.reset();
    }
    return cards;
}

// The box of the clip's top-level cards, else of its lines.
Rect clipBox(const std::vector<FreeCard>& cards, const std::vector<Line>& lines) {
    Rect box = Rect::null();
    for (const FreeCard& c : cards)
        if (!c.parent) box = box.united(FreeLayout::frame(c));
    if (!box.isNull()) return box;
    std::vector<double> xs, ys;
    for (const Line& l : lines) xs.insert(xs.end(), {l.x1, l.x2}), ys.insert(ys.end(), {l.y1, l.y2});
    const auto span = [](const std::vector<double>& v) {
        if (v.empty()) return std::pair{0.0, 0.0};
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return std::pair{*lo, *hi};
    };
    const auto [x0, x1] = span(xs);
    const auto [y0, y1] = span(ys);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

std::optional<CardClip> BoardClipboard::makeClip(const QUuid& boardId) const {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const std::set<QUuid> picked = this->picked();
    if (!board || picked.empty()) return std::nullopt;
    CardClip clip;
    clip.board = board->id;
    clip.cards = clipCards(*board, picked);
    std::set<QUuid> inClip;
    for (const FreeCard& c : clip.cards) inClip.insert(c.id);
    for (const Line& l : board->lines)
        if (picked.count(l.id) || (l.from && inClip.count(*l.from) && l.to && inClip.count(*l.to)))
            clip.lines.push_back(l);
    for (const BoardSection& s : board->sections)
        for (const MediaItem& m : s.items)
            if (picked.count(m.id)) clip.pictures.push_back(m);
    for (const Shot& shot : board->shots())
        if (std::any_of(clip.cards.begin(), clip.cards.end(), [&](const FreeCard& c) { return c.shot == shot.id; }))
            clip.shots.push_back(shot);
    if (clip.cards.empty() && clip.lines.empty() && clip.pictures.empty()) return std::nullopt;
    carryPending(clip, clip.media);
    return clip;
}

void BoardClipboard::carryPending(const CardClip& clip, std::map<QString, QByteArray>& into) const {
    for (const QString& file : uncarried(clip))
        if (auto bytes = pictures_.pasted().bytes(file)) into[file] = std::move(*bytes);
}

std::vector<QString> BoardClipboard::uncarried(const CardClip& clip) {
    std::vector<QString> files;
    for (const QString& file : clip.filesUsed())
        if (!clip.media.count(file) && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    return files;
}

void BoardClipboard::readStoredMedia(CardClip& clip, const Storage& storage, const ReadSeen& seen) {
    for (const QString& file : uncarried(clip))
        if (auto bytes = storage.mediaData(file)) {
            if (seen) seen(bytes->size());
            clip.media[file] = std::move(*bytes);
        }
}

namespace {

// The clip's cards, with its pictures as new picture cards in a grid below
// them (around the view's centre when the clip has no cards).
std::vector<FreeCard> cardsWithPictures(const CardClip& clip, const Point& camera) {
    std::vector<FreeCard> cards = clip.cards;
    if (clip.pictures.empty()) return cards;
    const Rect top = clipBox(cards, {});
    const bool none = top.isNull();
    const double left = none ? camera.x - 400 : top.minX();
    const double gridTop = none ? camera.y - 120 : top.maxY() + 40;
    std::vector<double> aspects;
    for (const MediaItem& m : clip.pictures) aspects.push_back(m.aspect);
    const std::vector<Rect> frames = FreeLayout::grid(aspects, Point{left + 400, gridTop}, 20);
    for (std::size_t i = 0; i < frames.size() && i < clip.pictures.size(); ++i)
        cards.push_back(GroupSteps::imageCard(QUuid::createUuid(), frames[i].x, frames[i].y, frames[i].width, clip.pictures[i]));
    return cards;
}

// The pictures of the cards and of their shots' frames, in the order they are
// copied, and each card's shot in the clip.
struct ClipPictures {
    std::vector<const std::optional<MediaItem>*> pictures;
    std::vector<const Shot*> cardShots;
};

ClipPictures picturesOf(const std::vector<FreeCard>& cards, const CardClip& clip) {
    ClipPictures out;
    for (const FreeCard& old : cards) {
        out.pictures.push_back(&old.media);
        const auto shot = old.shot ? std::find_if(clip.shots.begin(), clip.shots.end(), [&](const Shot& s) { return s.id == *old.shot; })
                                   : clip.shots.end();
        out.cardShots.push_back(shot != clip.shots.end() ? &*shot : nullptr);
        if (out.cardShots.back()) out.pictures.push_back(&out.cardShots.back()->frame);
    }
    return out;
}

// The clip's things as they land: new ids, moved by `d`, with their copied pictures.
struct Placing {
    std::map<QUuid, QUuid> columnIds;  // a clip id: the new id of its first column
    std::map<QUuid, QUuid> landedIds;  // a clip id: the new id of its first card that landed
    std::vector<QUuid> noted;          // the top things, in the clip's order
    std::vector<FreeCard> placed;
    std::vector<Shot> shots;
    std::vector<Line> lines;
};

// A picture card whose picture could not be copied is left out; a shot card
// takes a copy of its shot, not done, with its frame's copy. A card whose shot
// the clip does not hold stands for none: another program's clip may name a
// shot of the board, which deleting the card would take with it.
void placeCards(Placing& p, const std::vector<FreeCard>& cards, const std::vector<const Shot*>& cardShots,
                std::vector<std::optional<MediaItem>>& copies, const Point& d) {
    auto nextCopy = copies.begin();
    // Every card lands under an id of its own, even two that share one in the
    // clip (another program's): a column's cards go into the first column
    // with its id, and lines end at the first card with the id that landed.
    std::vector<QUuid> ids;
    for (const FreeCard& c : cards) {
        ids.push_back(QUuid::createUuid());
        if (c.kind == FreeKind::column) p.columnIds.emplace(c.id, ids.back());
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const FreeCard& old = cards[i];
        FreeCard c = old;
        c.id = ids[i];
        const auto column = old.parent ? p.columnIds.find(*old.parent) : p.columnIds.end();
        c.parent = column != p.columnIds.end() ? std::optional<QUuid>(column->second) : std::nullopt;
        if (!c.parent) {
            c.x = std::max(c.x + d.x, 20.0);
            c.y = std::max(c.y + d.y, 20.0);
            p.noted.push_back(c.id);
        }
        c.media = std::move(*nextCopy++);
        std::optional<MediaItem> frame;
        if (cardShots[i]) frame = std::move(*nextCopy++);
        if (c.kind == FreeKind::image && !c.media) continue;
        if (const Shot* shot = c.shot ? cardShots[i] : nullptr) {
            Shot copy = *shot;
            copy.id = QUuid::createUuid();
            copy.done = false;
            copy.frame = std::move(frame);
            c.shot = copy.id;
            p.shots.push_back(std::move(copy));
        } else {
            c.shot.reset();
        }
        p.landedIds.emplace(old.id, c.id);
        p.placed.push_back(std::move(c));
    }
}

// Lines keep only the ends whose cards landed.
void placeLines(Placing& p, const std::vector<Line>& clipLines, const Point& d) {
    for (const Line& old : clipLines) {
        Line l = old;
        l.id = QUuid::createUuid();
        const auto mapEnd = [&](const std::optional<QUuid>& end) {
            const auto landed = end ? p.landedIds.find(*end) : p.landedIds.end();
            return landed != p.landedIds.end() ? std::optional<QUuid>(landed->second) : std::nullopt;
        };
        l.from = mapEnd(old.from);
        l.to = mapEnd(old.to);
        l.x1 += d.x, l.x2 += d.x, l.y1 += d.y, l.y2 += d.y;
        p.noted.push_back(l.id);
        p.lines.push_back(std::move(l));
    }
}

// Every number of the landing things is finite: a clip spread wider than
// numbers reach (another program's) moved by the centring offset is not.
bool finitePlacing(const Placing& p) {
    const auto finite = [](std::initializer_list<std::optional<double>> values) {
        return std::all_of(values.begin(), values.end(), [](const std::optional<double>& v) { return !v || std::isfinite(*v); });
    };
    return std::all_of(p.placed.begin(), p.placed.end(),
                       [&](const FreeCard& c) { return finite({c.x, c.y, c.width, c.height}); }) &&
           std::all_of(p.lines.begin(), p.lines.end(),
                       [&](const Line& l) { return finite({l.x1, l.y1, l.x2, l.y2, l.curve}); });
}

// The top things that landed, to be picked.
std::set<QUuid> landedPick(const Placing& p) {
    std::set<QUuid> topPlaced;
    for (const FreeCard& c : p.placed)
        if (!c.parent) topPlaced.insert(c.id);
    for (const Line& l : p.lines) topPlaced.insert(l.id);
    std::set<QUuid> pick;
    for (const QUuid& id : p.noted)
        if (topPlaced.count(id)) pick.insert(id);
    return pick;
}

}  // namespace

std::vector<std::optional<MediaItem>> BoardClipboard::plannedCopies(
    const std::vector<const std::optional<MediaItem>*>& pictures, const CardClip& clip,
    std::vector<PastedPictures::Picture>& toWrite) const {
    std::vector<std::optional<MediaItem>> out(pictures.size());
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!storage) return out;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::optional<MediaItem>& picture = *pictures[i];
        if (!picture) continue;
        std::optional<QByteArray> bytes;
        if (const auto carried = clip.media.find(picture->file); carried != clip.media.end()) bytes = carried->second;
        else bytes = pictures_.pasted().bytes(picture->file);
        if (!bytes) {
            // Gone from the store since it was copied (deleted as unused at
            // quit, or another store's): the card lands without it.
            qCWarning(lcModel) << "a pasted" << (FileKinds::isDocument(picture->file) ? "document" : "picture")
                               << "is not in the store:" << picture->file;
            continue;
        }
        MediaItem copy = *picture;
        copy.id = QUuid::createUuid();
        copy.file = Storage::newMediaName(QFileInfo(picture->file).suffix());
        toWrite.push_back({copy.file, std::move(*bytes)});
        out[i] = std::move(copy);
    }
    return out;
}

void BoardClipboard::writeCopies(std::vector<PastedPictures::Picture> toWrite, const QUuid& boardId) {
    pictures_.pasted().store(host_.storage(), std::move(toWrite), this, [this, boardId](const std::set<QString>& failed) {
        if (!failed.empty()) dropUnstoredPictures(failed, boardId);
    });
}

void BoardClipboard::placeClip(const CardClip& clip, const QUuid& boardId, std::optional<Point> offset) {
    if (!host_.boardHandle(boardId)) return;
    const Point camera = host_.camera();
    const std::vector<FreeCard> cards = cardsWithPictures(clip, camera);
    const Rect box = clipBox(cards, clip.lines);
    Point d = offset ? *offset : Point{camera.x - box.w() / 2 - box.minX(), camera.y - box.h() / 2 - box.minY()};
    // Near the board's left or top edge the clip moves in as a whole, to 20
    // from it, so its cards keep their places among each other.
    std::set<QUuid> inClip;
    for (const FreeCard& c : cards) inClip.insert(c.id);
    double left = std::numeric_limits<double>::infinity(), top = left;
    for (const FreeCard& c : cards)
        if (!c.parent || !inClip.count(*c.parent)) left = std::min(left, c.x), top = std::min(top, c.y);
    if (std::isfinite(left)) d.x = std::max(d.x, 20.0 - left);
    if (std::isfinite(top)) d.y = std::max(d.y, 20.0 - top);

    // The pictures of the cards and of their shots' frames, stored anew all at once.
    const ClipPictures pictures = picturesOf(cards, clip);
    std::vector<PastedPictures::Picture> toWrite;
    std::vector<std::optional<MediaItem>> copies = plannedCopies(pictures.pictures, clip, toWrite);

    Placing p;
    placeCards(p, cards, pictures.cardShots, copies, d);
    placeLines(p, clip.lines, d);
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !finitePlacing(p)) {
        qCWarning(lcModel) << "a clip too wide to place was left on the clipboard";
        return;
    }
    host_.clearLastRecord();
    bool took = false;
    host_.update(boardId, [&](Board& b) {
        took = true;
        for (FreeCard c : p.placed) {
            c.z = b.nextZ();
            b.free.push_back(std::move(c));
        }
        b.lines.insert(b.lines.end(), p.lines.begin(), p.lines.end());
        for (Shot& s : p.shots) {
            const auto last = static_cast<std::int64_t>(b.scenes.empty() ? 0 : b.scenes.size() - 1);
            ShotList::add(std::move(s), last, b.scenes);
        }
    });
    // Only the pictures of things that landed are written.
    if (!took) toWrite.clear();
    writeCopies(std::move(toWrite), boardId);
    pickPlaced(boardId, landedPick(p));
}

void BoardClipboard::dropUnstoredPictures(const std::set<QString>& failed, const QUuid& boardId) {
    const auto lost = [&](const std::optional<MediaItem>& m) { return m && failed.count(m->file) > 0; };
    // Pasted and undone meanwhile, the cards stand only in a kept step: Redo
    // brings them back without the pictures that were never written.
    host_.updateQuietlyOrKept(boardId, [&](Board& b) {
        std::set<QUuid> gone;
        for (const FreeCard& c : std::as_const(b.free))
            if (c.kind == FreeKind::image && lost(c.media)) gone.insert(c.id);
        b.free.removeIf([&](const FreeCard& c) { return gone.count(c.id) > 0; });
        b.free.editWhere([&](const FreeCard& c) { return lost(c.media); }, [](FreeCard& c) { c.media.reset(); });
        b.lines.editWhere([&](const Line& l) { return (l.from && gone.count(*l.from)) || (l.to && gone.count(*l.to)); },
                          [&](Line& l) {
                              if (l.from && gone.count(*l.from)) l.from.reset();
                              if (l.to && gone.count(*l.to)) l.to.reset();
                          });
        for (ShotScene& scene : b.scenes)
            for (Shot& shot : scene.shots)
                if (lost(shot.frame)) shot.frame.reset();
        for (BoardSection& section : b.sections)
            std::erase_if(section.items, [&](const MediaItem& m) { return failed.count(m.file) > 0; });
    });
}

}  // namespace wendle
