/*
 * Runs the edit commands by turning picked cards into a CardClip and clips back into cards.
 * boardCommand finds the board in front and hands it to the matching method. Copy and cut encode a
 * clip and write it; paste decodes one and places it, with pasteState_ counting the repeats. Clips
 * above kBigClip are encoded or decoded on the PictureReading pool, and landing carries the result
 * back to the model.
 */
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/WendleModel.h"

#include <QtConcurrent/QtConcurrentRun>
#include <numeric>

// The Edit commands on the board in front: Copy and Cut write a cards clip to
// the clipboard, Paste brings one back (shifted 30 points further with every
// paste of the same clipboard contents on its own board, centred on the view
// elsewhere), Duplicate places a copy without the clipboard, Select All picks
// every top-level card and line.
namespace wendle {

namespace {

Pasteboard::Contents contentsOf(const CardClip& clip, QByteArray bytes) {
    Pasteboard::Contents c;
    c.clip = std::move(bytes);
    c.text = clip.text();
    // The picture is offered as a JPEG only when the clip has no text and its bytes are really in
    // the clip.
    if (const auto file = clip.lonePicture(); file && !c.text && clip.media.count(*file)) c.jpeg = clip.media.at(*file);
    return c;
}

qint64 mediaBytes(const CardClip& clip) {
    // The sum starts as a qint64 because accumulate keeps the type of its start value; a plain 0
    // would add up in int.
    return std::accumulate(clip.media.begin(), clip.media.end(), qint64(0),
                           [](qint64 n, const auto& entry) { return n + entry.second.size(); });
}

}  // namespace

std::optional<QUuid> WendleModel::boardInFront() const {
    onModelThread();
    if (screen_.kind != Screen::Kind::board || tab_ != BoardTab::board) return std::nullopt;
    // The add-shot sheet is in front of the board: menu commands never reach behind it.
    if (shots_->addShot()) return std::nullopt;
    // So is the client preview, which lies over the whole window.
    if (printing_->clientPreview()) return std::nullopt;
    return screen_.id;
}

const WendleModel::PasteState& WendleModel::pasteState() const {
    onModelThread();
    return pasteState_;
}

// True means the command was taken, not that it is finished: a large clip is still being encoded
// or decoded when this returns.
bool WendleModel::boardCommand(BoardCommand command, const std::shared_ptr<Pasteboard>& pasteboard) {
    onModelThread();
    const std::optional<QUuid> board = boardInFront();
    if (!board) return false;
    switch (command) {
    case BoardCommand::copy:
        return pasteboard && copyPicked(*board, false, pasteboard);
    case BoardCommand::cut:
        return pasteboard && copyPicked(*board, true, pasteboard);
    case BoardCommand::paste:
        return pasteboard && paste(*board, pasteboard);
    case BoardCommand::duplicate:
        return duplicatePicked(*board);
    case BoardCommand::selectAll:
        selectAllCards(*board);
        return true;
    }
    return false;
}

bool WendleModel::copyPicked(const QUuid& board, bool cut, const std::shared_ptr<Pasteboard>& pasteboard) {
    std::optional<CardClip> clip = makeClip(board);
    if (!clip) return false;
    // Noted now, because a large clip is written later, when the user may have picked something
    // else. A cut must remove what was copied.
    std::set<QUuid> picked = marked_;
    if (selection_) picked.insert(*selection_);
    // The cut things leave only once their clip is on the clipboard.
    const auto written = [this, board, cut, pasteboard, picked](const CardClip& c, QByteArray bytes) {
        pasteboard->write(contentsOf(c, std::move(bytes)));
        // The change count is read after the write, so it belongs to this clip. Zero pastes so far
        // makes the first one land 30 points away.
        pasteState_ = PasteState{pasteboard->changeCount(), 0};
        if (!cut) return;
        setSelection(std::nullopt);
        // deleteSelection takes only the board, so the noted cards are made the marked ones first.
        setMarked(picked);
        deleteSelection(board);
    };
    // Media size stands in for the clip's size, which is known only after the encoding this test
    // is meant to place.
    if (mediaBytes(*clip) <= kBigClip) {
        std::optional<QByteArray> bytes = clip->encode();
        if (!bytes) return false;
        written(*clip, std::move(*bytes));
        return true;
    }
    auto shared = std::make_shared<const CardClip>(std::move(*clip));
    const QFuture<std::optional<QByteArray>> work =
        QtConcurrent::run(&PictureReading::pool(), [shared] { return shared->encode(); });
    landing<std::optional<QByteArray>>(this, work, [shared, written](const QFuture<std::optional<QByteArray>>& f) {
        // A cancelled run holds no result, so the count is checked before result() is read.
        // Without bytes nothing is written and nothing is cut.
        if (f.resultCount() && f.result()) written(*shared, *f.result());
    });
    return true;
}

bool WendleModel::paste(const QUuid& board, const std::shared_ptr<Pasteboard>& pasteboard) {
    const std::optional<QByteArray> bytes = pasteboard->clip();
    // Read along with the bytes, since the clipboard may change while a large clip is being
    // decoded.
    const qint64 count = pasteboard->changeCount();
    if (bytes && bytes->size() > kBigClip && bytes->size() <= CardClip::kLargest) {
        const QByteArray data = *bytes;
        const QFuture<std::optional<CardClip>> work =
            QtConcurrent::run(&PictureReading::pool(), [data] { return CardClip::decode(data); });
        landing<std::optional<CardClip>>(this, work, [this, board, count](const QFuture<std::optional<CardClip>>& f) {
            if (f.resultCount() && f.result()) pasteOwnClip(*f.result(), board, count);
        });
        return true;
    }
    if (bytes)
        if (const std::optional<CardClip> clip = CardClip::decode(*bytes)) {
            pasteOwnClip(*clip, board, count);
            return true;
        }
    // Reached when the clipboard holds no clip, or one decoded here that could not be read.
    return pasteFromOthers(board, *pasteboard);
}

void WendleModel::pasteOwnClip(const CardClip& read, const QUuid& board, qint64 count) {
    const CardClip clip = clipForPasting(read);
    if (const auto pick = pickedSectionPictures(board))
        if (pastePicturesIntoSection(clip, pick->first, pick->second, board)) return;
    // Pastes of the same contents shift by 30, 60, then 90 points; a new change count starts again
    // at 30. Pictures that went into a picked section returned above and are not counted.
    pasteState_ = pasteState_.count == count ? PasteState{count, pasteState_.times + 1} : PasteState{count, 1};
    const double shift = 30.0 * pasteState_.times;
    placeClip(clip, board, clip.board == board ? std::optional<Point>(Point{shift, shift}) : std::nullopt);
}

bool WendleModel::duplicatePicked(const QUuid& board) {
    const std::optional<CardClip> clip = makeClip(board);
    if (!clip) return false;
    if (const auto pick = pickedSectionPictures(board))
        if (pastePicturesIntoSection(*clip, pick->first, pick->second, board)) return true;
    // The shift is fixed and pasteState_ is untouched, so duplicating doesn't move the next paste
    // further.
    placeClip(*clip, board, Point{30, 30});
    return true;
}

void WendleModel::selectAllCards(const QUuid& boardId) {
    onModelThread();
    const BoardHandle board = boardHandle(boardId);
    if (!board) return;
    std::set<QUuid> ids;
    for (const FreeCard& c : board->free)
        if (!c.parent) ids.insert(c.id);
    for (const Line& l : board->lines) ids.insert(l.id);
    setEditing(std::nullopt);
    setActiveBox(std::nullopt);
    // A lone card or line becomes the selection and several become the marked set, never both at
    // once. An empty board clears both.
    if (ids.size() == 1) {
        setSelection(*ids.begin());
        setMarked({});
    } else {
        setSelection(std::nullopt);
        setMarked(std::move(ids));
    }
}

}  // namespace wendle
