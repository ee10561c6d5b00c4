/*
 * Edits a board's pictures by id: reordering, exchanging, replacing and removing them, and turning
 * cards into section pictures. Each edit calls host_.clearLastRecord and then makes its whole
 * change inside one host_.update callback, which looks the ids up again on the board it is handed
 * and changes nothing there when a needed one is gone. replacePicture alone has a slow part: the
 * pool job reads and stores the photo without touching the board, and the landing callback then
 * edits it. A stored file that leaves the board without going to the trash, or that never reached
 * the board, is handed to host_.giveUpFile.
 */
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <iterator>

namespace wendle {

// Searches section items only, so a card's photo gives none; removePicture looks through the free
// cards itself after that. With sections of three and two items, a match on the first item of the
// second section gives (1, 0). The indexes hold only until an item is inserted or erased.
std::optional<std::pair<std::size_t, std::size_t>> BoardPictures::locatePicture(const QUuid& picture, const Board& board) {
    for (std::size_t s = 0; s < board.sections.size(); ++s) {
        const auto& items = board.sections[s].items;
        const auto it = std::find_if(items.begin(), items.end(), [&](const MediaItem& m) { return m.id == picture; });
        if (it != items.end()) return std::make_pair(s, std::size_t(it - items.begin()));
    }
    return std::nullopt;
}

void BoardPictures::movePicture(const QUuid& picture, const QUuid& toEndOf, const QUuid& board) {
    onThread();
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        const auto at = locatePicture(picture, b);
        const auto target = std::find_if(b.sections.begin(), b.sections.end(),
                                         [&](const BoardSection& s) { return s.id == toEndOf; });
        if (!at || target == b.sections.end()) return;
        auto& from = b.sections[at->first].items;
        // Copied out because the erase destroys the element. The source and target may be the same
        // list: moving A in A, B, C leaves B, C and then B, C, A. The target stays valid, being an
        // iterator over the sections, whose own list does not change.
        const MediaItem item = from[at->second];
        from.erase(from.begin() + std::ptrdiff_t(at->second));
        target->items.push_back(item);  // back where it was when it already was last
    });
}

void BoardPictures::swapPictures(const QUuid& a, const QUuid& b, const QUuid& board) {
    onThread();
    if (a == b) return;
    host_.clearLastRecord();
    host_.update(board, [&](Board& bd) {
        const auto first = locatePicture(a, bd), second = locatePicture(b, bd);
        if (!first || !second) return;
        // Whole items trade places, ids included, and no list changes length, so both positions
        // stay right even within one section.
        std::swap(bd.sections[first->first].items[first->second], bd.sections[second->first].items[second->second]);
    });
}

BoardPictures::Task BoardPictures::replacePicture(const QUuid& picture, const QString& photo, const QUuid& board) {
    onThread();
    struct Stored {
        QString name;
        double aspect = 1;
    };
    // The photo stored, or none, with the store's reason when it was read but
    // could not be stored (a full disk).
    struct Result {
        std::optional<Stored> stored;
        std::optional<QString> storeFailure;
    };
    // A shared pointer held by value, so the job keeps the storage alive for as long as it runs.
    const std::shared_ptr<Storage> storage = host_.storage();
    const QFuture<Result> work = QtConcurrent::run(&PictureReading::pool(), [photo, storage]() -> Result {
        const auto jpeg = PhotoIntake::photoJPEG(PhotoIntake::Input{photo, {}});
        if (!jpeg || !storage) return {};
        try {
            // The cast comes before the division to keep the fraction: 4000 by 3000 gives about
            // 1.33, not 1. A height of 0 is divided as 1.
            return {Stored{storage->saveMedia(jpeg->jpeg, QStringLiteral("jpg")),
                           double(jpeg->size.width()) / std::max(jpeg->size.height(), 1)},
                    std::nullopt};
        } catch (const std::exception& e) {
            // Caught on the pool's thread so that the reason travels in the Result and the landing
            // can tell a failed store from an unreadable photo.
            qCWarning(lcModel) << "storing a replacement photo failed:" << e.what();
            return {std::nullopt, WendleWords::reason(e)};
        }
    });
    // Asked to replace the picture again before this photo landed: the newer one stands.
    const auto dropped = [this](const QFuture<Result>& f) {
        if (const Result r = f.resultCount() ? f.result() : Result{}; r.stored) host_.giveUpFile(r.stored->name);
    };
    return photoLandings_.landLatest<Result>(this, work, picture, [this, picture, board](const QFuture<Result>& f) {
        // A future that ended without a result counts as an empty Result, and so as an unreadable
        // photo.
        const Result result = f.resultCount() ? f.result() : Result{};
        const std::optional<Stored>& stored = result.stored;
        if (!stored) {
            host_.setProblem(result.storeFailure ? WendleWords::couldNotSave(*result.storeFailure)
                                                 : WendleWords::photoUnreadable());
            return;
        }
        std::optional<QString> old;
        host_.clearLastRecord();
        host_.update(board, [&](Board& b) {
            const auto at = locatePicture(picture, b);
            if (!at) return;
            MediaItem& item = b.sections[at->first].items[at->second];
            // Set only once the picture is found, so after the update an empty `old` means that
            // the new file was not used.
            old = item.file;
            item.file = stored->name;
            // The picture keeps its edits, so its aspect is the new file's after them.
            item.aspect = item.edits ? item.edits->aspect(stored->aspect) : stored->aspect;
            item.time.reset();
            item.isLoop = false;
        });
        // The replaced file is given up; the new one when nothing took it (the picture gone meanwhile).
        host_.giveUpFile(old ? *old : stored->name);
    }, dropped);
}

void BoardPictures::removePicture(const QUuid& picture, const QUuid& board) {
    onThread();
    std::optional<QString> cleared;
    const Date at = host_.now();
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        // Worked on as a copy and written back at the end only if something was added, so clearing
        // a card's photo or finding nothing leaves the board's trash as it was.
        std::vector<TrashItem> trash = b.trash.value_or(std::vector<TrashItem>{});
        TrashItem item;
        item.id = QUuid::createUuid();
        item.deleted = at;
        if (const auto place = locatePicture(picture, b)) {
            auto& items = b.sections[place->first].items;
            item.picture = items[place->second];
            item.section = b.sections[place->first].id;
            // The place before the erase: the third picture of a section is kept as index 2.
            item.index = static_cast<std::int64_t>(place->second);
            items.erase(items.begin() + std::ptrdiff_t(place->second));
            trash.push_back(item);
        } else if (const auto index =
                       std::as_const(b.free).indexWhere([&](const FreeCard& c) { return c.media && c.media->id == picture; })) {
            // A copy, since the card is still needed for its id and its trash entry after it is
            // erased from the list.
            const FreeCard card = std::as_const(b.free)[*index];
            if (card.kind == FreeKind::image) {
                b.free.erase(std::as_const(b.free).begin() + std::ptrdiff_t(*index));
                const auto touches = [&](const Line& l) { return l.from == card.id || l.to == card.id; };
                // The lines at either end of the card are copied into the trash entry before
                // removeIf drops them from the board.
                std::copy_if(std::as_const(b.lines).begin(), std::as_const(b.lines).end(), std::back_inserter(item.lines), touches);
                b.lines.removeIf(touches);
                item.card = card;
                trash.push_back(item);
            } else {
                // The card stays without its picture; nothing of it goes to the trash.
                cleared = card.media->file;
                b.free.editWhere([&](const FreeCard& c) { return c.id == card.id; }, [](FreeCard& c) { c.media.reset(); });
            }
        }
        // Reached whether the picture was in a section, on a card or not found at all.
        if (b.cover == picture) b.cover.reset();
        if (item.picture || item.card) b.trash = std::move(trash);
    });
    // Undo brings the picture back: the file waits for quit, kept while a board uses it.
    if (cleared) host_.giveUpFile(*cleared);
}

void BoardPictures::cardsToSection(const std::vector<QUuid>& cards, const QUuid& section, const QUuid& board) {
    onThread();
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) {
        const auto target = std::find_if(b.sections.begin(), b.sections.end(), [&](const BoardSection& s) { return s.id == section; });
        if (target == b.sections.end() || !isMosaic(target->kind)) return;
        // Image cards with a picture only, in reading order whatever the order given.
        GroupSteps::regroup(b, section, {}, GroupSteps::markedImageCards(b, std::set<QUuid>(cards.begin(), cards.end())));
    });
    host_.pickOnly(std::nullopt);
}

void BoardPictures::cardToSection(const QUuid& card, const QUuid& section, const QUuid& board) {
    cardsToSection({card}, section, board);
}

}  // namespace wendle
