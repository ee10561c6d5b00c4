/*
 * Supplies a board's pictures in two passes over one shared record. While a picture has not been
 * read, the source returns a null image and notes the request; read then loads what was noted on
 * the picture pool, and land puts the results where the next drawing finds them. Requests and
 * results meet under paperKey, so a file with different edits counts as different pictures.
 */
#include "WendleUI/Printing/PaperPictures.h"

#include "WendleCore/Store/Storage.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleUI/Canvas/PrintedSize.h"
#include "WendleMedia/OutsidePicture.h"

#include <QImageReader>
#include <QtConcurrent>
#include <vector>

namespace wendle {

namespace {

std::optional<PictureEdits> paperEdits(const MediaItem& item) {
    if (!item.edits || item.edits->isNone()) return std::nullopt;
    return item.edits;
}

QString paperKey(const MediaItem& item) {
    const auto edits = paperEdits(item);
    return edits ? item.file + u'|' + edits->key() : item.file;
}

}  // namespace

PaperPictures::PaperPictures() : kept_(std::make_shared<Kept>()) {}

CardFaces::PictureSource PaperPictures::source() const {
    // The source holds the record itself, not this object, so a scene may keep it longer than the
    // PaperPictures lives.
    std::shared_ptr<Kept> kept = kept_;
    return [kept](const MediaItem& item, const QRectF& spot, double) -> QImage {
        const QString key = paperKey(item);
        if (const auto found = kept->read.find(key); found != kept->read.end())
            return PrintedSize::capped(found->second, spot.size());
        auto [at, made] = kept->wanted.try_emplace(key, Wanted{item, spot.size(), {}});
        // Width and height grow separately: spots of 200 × 100 and 150 × 300 leave 200 × 300
        // noted.
        if (!made) at->second.largest = at->second.largest.expandedTo(spot.size());
        at->second.tiles.insert(item.id);
        return {};
    };
}

bool PaperPictures::wanting() const {
    for (const auto& [key, wanted] : kept_->wanted)
        if (!kept_->read.count(key)) return true;
    return false;
}

QFuture<PaperPictures::Read> PaperPictures::read(const std::shared_ptr<Storage>& storage) const {
    // The worker gets its own copy of the requests, so the shared record is touched only outside
    // the pool's job.
    std::vector<std::pair<QString, Wanted>> toRead;
    for (const auto& [key, wanted] : kept_->wanted)
        if (!kept_->read.count(key)) toRead.emplace_back(key, wanted);
    return QtConcurrent::run(&PictureReading::pool(), [storage, toRead = std::move(toRead)] {
        Read read;
        // With no storage nothing is read, and landing the empty result marks every request as
        // missing.
        if (!storage) return read;
        for (const auto& [key, wanted] : toRead) {
            const QString path = storage->url(wanted.item.file);
            const auto edits = paperEdits(wanted.item);
            QImage picture;
            // A moving picture is printed as its first frame.
            if (wanted.item.isLoop) picture = OutsidePicture(path).reader().read();
            // Also the second try for a moving picture whose first frame could not be read.
            if (picture.isNull()) picture = PictureReading::readWhole(path, !edits);
            // The edits work on the whole picture; it is capped to the printed size only
            // afterwards.
            if (!picture.isNull() && edits) picture = PictureLook::apply(picture, edits);
            if (!picture.isNull()) read.emplace(key, PrintedSize::capped(picture, wanted.largest));
        }
        return read;
    });
}

void PaperPictures::land(Read read) {
    for (auto& [key, picture] : read) kept_->read.insert_or_assign(key, std::move(picture));
    // What could not be read is asked no more.
    for (const auto& [key, wanted] : kept_->wanted) kept_->read.try_emplace(key, QImage());
}

int PaperPictures::unread() const {
    int missing = 0;
    for (const auto& [key, wanted] : kept_->wanted)
        if (const auto found = kept_->read.find(key); found == kept_->read.end() || found->second.isNull())
            missing += int(wanted.tiles.size());
    return missing;
}

}  // namespace wendle
