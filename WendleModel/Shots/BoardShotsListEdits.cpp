/*
 * Edits go through host_.update, which is handed a function that works on the board it is passed;
 * what must follow the change, such as giving up files, is read from locals that function fills
 * in. A shot from the add sheet takes a longer way: commitAddShot has its picture copied or
 * imported first, then adds the shot with whatever frame came of it. Deletion runs from
 * deleteShot, which may ask first, through confirmDeleteShot to removeShot. Removing a shot or a
 * scene also clears the free cards tied to the lost shots.
 */
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>
#include <set>

// Editing a board's shot list. Every edit is one change of the board (one
// undo step, nothing on a board that is away); numbers are rewritten by every
// add, removal, move and regrouping. Files a removal lets go of are given up
// only after the change, so Undo brings the shot back with its picture.
namespace wendle {

namespace {

// The number read as a whole number ("+7" and "007" are 7, "12A" is 0) as two digits at least.
QString paddedShotNumber(const QString& number) {
    bool whole = false;
    // The width is a minimum: 7 gives "07", while 123 stays "123". Empty or overflowing text
    // leaves `whole` false and gives "00".
    const qlonglong value = number.toLongLong(&whole);
    return QString::asprintf("%02lld", whole ? value : 0LL);
}

}  // namespace

// Called from inside a board change, so the cards and their lines go in the same step as the
// shots. The card ids are gathered first because lines know cards only by id, and must still be
// matched once the cards are gone.
void BoardShots::removeShotCards(Board& board, const std::set<QUuid>& shots) {
    std::set<QUuid> cards;
    for (const FreeCard& card : board.free)
        if (card.shot && shots.count(*card.shot)) cards.insert(card.id);
    if (cards.empty()) return;
    board.free.removeIf([&](const FreeCard& card) { return cards.count(card.id) != 0; });
    // Either end of a line may be unset; one end on a removed card is enough to drop the line.
    board.lines.removeIf([&](const Line& line) {
        return (line.from && cards.count(*line.from)) || (line.to && cards.count(*line.to));
    });
}

// The id comes back whether or not a board took the shot, so it is no proof that the shot was
// added.
QUuid BoardShots::addShot(Shot shot, std::int64_t scene, const QUuid& board) {
    const QUuid id = shot.id;
    host_.update(board, [&](Board& b) { ShotList::add(shot, scene, b.scenes); });
    return id;
}

// A picture that can't be copied or read doesn't cost the user the shot: it is added without a
// frame and the problem is shown.
BoardShots::Task BoardShots::commitAddShot() {
    if (!addShot_) return Tasks::done();
    // A copy, since the sheet's draft is cleared next while the landing callbacks still need it.
    const AddShotDraft draft = *addShot_;
    // The sheet closes at once; the shot lands with its frame.
    setAddShot(std::nullopt);
    Shot shot = Board::blankShot();
    shot.summary = draft.summary.trimmed();
    shot.framing = draft.framing;
    shot.movement = draft.movement;
    // The scene chosen, by its id: scenes may come or go while the frame is made.
    std::optional<QUuid> chosen;
    // With three scenes, a drafted 7 picks index 2 and -1 picks 0. The check for no scenes must
    // come first: the clamp's upper bound would otherwise be -1, below its lower one.
    if (const FeatureHost::BoardHandle b = host_.boardHandle(draft.boardID); b && !b->scenes.empty())
        chosen = b->scenes[std::size_t(std::clamp<std::int64_t>(draft.scene, 0, std::int64_t(b->scenes.size()) - 1))].id;
    // Captures by value, because the landing callbacks keep a copy that runs after this method has
    // returned.
    const auto add = [this, draft, chosen](Shot made, const std::optional<MediaItem>& frame, std::optional<QString> problem) {
        made.frame = frame;
        bool taken = false;
        // A step of its own, whatever is being typed when the frame lands.
        host_.clearLastRecord();
        host_.update(draft.boardID, [&](Board& b) {
            // If the chosen scene was at 2 and one before it has gone, the search gives 1. With no
            // scene chosen, or the chosen one gone, the drafted position is passed on as it was.
            std::int64_t scene = draft.scene;
            if (chosen) {
                const auto at = std::find_if(b.scenes.begin(), b.scenes.end(), [&](const ShotScene& s) { return s.id == *chosen; });
                if (at != b.scenes.end()) scene = std::int64_t(at - b.scenes.begin());
            }
            ShotList::add(made, scene, b.scenes);
            taken = true;
        });
        // A frame whose shot no board took would leave its file used by nothing.
        if (frame && !taken) host_.giveUpFile(frame->file);
        if (problem) host_.setProblem(std::move(problem));
    };
    if (draft.source == AddShotDraft::Source::board && draft.boardPicture)
        return photoLandings_.land<Landed>(this, copyPicture(*draft.boardPicture), [add, shot](const QFuture<Landed>& f) {
            const Landed copy = f.resultCount() ? f.result() : Landed{};
            add(shot, copy.item, copy.item ? std::nullopt : std::optional<QString>(WendleWords::pictureNotCopied()));
        });
    if (draft.source == AddShotDraft::Source::upload && draft.photo)
        return photoLandings_.land<PhotoIntake::Taken>(this, photoMedia(*draft.photo), [add, shot](const QFuture<PhotoIntake::Taken>& f) {
            const PhotoIntake::Taken taken = f.resultCount() ? f.resultAt(0) : PhotoIntake::Taken{};
            add(shot, taken.item,
                taken.item ? std::nullopt
                           : std::optional<QString>(taken.storeFailure ? WendleWords::couldNotSave(*taken.storeFailure)
                                                                       : WendleWords::photoUnreadable()));
        });
    // Without a picture there is nothing to wait for: the shot is added before the method returns.
    add(shot, std::nullopt, std::nullopt);
    return Tasks::done();
}

// `change` isn't called when the shot is not found. The reference it gets is good only during the
// call.
void BoardShots::updateShot(const QUuid& shot, const QUuid& board, const std::function<void(Shot&)>& change) {
    host_.update(board, [&](Board& b) {
        if (Shot* found = shotIn(b, shot)) change(*found);
    });
}

void BoardShots::toggleDone(const QUuid& shot, const QUuid& board) {
    // Taken before the tick, as noteLocalTicks is given the boards as they stood before it.
    const FeatureHost::Boards before = host_.boards();
    host_.clearLastRecord();
    updateShot(shot, board, [](Shot& s) { s.done = !s.done; });
    host_.noteLocalTicks(before);
}

void BoardShots::removeShot(const QUuid& shot, const QUuid& board) {
    std::optional<QString> frame;
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        // Cleared at the start so that the result rests on this run of the function alone.
        frame.reset();
        if (const std::optional<Shot> removed = ShotList::remove(shot, b.scenes); removed && removed->frame)
            frame = removed->frame->file;
        // Runs even when the list held no such shot, so cards still tied to its id go too.
        removeShotCards(b, {shot});
    });
    // The change runs only on a board there to take it (never an away one).
    if (frame) host_.giveUpFile(*frame);
}

// A blank shot goes without asking; one that is no longer on the board only clears the picked
// shot.
void BoardShots::deleteShot(const QUuid& shot, const QUuid& board) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    std::optional<Shot> found;
    if (b)
        for (const Shot& s : b->shots())
            if (s.id == shot) {
                found = s;
                break;
            }
    if (!found) {
        host_.setPickedShot(std::nullopt);
        return;
    }
    if (found->isBlank()) return confirmDeleteShot(shot, board);
    setAskDeleteShot(shot);
}

// The title goes without a number when nothing is asked, or when the board, the shot or its number
// is missing.
QString BoardShots::deleteShotTitle(const QUuid& board) const {
    const std::optional<QUuid>& asked = askDeleteShot_;
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (asked && b)
        for (const Shot& s : b->shots())
            if (s.id == *asked && !s.number.isEmpty())
                return WendleWords::deleteShotTitle(paddedShotNumber(s.number));
    return WendleWords::deleteShotTitle(std::nullopt);
}

void BoardShots::confirmDeleteShot(const QUuid& shot, const QUuid& board) {
    host_.clearLastRecord();
    removeShot(shot, board);
    // Another shot picked meanwhile stays picked.
    if (host_.pickedShot() == shot) host_.setPickedShot(std::nullopt);
    setAskDeleteShot(std::nullopt);
}

void BoardShots::groupBySetup(const QUuid& scene, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        const auto found = std::find_if(b.scenes.begin(), b.scenes.end(), [&](const ShotScene& s) { return s.id == scene; });
        if (found == b.scenes.end()) return;
        ShotList::groupBySetup(*found);
        // Must follow the grouping, since the numbers go by the new order.
        ShotList::renumber(b.scenes);
    });
}

void BoardShots::moveShot(const QUuid& shot, const QUuid& nextTo, bool after, const QUuid& board) {
    // A shot let go on itself asks for no change at all.
    if (shot == nextTo) return;
    host_.update(board, [&](Board& b) { ShotList::move(shot, nextTo, after, b.scenes); });
}

void BoardShots::moveShot(const QUuid& shot, std::int64_t toScene, bool atStart, const QUuid& board) {
    host_.update(board, [&](Board& b) {
        if (toScene < 0 || toScene >= std::int64_t(b.scenes.size())) return;
        // The end is counted with the shot still in its old place: moved to the end of its own
        // scene of three, it is sent to index 3, not 2.
        const std::int64_t index = atStart ? 0 : std::int64_t(b.scenes[std::size_t(toScene)].shots.size());
        ShotList::move(shot, toScene, index, b.scenes);
    });
}

void BoardShots::addScene(const QUuid& board) {
    host_.update(board, [&](Board& b) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = WendleWords::sceneTitle(b.scenes.size() + 1);
        // A new scene carries on with the last one's location and day; the first scene has none to
        // take over.
        if (!b.scenes.empty()) {
            scene.location = b.scenes.back().location;
            scene.day = b.scenes.back().day;
        }
        b.scenes.push_back(std::move(scene));
    });
}

void BoardShots::updateScene(const QUuid& scene, const QUuid& board, const std::function<void(ShotScene&)>& change) {
    host_.update(board, [&](Board& b) {
        const auto found = std::find_if(b.scenes.begin(), b.scenes.end(), [&](const ShotScene& s) { return s.id == scene; });
        if (found != b.scenes.end()) change(*found);
    });
}

void BoardShots::removeScene(const QUuid& scene, const QUuid& board) {
    std::vector<QString> frames;
    bool removed = false;
    host_.update(board, [&](Board& b) {
        frames.clear();
        const auto found = std::find_if(b.scenes.begin(), b.scenes.end(), [&](const ShotScene& s) { return s.id == scene; });
        if (found == b.scenes.end()) return;
        std::set<QUuid> shots;
        for (const Shot& shot : found->shots) {
            shots.insert(shot.id);
            if (shot.frame) frames.push_back(shot.frame->file);
        }
        // Erasing invalidates `found`, so the shot ids and frame files are collected before it.
        b.scenes.erase(found);
        removeShotCards(b, shots);
        ShotList::renumber(b.scenes);
        removed = true;
    });
    if (removed)
        for (const QString& file : frames) host_.giveUpFile(file);
}

}  // namespace wendle
