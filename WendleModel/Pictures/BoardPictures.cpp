/*
 * Keeps the sizes, scaled copies and full images that drawing stored pictures needs, and fills
 * them by reads on the picture pool. A request on the owning thread returns what is kept or
 * nothing, starting a read where one is due, and the read's end stores the answer back on that
 * object. pictureCopy depends on a size from pixelSize, and its result is what makeCopy and
 * nearestCopy take. Failures are remembered so that they are not retried at every request, and
 * forget clears what is known of a file.
 */
#include "WendleModel/Pictures/BoardPictures.h"

#include "WendleMedia/PictureLook.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleMedia/OutsidePicture.h"
#include "WendleModel/WendleLog.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

// What the screen needs of the stored pictures: scaled copies at four sizes,
// made off the GUI thread one job per copy, and the full pictures for display,
// read off it too.
namespace wendle {

namespace {

// How long the feature's end waits for the copies still being read.
constexpr int kCopyReadsEndWaitMs = 2000;

// Edits that change nothing count as none.
std::optional<PictureEdits> shownEdits(const std::optional<PictureEdits>& edits) {
    // Untouched and emptied edits thus share one cache key and one read.
    if (!edits || edits->isNone()) return std::nullopt;
    return edits;
}

// The bar between name and edits is what forget matches on to find every edited variant of a file.
QString keptKey(const QString& media, const std::optional<PictureEdits>& real) {
    return real ? media + u'|' + real->key() : media;
}

}  // namespace

BoardPictures::BoardPictures(FeatureHost& host, ShotFrameTaker& shots, QObject* parent)
    : QObject(parent), host_(host), shots_(shots) {}

BoardPictures::~BoardPictures() {
    // A read held by a drive that stopped answering is left to end by itself:
    // the program's end never waits for the drive.
    const QDeadlineTimer by(kCopyReadsEndWaitMs);
    // One deadline covers all the reads, so several stuck ones hold up the end for 2000 ms
    // together, not each.
    for (const QFuture<PictureReading::ScaledCopy>& read : copyReads_)
        if (!Tasks::finishedBy(read, by)) {
            qCWarning(lcModel) << "Picture copy: a copy is still being read from a disk that does not answer; it is "
                                  "left behind";
            break;
        }
}

// The sets and maps here have no lock, so they may be touched only on this object's thread.
// Q_ASSERT_X checks this only in builds with Qt's assertions on.
void BoardPictures::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "BoardPictures", "used off the thread that owns the model");
}

std::optional<PictureCopy> BoardPictures::pictureCopy(const MediaItem& item, QSizeF box) {
    onThread();
    const auto edits = shownEdits(item.edits);
    if (!(box.width() > 0) || !(box.height() > 0) || uncopied_.count(item.file)) return std::nullopt;
    const auto size = pixelSize(item.file, !edits);
    // Either the size is still being measured, which the call above has started if need be, or the
    // file has none to give. In the first case the same request succeeds once the measurement is
    // in.
    if (!size) return std::nullopt;
    double ew = size->width(), eh = size->height();
    if (edits) {
        // Turned before cropping, because the crop's shares refer to the picture as turned.
        if (edits->sideways()) std::swap(ew, eh);
        if (edits->crop && edits->crop->size() == 4) {
            ew *= std::max((*edits->crop)[2], 0.01);
            eh *= std::max((*edits->crop)[3], 0.01);
        }
    }
    const int longest = std::max(size->width(), size->height());
    // The larger ratio makes the picture cover the box rather than fit inside it. A 3000 by 2000
    // picture in a 300 by 300 box gives ratios of 0.1 and 0.15, so its longest side must be 450.
    const double needed = std::max(box.width() / ew, box.height() / eh) * longest;
    // Takes the first step that is large enough, which is the smallest one only as long as the
    // steps ascend.
    const auto step = std::find_if(PictureCopy::steps.begin(), PictureCopy::steps.end(), [&](int s) { return s >= needed; });
    if (step == PictureCopy::steps.end() || longest <= *step) return std::nullopt;
    return PictureCopy{item.file, edits, *step, longest};
}

std::optional<QImage> BoardPictures::nearestCopy(const PictureCopy& copy) {
    onThread();
    for (auto s = PictureCopy::steps.rbegin(); s != PictureCopy::steps.rend(); ++s) {
        if (*s == copy.step) continue;
        PictureCopy other = copy;
        other.step = *s;
        if (auto image = copies_.lookup(other.key())) return image;
    }
    return std::nullopt;
}

BoardPictures::Task BoardPictures::makeCopy(const PictureCopy& copy) {
    onThread();
    const QString key = copy.key();
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (copies_.lookup(key) || !storage) return Tasks::done();
    if (const auto running = making_.find(key); running != making_.end()) return running->second;

    const Tasks::Promise done = Tasks::startedPromise();
    // Entered before the read starts, so a repeated request for this key joins it instead of
    // starting another.
    making_[key] = done->future();
    const QString path = storage->url(copy.file);
    // Holds values only, so a read left behind by the destructor does not reach into this object.
    const auto readCopy = [copy, path] { return PictureReading::readScaledCopy(copy, path); };
    using Read = QFuture<PictureReading::ScaledCopy>;
    const Read read = readWhenStored(copy.file, readCopy);
    // Finished reads are dropped here, which keeps the list the destructor waits on from growing
    // with every copy made.
    std::erase_if(copyReads_, [](const Read& earlier) { return earlier.isFinished(); });
    copyReads_.push_back(read);
    Tasks::whenFinished<PictureReading::ScaledCopy>(this, read, [this, copy, key, done](const Read& f) {
        // The key goes first and the result is filed before the promise finishes, so whoever
        // waited sees the copy, or its failure, already settled.
        making_.erase(key);
        if (f.resultCount() && !f.result().image.isNull()) {
            const QImage image = f.result().image;
            copies_.keep(image, key, imageCost(image));
        } else {
            copyFailed(copy, f.resultCount() ? std::optional(f.result()) : std::nullopt);
        }
        done->finish();
    });
    return making_[key];
}

// Decides whether a failed copy may be asked for again: an unopened file only loses its size,
// while one with unusable content enters uncopied_ and gets no further copies until forget.
void BoardPictures::copyFailed(const PictureCopy& copy, const std::optional<PictureReading::ScaledCopy>& read) {
    using Failure = PictureReading::ScaledCopy::Failure;
    // A read that ended without any result says nothing about the file's content, so it is treated
    // as one to try again.
    const Failure failure = read ? read->failure : Failure::unopened;
    const QString detail = read ? read->detail : QStringLiteral("the read ended without an answer");
    switch (failure) {
    case Failure::unopened:
        // Perhaps away for a moment: the next request reads its header again
        // and, when it is back, makes the copy; one gone for good then has no
        // size and so is asked for no copy.
        qCWarning(lcModel).noquote()
            << QStringLiteral("Picture copy: the file %1 could not be opened (%2); it is tried again when next asked for")
                   .arg(copy.file, detail);
        sizes_.erase(copy.file);
        return;
    case Failure::noPicture:
        qCWarning(lcModel).noquote()
            << QStringLiteral("Picture copy: the file %1 holds no picture that can be read (%2)").arg(copy.file, detail);
        break;
    // A null image that reports no failure lands here too, and counts as undecodable.
    case Failure::none:
    case Failure::undecoded:
        qCWarning(lcModel).noquote()
            << QStringLiteral("Picture copy: the picture %1 could not be decoded (%2)").arg(copy.file, detail);
        break;
    }
    // Its content is at fault: the stored picture serves until the file is given up.
    uncopied_.insert(copy.file);
}

// Null on the first request for a picture not yet cached; the changed signal tells when to ask
// again.
QImage BoardPictures::fullImage(const MediaItem& item) { return cachedImage(item.file, item.edits); }

// Unlike cachedImage this never starts a read; an empty answer says only that the image is not in
// the cache now.
std::optional<QImage> BoardPictures::keptImage(const QString& media, const std::optional<PictureEdits>& edits) {
    onThread();
    if (const QImage* kept = cache_.object(keptKey(media, shownEdits(edits)))) return *kept;
    return std::nullopt;
}

bool BoardPictures::isReading(const QString& media, const std::optional<PictureEdits>& edits) const {
    return reading_.count(keptKey(media, shownEdits(edits))) != 0;
}

QImage BoardPictures::cachedImage(const QString& media, const std::optional<PictureEdits>& edits) {
    onThread();
    const auto real = shownEdits(edits);
    const QString key = keptKey(media, real);
    if (const QImage* kept = cache_.object(key)) return *kept;
    const std::shared_ptr<Storage>& storage = host_.storage();
    // The last two checks matter for repeated drawing: without them each request would start
    // another read of a picture already under way or known to fail.
    if (!storage || media.isEmpty() || reading_.count(key) || unreadable_.count(key)) return {};
    reading_.insert(key);
    const QString path = storage->url(media);
    const auto readShown = [path, real, media, hold = readHold_] {
        if (hold) hold(media);
        // The second argument is true only without real edits, the same condition under which
        // pictureCopy asks for the upright size.
        const QImage image = PictureReading::readWhole(path, !real);
        return image.isNull() ? image : PictureLook::apply(image, real);
    };
    const QFuture<QImage> read = readWhenStored(media, readShown);
    Tasks::whenFinished<QImage>(this, read, [this, key](const QFuture<QImage>& f) {
        // Given up meanwhile: the read is dropped.
        if (!reading_.erase(key)) return;
        const QImage image = f.resultCount() ? f.result() : QImage();
        if (image.isNull()) {
            // Stays until forget is called for the file, and no signal is sent, since there is
            // nothing new to draw.
            unreadable_.insert(key);
            return;
        }
        cache_.insert(key, new QImage(image), imageCost(image));
        // Sent after the insert, so a listener that asks again at once can find the image in the
        // cache.
        emit changed();
    });
    return {};
}

void BoardPictures::forget(const QString& file) {
    onThread();
    // For a file "a.png" this matches "a.png|" and whatever follows, but not "a.png2", whose name
    // merely begins the same.
    const QString edited = file + u'|';
    const auto ofFile = [&](const QString& key) { return key == file || key.startsWith(edited); };
    // keys() returns a list of its own, so removing entries during the loop does not disturb it.
    for (const QString& key : cache_.keys())
        if (ofFile(key)) cache_.remove(key);
    // Taking the key out also cancels a running read's effect: its end finds no key and drops the
    // image.
    std::erase_if(reading_, ofFile);
    std::erase_if(unreadable_, ofFile);
    copies_.forget(file);
    sizes_.erase(file);
    uncopied_.erase(file);
}

// Never waits for the disk: an unknown size gives nothing now and is measured in the background,
// once per file however often it is asked for. One entry serves both orientations, as
// shown(upright) picks between them.
std::optional<QSize> BoardPictures::pixelSize(const QString& file, bool upright) {
    onThread();
    // An entry without a value means the file was measured and gave no size, so it is not read
    // again.
    if (const auto known = sizes_.find(file); known != sizes_.end())
        return known->second ? std::optional(known->second->shown(upright)) : std::nullopt;
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (uncopied_.count(file) || !storage || file.isEmpty()) return std::nullopt;
    if (!measuring_.count(file)) {
        // A pasted picture still being written is measured from its bytes in
        // memory, so that its card is drawn once they are read (its copies
        // wait for the file); any other from its file.
        const std::optional<QByteArray> bytes = pasted_.bytes(file);
        const QString path = bytes ? QString() : storage->url(file);
        const QFuture<std::optional<PictureReading::HeaderSize>> read =
            QtConcurrent::run(&PictureReading::pool(), [path, bytes, file, hold = measureHold_] {
                if (hold) hold(file);
                OutsidePicture picture = bytes ? OutsidePicture(*bytes) : OutsidePicture(path);
                return PictureReading::headerSize(picture.reader());
            });
        const Tasks::Promise done = Tasks::startedPromise();
        measuring_[file] = done->future();
        using Read = QFuture<std::optional<PictureReading::HeaderSize>>;
        Tasks::whenFinished<std::optional<PictureReading::HeaderSize>>(this, read, [this, file, done](const Read& f) {
            // A failure is stored as well, as an empty entry, which is what unreadable looks for.
            sizes_[file] = f.resultCount() ? f.result() : std::nullopt;
            // By now the size is filed, so whoever waited on measuring can call pixelSize and get
            // the answer straight away.
            measuring_.erase(file);
            done->finish();
        });
    }
    return std::nullopt;
}

// False for a file not measured yet, so it means known to fail rather than not known to work.
bool BoardPictures::unreadable(const QString& file) const {
    if (uncopied_.count(file)) return true;
    const auto known = sizes_.find(file);
    return known != sizes_.end() && !known->second;
}

// Empty both before a measurement starts and after it ends; pixelSize is what starts one.
std::optional<BoardPictures::Task> BoardPictures::measuring(const QString& file) const {
    if (const auto running = measuring_.find(file); running != measuring_.end()) return running->second;
    return std::nullopt;
}

qint64 BoardPictures::imageCost(const QImage& image) {
    // A 2000 by 1000 image costs 8,000,000; the minimum of 1 keeps an entry from being free in the
    // cache.
    return std::max<qint64>(4 * qint64(image.width()) * image.height(), 1);
}

}  // namespace wendle
