#pragma once
#include "Common/Tasks.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pasteboard.h"
#include "WendleModel/Pictures/CropJob.h"
#include "WendleModel/Pictures/PastedPictures.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PhotoLandings.h"
#include "WendleModel/Pictures/PictureCopies.h"
#include "WendleModel/Pictures/PictureCopy.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Shots/ShotFrameTaker.h"

#include <QCache>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

namespace wendle {

// The planning area's pictures: the decoded pictures and scaled copies kept
// for display (read off the GUI thread, a miss answered at once and the
// picture said with `changed` once it is there), the pictures of pasted cards
// while they are written, the crop-and-turn request and the edits it stores,
// and the board edits that move, replace or set
// a picture. Model thread only; jobs still going when it goes land nowhere.
class BoardPictures final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    // Holds a whole-picture read before it starts, on the pool's thread (tests).
    using ReadHold = std::function<void(const QString& file)>;
    // Holds a header read (pixelSize) before it starts, on the pool's thread (tests).
    using MeasureHold = std::function<void(const QString& file)>;

    // `shots`: the shot list, which takes the pictures that become shots' frames.
    BoardPictures(FeatureHost& host, ShotFrameTaker& shots, QObject* parent = nullptr);
    // The pasted pictures' writes are waited for.
    ~BoardPictures() override;

    // ---- Kept pictures and scaled copies (BoardPictures.cpp) ----
    // The decoded full pictures kept for display, by cost in bytes.
    static constexpr qint64 kCacheLimit = 600'000'000;
    // The copy to draw the picture from in a box of this many device pixels;
    // none when the stored picture itself serves.
    std::optional<PictureCopy> pictureCopy(const MediaItem& item, QSizeF box);
    // A kept copy of the same picture at another step (largest first), stamped as used.
    std::optional<QImage> nearestCopy(const PictureCopy& copy);
    // Makes and keeps the copy on the picture pool; one job per copy, shared by
    // every request meanwhile. A file whose content gives no copy is marked
    // uncopied; one that could not be opened is asked again at the next request.
    Task makeCopy(const PictureCopy& copy);
    // The full picture of the item, with its edits, as cachedImage gives it.
    QImage fullImage(const MediaItem& item);
    // The stored picture as shown, with its edits, when it is kept. A miss
    // gives a null image at once and reads the picture on the picture pool
    // (one read per picture); `changed` says when it is kept. A picture that
    // cannot be read is not read again until its file is given up.
    QImage cachedImage(const QString& media, const std::optional<PictureEdits>& edits);
    // The kept picture alone, never read.
    std::optional<QImage> keptImage(const QString& media, const std::optional<PictureEdits>& edits);
    // The stored picture's size from its header, turned upright when asked.
    // Never read here: a size not known yet is none at once, and its header is
    // read on the picture pool (`measuring` gives the read). A pasted picture
    // still being written is measured there from its bytes in memory.
    std::optional<QSize> pixelSize(const QString& file, bool upright);
    // The header read of the file going on now; none when there is none.
    std::optional<Task> measuring(const QString& file) const;
    // Four bytes a pixel, at least 1.
    static qint64 imageCost(const QImage& image);
    PictureCopies& copies() { return copies_; }
    QCache<QString, QImage>& cache() { return cache_; }
    const std::set<QString>& uncopied() const { return uncopied_; }
    // The file was found to hold no picture that can be drawn: its header gave
    // no size, or no copy of it could be made. False while that is not known yet.
    bool unreadable(const QString& file) const;
    bool isMaking(const QString& key) const { return making_.count(key) != 0; }
    bool isReading(const QString& media, const std::optional<PictureEdits>& edits) const;
    // A file given up: its kept pictures and scaled copies go, and it may be read again.
    void forget(const QString& file);
    // The pasted pictures still being written.
    PastedPictures& pasted() { return pasted_; }
    // The photos being taken in, landed at once when quitting.
    PhotoLandings& photoLandings() { return photoLandings_; }
    void setReadHold(ReadHold hold) { readHold_ = std::move(hold); }
    void setMeasureHold(MeasureHold hold) { measureHold_ = std::move(hold); }

    // ---- Crop jobs and picture edits (BoardPicturesCrops.cpp) ----
    // The crop-and-turn request the planning window shows its sheet for; none closes it.
    const std::optional<CropJob>& cropJob() const { return cropJob_; }
    void setCropJob(std::optional<CropJob> value);
    // Opens the sheet for a board picture (a tile's picture or an image card's photo).
    void cropPicture(const QUuid& picture, const QUuid& board);
    // The first section item with this id, else the first free card's photo with it.
    std::optional<MediaItem> picture(const QUuid& picture, const QUuid& board) const;
    // The picture a shot-frame request edits: its new frame, else the shot's current frame.
    std::optional<MediaItem> shotFramePicture(const CropJob& job) const;
    // The picture the sheet edits, read on the picture pool (a pasted one once
    // its file is written): upright, at most 1600 pixels on its longer side.
    // A null image when it cannot be read.
    QFuture<QImage> readSheetPicture(const MediaItem& item);
    // The edits (identity ones stored as none) and the aspect they give, on the
    // first section item and every card photo with the id, one fresh undo step
    // taken at once; the file's own aspect, read on the picture pool, then
    // corrects the aspect quietly. Nothing when the picture is gone.
    Task setEdits(std::optional<PictureEdits> edits, const QUuid& picture, const QUuid& board);
    // A shot-frame request confirmed: the shot list stores the edits.
    Task setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job);

    // ---- Moving and replacing pictures (BoardPicturesMoves.cpp) ----
    // The first item with this id, over sections in order: (section, item).
    static std::optional<std::pair<std::size_t, std::size_t>> locatePicture(const QUuid& picture, const Board& board);
    // One undo step: the picture becomes the last of the section (nothing when it already is).
    void movePicture(const QUuid& picture, const QUuid& toEndOf, const QUuid& board);
    // One undo step exchanging two pictures' places, in one section or two.
    void swapPictures(const QUuid& a, const QUuid& b, const QUuid& board);
    // The photo read and stored on the picture pool, then the picture pointed at
    // it in one undo step, keeping its id, caption and edits; the old file is
    // given up.
    Task replacePicture(const QUuid& picture, const QString& photo, const QUuid& board);
    // Takes the picture off the board, one undo step: a section picture, or an
    // image card with the lines touching it, into the board's trash; the
    // picture of any other card cleared and its file given up; the cover let
    // go of when it is this picture.
    void removePicture(const QUuid& picture, const QUuid& board);
    // The image cards' pictures (others ignored) appended to the picture
    // section in reading order (by y, then x), the cards and their lines gone,
    // one undo step; nothing for a section that is not a mosaic. The pick is
    // let go of in every case.
    void cardsToSection(const std::vector<QUuid>& cards, const QUuid& section, const QUuid& board);
    void cardToSection(const QUuid& card, const QUuid& section, const QUuid& board);

    // ---- Photos taken into a section (BoardPicturesIntake.cpp) ----
    // Photos read and stored on the picture pool; when all are done, one undo
    // step appends those read to the section (none or unknown: the board's
    // picture section), if the board still exists. None read, or one read that
    // the store could not keep (a full disk): said in `problem`.
    Task addPhotos(const QStringList& paths, const QList<QByteArray>& images, const QUuid& board,
                   const std::optional<QUuid>& section);
    // The same with the inputs given, into the section `target` picks on the board copy;
    // `alsoSaid`, when given, is said after what the photos have to say.
    Task takePhotos(std::vector<PhotoIntake::Input> inputs, const QUuid& board, std::function<std::size_t(Board&)> target,
                    std::optional<QString> alsoSaid = std::nullopt);

    // ---- Card photos (BoardPicturesCardPhotos.cpp) ----
    // The photo file read and stored on the picture pool, then made the card's
    // picture in one undo step, its width kept; a card linked to a shot gives
    // the shot its frame instead and stays as it is. A file that cannot be
    // read as a picture is said in `problem` and the card keeps its picture.
    // The old file is given up.
    Task setCardPhoto(const QUuid& card, const QUrl& photo, const QUuid& board);
    // The clipboard's picture into the card the same way; a landscape picture
    // widens an image card to at least 300. None, said in `problem`, when the
    // clipboard holds no picture bytes; else the job, which says it in
    // `problem` when the bytes are no picture that can be read.
    std::optional<Task> pastePhoto(const QUuid& card, const QUuid& board, Pasteboard& pasteboard);

signals:
    // The crop request was set, or a picture read on a miss is kept.
    void changed();

private:
    void onThread() const;
    // `read` on the picture pool; for a pasted picture still being written,
    // once its file is there. Waited for by a watcher the feature holds: the
    // write's future keeps one continuation only (a second read of the same
    // picture would cancel the first's), and on Qt 6.4 one attached as the
    // write ends can run twice. Gone before the write ends, the read never comes.
    template <typename Read>
    QFuture<std::invoke_result_t<Read>> readWhenStored(const QString& file, Read read) {
        using Result = std::invoke_result_t<Read>;
        const std::optional<QFuture<void>> writing = pasted_.writing(file);
        if (!writing) return QtConcurrent::run(&PictureReading::pool(), std::move(read));
        auto promise = std::make_shared<QPromise<Result>>();
        promise->start();
        Tasks::afterDone(this, *writing, [promise, read = std::move(read)] {
            PictureReading::pool().start([promise, read] {
                promise->addResult(read());
                promise->finish();
            });
        });
        return promise->future();
    }
    std::optional<FreeCard> cardOn(const QUuid& card, const QUuid& board) const;
    void putOnCard(const QUuid& card, const MediaItem& item, const QUuid& board, bool widen);
    // The photo being stored lands on the card, unless the card was asked for
    // another meanwhile. `pasted`: from the clipboard (said so when it is no
    // picture; widens a landscape image card).
    Task landCardPhoto(const QUuid& card, const QUuid& board, const QFuture<PhotoIntake::Taken>& work, bool pasted);
    // The copy's read gave no image (or no answer at all: its pasted picture
    // never written, the read stopped): logged with why, and the file marked
    // uncopied when its content is at fault, else its header read again at
    // the next request.
    void copyFailed(const PictureCopy& copy, const std::optional<PictureReading::ScaledCopy>& read);

    FeatureHost& host_;
    ShotFrameTaker& shots_;
    QCache<QString, QImage> cache_{kCacheLimit};
    // The stored pictures' sizes read so far; none for a file without one.
    std::map<QString, std::optional<PictureReading::HeaderSize>> sizes_;
    std::map<QString, Task> measuring_;
    PictureCopies copies_;
    std::map<QString, Task> making_;
    // The copies being read on the picture pool: the feature waits a moment for
    // them as it goes; one held by a drive that stopped answering is left behind.
    std::vector<QFuture<PictureReading::ScaledCopy>> copyReads_;
    // Files whose content gave no copy: not asked for one until given up.
    std::set<QString> uncopied_;
    std::set<QString> reading_;     // cache keys read on a miss now
    std::set<QString> unreadable_;  // cache keys whose read gave nothing
    ReadHold readHold_;
    MeasureHold measureHold_;
    PastedPictures pasted_;
    PhotoLandings photoLandings_;
    std::optional<CropJob> cropJob_;
};

}  // namespace wendle
