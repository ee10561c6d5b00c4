/*
 * Finds a picture's main colours away from the model's thread and adds them to a board as swatch
 * cards. takeColours collects what it needs from the model first and gives the pool job its own
 * copies; the landing alone changes the board, then marks the new cards.
 */
#include "WendleCore/Board/CardMaking.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/ColourPick.h"
#include "WendleMedia/ColourSample.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleModel.h"

#include <QtConcurrent/QtConcurrentRun>

// "Take colours": a picture's main colours as a row of swatch cards. The
// picture is read (unless the cache holds it as shown), sampled and clustered
// on the picture pool; the row lands as one undo step.
namespace wendle {

namespace {

constexpr std::int64_t kColours = 5;
constexpr std::int64_t kRounds = 12;

std::vector<QString> mainColours(const QImage& picture) {
    std::vector<QString> out;
    for (const ColourPick::Colour& c : ColourPick::dominant(ColourSample::samples(picture), kColours, kRounds))
        out.push_back(Palette::hex(c.r, c.g, c.b));
    return out;
}

}  // namespace

WendleModel::Task WendleModel::takeColours(const MediaItem& from, const std::optional<FreeCard>& beside,
                                           const QUuid& board) {
    onModelThread();
    // Edits that change nothing are treated as no edits, so the cache lookup and the reading below
    // see one form for an unedited picture.
    const std::optional<PictureEdits> edits =
        from.edits && !from.edits->isNone() ? from.edits : std::optional<PictureEdits>();
    const std::optional<QImage> kept = pictures_->keptImage(from.file, edits);
    // A null image tells the job that the cache had none. QImage shares its pixels, so capturing
    // it does not copy them.
    const QImage cached = kept.value_or(QImage());
    if (!kept && !storage_) return Tasks::done();
    const QString path = storage_ ? storage_->url(from.file) : QString();
    // Taken when the colours are asked for, so scrolling while the job runs does not change the
    // centre the row is placed by.
    const Point centre = viewCentre();
    const QFuture<std::vector<QString>> work = QtConcurrent::run(&PictureReading::pool(), [cached, path, edits] {
        // The cached picture was looked up with its edits, so they are applied only to one read
        // from the file.
        if (!cached.isNull()) return mainColours(cached);
        const QImage read = PictureReading::readWhole(path, !edits);
        return read.isNull() ? std::vector<QString>() : mainColours(PictureLook::apply(read, edits));
    });
    using Colours = std::vector<QString>;
    return landing<Colours>(this, work, [this, beside, board, centre](const QFuture<Colours>& f) {
        const Colours colours = f.resultCount() ? f.result() : Colours();
        // A picture that could not be read gives an empty list and ends here, before
        // clearLastRecord, so the board and its undo steps are left alone.
        if (colours.empty()) return;
        const Point origin = CardMaking::swatchRowOrigin(colours.size(), beside, centre);
        std::vector<QUuid> ids;
        clearLastRecord();
        // The ids are filled in while the change runs, and setMarked needs them afterwards.
        update(board, [&](Board& b) { ids = CardMaking::addSwatchRow(b, colours, origin); });
        setEditing(std::nullopt);
        setSelection(std::nullopt);
        setMarked(std::set<QUuid>(ids.begin(), ids.end()));
    });
}

}  // namespace wendle
