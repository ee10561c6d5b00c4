#include "Common/Log.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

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
        std::swap(bd.sections[first->first].items[first->second], bd.sections[second->first].items[second->second]);
    });
}

BoardPictures::Task BoardPictures::replacePicture(const QUuid& picture, const QString& photo, const QUuid& board) {
    onThread();
    struct Stored {
        QString name;
        double aspect = 1;
    };
    const std::shared_ptr<Storage> storage = host_.storage();
    const QFuture<std::optional<Stored>> work =
        QtConcurrent::run(&PictureReading::pool(), [photo, storage]() -> std::optional<Stored> {
            const auto jpeg = PhotoIntake::photoJPEG(PhotoIntake::Input{photo, {}});
            if (!jpeg || !storage) return std::nullopt;
            try {
                return Stored{storage->saveMedia(jpeg->jpeg, QStringLiteral("jpg")),
                              double(jpeg->image.width()) / std::max(jpeg->image.height(), 1)};
            } catch (const std::exception&) {
                Log::passedOver(lcModel(), QStringLiteral("storing a replacement photo"));
                return std::nullopt;
            }
        });
    using Result = std::optional<Stored>;
    return landing<Result>(this, work, [this, picture, board](const QFuture<Result>& f) {
        const Result stored = f.resultCount() ? f.result() : std::nullopt;
        if (!stored) {
            host_.setProblem(WendleWords::photoUnreadable());
            return;
        }
        std::optional<QString> old;
        host_.clearLastRecord();
        host_.update(board, [&](Board& b) {
            const auto at = locatePicture(picture, b);
            if (!at) return;
            MediaItem& item = b.sections[at->first].items[at->second];
            old = item.file;
            item.file = stored->name;
            item.aspect = stored->aspect;
            item.time.reset();
            item.isLoop = false;
        });
        if (old) host_.giveUpFile(*old);
    });
}

}  // namespace wendle
