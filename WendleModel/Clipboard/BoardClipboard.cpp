#include "WendleModel/Clipboard/BoardClipboard.h"

#include "WendleModel/Landing.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QCryptographicHash>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <map>
#include <numeric>

// The Edit commands: Copy, Cut, Paste and Duplicate of the pick, and Select All.
namespace wendle {

namespace {

Pasteboard::Contents clipboardContentsOf(const CardClip& clip, QByteArray bytes) {
    Pasteboard::Contents c;
    c.clip = std::move(bytes);
    c.text = clip.text();
    if (const auto file = clip.lonePicture(); file && !c.text && clip.media.count(*file)) c.jpeg = clip.media.at(*file);
    return c;
}

// What a clip written here is known by again, without keeping its bytes.
QByteArray clipHash(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

qint64 clipMediaBytes(const CardClip& clip) {
    return std::accumulate(clip.media.begin(), clip.media.end(), qint64(0),
                           [](qint64 n, const auto& entry) { return n + entry.second.size(); });
}

// The store's files are carried only when the clip with them stays within
// what Paste reads, as their sizes say before any is read: else the clip goes
// without them and, pasted, its files are read from the store again.
void carryStoredIfRoom(CardClip& clip, const Storage& storage, const BoardClipboard::ReadSeen& seen) {
    std::map<QString, qint64> sizes;
    for (const QString& file : BoardClipboard::uncarried(clip))
        if (const std::optional<qint64> size = storage.mediaSize(file)) sizes[file] = *size;
    const std::optional<qint64> size = clip.encodedSize(sizes);
    if (!size || *size > CardClip::kLargest) return;
    BoardClipboard::readStoredMedia(clip, storage, seen);
}

// Whether Paste takes the clip's things (cards, lines, pictures' entries,
// shots) into a board: Copy writes no clip that Paste would refuse.
bool thingsFit(const CardClip& clip) {
    const std::optional<qint64> things = clip.thingsSize();
    return things && *things <= CardClip::kLargestThings;
}

// The bytes the clip still carries past what Paste reads (those of pictures
// still being written, or store files grown since) are left out, the largest
// first: pasted, those files are read from the store once written. Things
// that fit (thingsFit) with no file carried are always within it.
void leaveOutWhatCannotFit(CardClip& clip) {
    while (!clip.media.empty()) {
        const std::optional<qint64> size = clip.encodedSize();
        if (!size || *size <= CardClip::kLargest) return;
        const auto largest = std::max_element(clip.media.begin(), clip.media.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        });
        qCInfo(lcModel) << "a copy too big to carry a picture goes without its bytes:" << largest->first
                        << largest->second.size();
        clip.media.erase(largest);
    }
}

}  // namespace

BoardClipboard::BoardClipboard(FeatureHost& host, BoardPictures& pictures, BoardVideos& videos, BoardDrops& drops,
                               BoardPicking& picking, QObject* parent)
    : QObject(parent), host_(host), pictures_(pictures), videos_(videos), drops_(drops), picking_(picking) {}

BoardClipboard::~BoardClipboard() = default;

const BoardClipboard::PasteState& BoardClipboard::pasteState() const { return pasteState_; }

void BoardClipboard::setPasteState(PasteState value) {
    if (value == pasteState_) return;
    pasteState_ = value;
    emit changed();
}

std::set<QUuid> BoardClipboard::picked() const {
    std::set<QUuid> ids = host_.marked();
    if (const std::optional<QUuid>& selection = host_.selection()) ids.insert(*selection);
    return ids;
}

void BoardClipboard::pickPlaced(const QUuid& board, std::set<QUuid> ids) {
    if (host_.boardInFront() != board) return;
    host_.setEditing(std::nullopt);
    // What was placed is the pick: a section or shot picked before would be what Delete takes.
    host_.setActiveBox(std::nullopt);
    host_.setPickedSection(std::nullopt);
    host_.setPickedShot(std::nullopt);
    if (ids.size() == 1) {
        host_.setSelection(*ids.begin());
        host_.setMarked({});
    } else {
        host_.setSelection(std::nullopt);
        host_.setMarked(std::move(ids));
    }
}

bool BoardClipboard::command(Command command, const std::shared_ptr<Pasteboard>& pasteboard) {
    const std::optional<QUuid> board = host_.boardInFront();
    if (!board) return false;
    // A board away on the other computer takes nothing, as it takes no drop:
    // no paste, no duplicate, and a cut only copies (nothing leaves it). What
    // a paste would start (a video sheet, photos stored) would land nowhere.
    const bool away = host_.isAway(*board);
    switch (command) {
    case Command::copy:
        return pasteboard && copyPicked(*board, false, pasteboard);
    case Command::cut:
        return pasteboard && copyPicked(*board, !away, pasteboard);
    case Command::paste:
        return pasteboard && !away && paste(*board, pasteboard);
    case Command::duplicate:
        return !away && duplicate(*board);
    case Command::selectAll:
        selectAllCards(*board);
        return true;
    }
    return false;
}

bool BoardClipboard::copyPicked(const QUuid& board, bool cut, const std::shared_ptr<Pasteboard>& pasteboard) {
    std::optional<CardClip> clip = makeClip(board);
    if (!clip) return false;
    // A cut takes what its clip holds, no more, no less: the cards of a picked
    // column too, which deleting the column alone would leave on the board
    // beside their copies, but no card of a board below, which no clip holds.
    std::set<QUuid> pick;
    for (const FreeCard& c : clip->cards) pick.insert(c.id);
    for (const Line& l : clip->lines) pick.insert(l.id);
    for (const MediaItem& m : clip->pictures) pick.insert(m.id);
    // The cut things leave only once their clip is on the clipboard.
    const auto written = [this, board, cut, pasteboard, pick = std::move(pick)](const CardClip& c, QByteArray bytes,
                                                                                QByteArray hash) {
        writtenHash_ = std::move(hash);
        pasteboard->write(clipboardContentsOf(c, std::move(bytes)));
        setPasteState(PasteState{pasteboard->changeCount(), 0});
        if (cut) picking_.deleteCut(pick, board);
    };
    const std::shared_ptr<Storage> storage = host_.storage();
    const bool toRead = storage && !uncarried(*clip).empty();
    // A clip Paste would refuse is not written: the clipboard keeps what it
    // held, nothing is cut, and the user is told.
    const auto tooMuch = [this] { host_.setProblem(WendleWords::tooMuchToPaste()); };
    // The write, and a cut's taking away, wait for what was asked before;
    // until it is done a paste waits for it (paste()).
    const auto write = [this, written](PasteTurns::Turn turn, CardClip c, QByteArray bytes, QByteArray hash) {
        turns_.land(turn, [this, written, c = std::move(c), bytes = std::move(bytes), hash = std::move(hash)] {
            --copiesWaiting_;
            written(c, bytes, hash);
        });
    };
    const auto giveUpWrite = [this](PasteTurns::Turn turn) {
        turns_.land(turn, [this] { --copiesWaiting_; });
    };
    if (!toRead && clipMediaBytes(*clip) <= kBigClip) {
        std::optional<QByteArray> bytes = clip->encode();
        if (!bytes) return false;
        // Its things are no more than its size.
        if (bytes->size() > CardClip::kLargestThings && !thingsFit(*clip)) {
            tooMuch();
            return true;
        }
        QByteArray hash = clipHash(*bytes);
        ++copiesWaiting_;
        write(turns_.take(), std::move(*clip), std::move(*bytes), std::move(hash));
        return true;
    }
    // The store's pictures are read, and a big clip measured and encoded, on the picture pool.
    struct Encoded {
        CardClip clip;
        std::optional<QByteArray> bytes;
        QByteArray hash;
        bool tooMuch = false;
    };
    const QFuture<Encoded> work = QtConcurrent::run(
        &PictureReading::pool(), [clip = std::move(*clip), storage, toRead, seen = readSeen_]() mutable {
            try {
                if (!thingsFit(clip)) return Encoded{CardClip(), std::nullopt, QByteArray(), true};
                if (toRead) carryStoredIfRoom(clip, *storage, seen);
                leaveOutWhatCannotFit(clip);
                std::optional<QByteArray> bytes = clip.encode();
                QByteArray hash = bytes ? clipHash(*bytes) : QByteArray();
                return Encoded{std::move(clip), std::move(bytes), std::move(hash)};
            } catch (const std::bad_alloc&) {
                qCWarning(lcModel) << "a copy could not be made: out of memory";
                return Encoded{};
            }
        });
    ++copiesWaiting_;
    landing<Encoded>(this, work, [write, giveUpWrite, tooMuch, turn = turns_.take()](const QFuture<Encoded>& f) {
        if (!f.resultCount()) return giveUpWrite(turn);
        Encoded encoded = f.result();
        if (!encoded.bytes) giveUpWrite(turn);
        else write(turn, std::move(encoded.clip), std::move(*encoded.bytes), std::move(encoded.hash));
        if (encoded.tooMuch) tooMuch();
    });
    return true;
}

void BoardClipboard::afterWaiting(std::function<void()> then) { turns_.land(turns_.take(), std::move(then)); }

bool BoardClipboard::paste(const QUuid& board, const std::shared_ptr<Pasteboard>& pasteboard) {
    // Asked while a copy is still being made, it pastes what that copy writes.
    if (copiesWaiting_ > 0) {
        afterWaiting([this, board, pasteboard] { pasteNow(board, pasteboard); });
        return true;
    }
    return pasteNow(board, pasteboard);
}

bool BoardClipboard::pasteNow(const QUuid& board, const std::shared_ptr<Pasteboard>& pasteboard) {
    const std::optional<QByteArray> bytes = pasteboard->clip();
    const qint64 count = pasteboard->changeCount();
    if (bytes && bytes->size() > kBigClip && bytes->size() <= CardClip::kLargest) {
        struct Read {
            std::optional<CardClip> clip;
            bool ours = false;
            bool tooMuch = false;  // a clip whose things would swell the board past what a paste takes
        };
        const QFuture<Read> work = QtConcurrent::run(&PictureReading::pool(), [data = *bytes, ours = writtenHash_] {
            Read read{CardClip::decode(data), clipHash(data) == ours};
            if (read.clip) {
                const std::optional<qint64> things = read.clip->thingsSize();
                read.tooMuch = !things || *things > CardClip::kLargestThings;
                if (read.tooMuch) read.clip.reset();
            }
            return read;
        });
        // A paste into the picked section takes no step of the series (placing() decides so, now).
        const bool stepped = !pickedSectionPictures(board);
        const auto landed = [this, place = placing(board, count), stepped, count, board, pasteboard](const QFuture<Read>& f) {
            if (f.resultCount() && f.result().clip) return pasteOwnClip(*f.result().clip, f.result().ours, place);
            giveUp(place);
            if (stepped) givePasteStepBack(count);
            // Too much: refused whole, and not pasted again as its text.
            if (f.resultCount() && f.result().tooMuch) return host_.setProblem(WendleWords::tooMuchToPaste());
            // No clip after all: as with a small one, what else the clipboard
            // holds is pasted, while it still holds the same.
            if (pasteboard->changeCount() == count) pasteFromOthers(board, *pasteboard);
        };
        pastes_.land<Read>(this, work, landed);
        return true;
    }
    // A clip this small has things of no more than its size.
    static_assert(kBigClip <= CardClip::kLargestThings);
    if (bytes)
        if (const std::optional<CardClip> clip = CardClip::decode(*bytes)) {
            pasteOwnClip(*clip, clipHash(*bytes) == writtenHash_, placing(board, count));
            return true;
        }
    return pasteFromOthers(board, *pasteboard);
}

bool BoardClipboard::finishPastes(QDeadlineTimer until) {
    // A big clip read at the last moment may still have its pictures to check.
    while (pastes_.busy())
        if (!pastes_.finishAll(until)) return false;
    return true;
}

int BoardClipboard::nextPasteStep(qint64 count) {
    setPasteState(pasteState_.count == count ? PasteState{count, pasteState_.times + 1} : PasteState{count, 1});
    return pasteState_.times;
}

void BoardClipboard::givePasteStepBack(qint64 count) {
    // Every paste of one clipboard contents reads the same bytes, so each
    // paste of the series still waiting is refused too: none of their steps
    // is ever placed, and the steps given back leave no gap.
    if (pasteState_.count == count && pasteState_.times > 0) setPasteState(PasteState{count, pasteState_.times - 1});
}

BoardClipboard::Place BoardClipboard::placing(const QUuid& board, qint64 count) {
    const auto pick = pickedSectionPictures(board);
    // A paste into the picked section leaves the series alone.
    const std::optional<int> step = pick ? std::nullopt : std::optional<int>(nextPasteStep(count));
    const auto put = [this, board, count, pick, step](const CardClip& clip) {
        if (pick && pastePicturesIntoSection(clip, pick->first, pick->second, board)) return;
        const double shift = 30.0 * (step ? *step : nextPasteStep(count));
        placeClip(clip, board, clip.board == board ? std::optional<Point>(Point{shift, shift}) : std::nullopt);
    };
    return Place{put, turns_.take()};
}

void BoardClipboard::land(const Place& place, CardClip clip) {
    turns_.land(place.turn, [put = place.put, clip = std::move(clip)] { put(clip); });
}

void BoardClipboard::giveUp(const Place& place) { turns_.giveUp(place.turn); }

void BoardClipboard::pasteOwnClip(const CardClip& read, bool written, const Place& place) {
    // The videos' files are looked at, the store's pictures read, and the
    // pictures of a clip not of ours vetted, on the picture pool.
    const bool vet = !written && !read.media.empty();
    CardClip carried = read;
    // Only the clipboard's own bytes are vetted; those of pictures still being written are ours.
    std::map<QString, QByteArray> pending;
    carryPending(read, vet ? pending : carried.media);
    const std::shared_ptr<Storage> storage = host_.storage();
    const bool toRead = storage && !uncarried(carried).empty();
    const bool videos = std::any_of(carried.cards.begin(), carried.cards.end(), [](const FreeCard& c) { return c.video.has_value(); });
    if (!toRead && !videos && !vet) {
        land(place, clipForPasting(std::move(carried), storage));
        return;
    }
    using Vetted = std::pair<CardClip, bool>;
    const QFuture<Vetted> work = QtConcurrent::run(
        &PictureReading::pool(),
        [clip = std::move(carried), pending = std::move(pending), storage, vet, hold = workHold_]() mutable {
            if (hold) hold();
            const bool refused = vet && vetCarriedMedia(clip, storage);
            if (vet) clip.media.merge(pending);
            if (storage && !uncarried(clip).empty()) readStoredMedia(clip, *storage);
            return Vetted{clipForPasting(std::move(clip), storage), refused};
        });
    pastes_.land<Vetted>(this, work, [this, place](const QFuture<Vetted>& f) {
        if (!f.resultCount()) return giveUp(place);
        land(place, f.result().first);
        if (f.result().second) host_.setProblem(WendleWords::photosNotTaken(std::nullopt));
    });
}

bool BoardClipboard::duplicate(const QUuid& board) {
    // Pressed again before the last copy of the same pick has landed and
    // become the pick: it copies that copy, once there.
    if (waitingDuplicate_ && waitingDuplicate_->board == board && waitingDuplicate_->pick == picked()) {
        afterWaiting([this, board] { duplicate(board); });
        return true;
    }
    return duplicatePicked(board, Point{30, 30}, true);
}

bool BoardClipboard::duplicatePicked(const QUuid& board, Point offset, bool intoSection) {
    std::optional<CardClip> clip = makeClip(board);
    if (!clip) return false;
    const auto pick = intoSection ? pickedSectionPictures(board) : std::nullopt;
    const PasteTurns::Turn turn = turns_.take();
    waitingDuplicate_ = WaitingDuplicate{board, picked(), turn};
    const auto put = [this, board, offset, pick, turn](const CardClip& c) {
        landedDuplicate(turn);
        if (pick && pastePicturesIntoSection(c, pick->first, pick->second, board)) return;
        placeClip(c, board, offset);
    };
    const Place place{put, turn};
    const std::shared_ptr<Storage> storage = host_.storage();
    if (!storage || uncarried(*clip).empty()) {
        land(place, std::move(*clip));
        return true;
    }
    // The store's pictures are read on the picture pool.
    const QFuture<CardClip> work = QtConcurrent::run(&PictureReading::pool(), [clip = std::move(*clip), storage]() mutable {
        readStoredMedia(clip, *storage);
        return std::move(clip);
    });
    pastes_.land<CardClip>(this, work, [this, place](const QFuture<CardClip>& f) {
        if (f.resultCount()) return land(place, f.result());
        landedDuplicate(place.turn);
        giveUp(place);
    });
    return true;
}

void BoardClipboard::landedDuplicate(PasteTurns::Turn turn) {
    if (waitingDuplicate_ && waitingDuplicate_->turn == turn) waitingDuplicate_.reset();
}

void BoardClipboard::duplicateCards(const QUuid& board, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    duplicatePicked(board, Point{dx, dy}, false);
}

void BoardClipboard::selectAllCards(const QUuid& boardId) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return;
    std::set<QUuid> ids;
    for (const FreeCard& c : board->free)
        if (!c.parent) ids.insert(c.id);
    for (const Line& l : board->lines) ids.insert(l.id);
    pickPlaced(boardId, std::move(ids));
}

}  // namespace wendle
