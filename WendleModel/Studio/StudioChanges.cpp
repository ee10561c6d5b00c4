/*
 * Turns a chosen picture into the stored studio logo and puts it into the settings, and switches a
 * board's shot list for the client. setLogo numbers each request and sends the drawing and saving
 * to the picture pool; the landing uses the result only if its number is still the newest.
 * Settings changes here share one pattern: copy the host's settings, alter the copy and hand it
 * back whole through putSettings. A replaced or unwanted logo file is given up through the host.
 */
#include "WendleModel/Studio/StudioChanges.h"

#include "WendleModel/Landing.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Studio/LogoMaking.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

namespace {

// A logo drawn and stored: its file in the store and its pixel aspect; or
// why the store could not keep it, when the picture was a logo.
struct StoredLogo {
    QString file;
    double aspect = 1;
    std::optional<QString> storeFailure;
};

// Runs on the pool and uses only what it was handed, as the StudioChanges object may be gone by
// then. An empty result means there is nothing to land; a set storeFailure means the picture was
// drawn but saving it threw.
std::optional<StoredLogo> makeAndStoreLogo(const QString& file, const std::shared_ptr<Storage>& storage,
                                           const std::atomic<bool>& gone) {
    const std::optional<LogoMaking::Logo> logo = LogoMaking::make(file);
    if (!logo || !storage || gone) return std::nullopt;
    try {
        // The cast keeps the fraction, so 600 by 400 gives 1.5 and not 1; max keeps a height of
        // zero from dividing.
        return StoredLogo{storage->saveMedia(logo->png, QStringLiteral("png")),
                          double(logo->pixels.width()) / std::max(1, logo->pixels.height()), std::nullopt};
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "storing the logo failed:" << e.what();
        return StoredLogo{QString(), 1, WendleWords::reason(e)};
    }
}

}  // namespace

StudioChanges::StudioChanges(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

// The flag is shared with the jobs, so one still running can read it after this object is
// destroyed.
StudioChanges::~StudioChanges() { *gone_ = true; }

StudioChanges::Task StudioChanges::setLogo(const QString& file) {
    const std::uint64_t mine = ++lastLogo_;
    const QFuture<std::optional<StoredLogo>> work = QtConcurrent::run(
        &PictureReading::pool(), [file, storage = host_.storage(), gone = gone_] { return makeAndStoreLogo(file, storage, *gone); });
    using Made = std::optional<StoredLogo>;
    return logoLandings_.land<Made>(this, work, [this, mine](const QFuture<Made>& f) {
        // A future can end without a result, and result() may not be asked of it then.
        const Made made = f.resultCount() ? f.result() : std::nullopt;
        // Choose A (number 1), then B (number 2): when A lands, lastLogo_ is 2, so A's stored file
        // is given up and its failure stays unsaid.
        if (mine != lastLogo_) {
            // A later choice stands: this one is neither shown nor said.
            if (made && !made->storeFailure) host_.giveUpFile(made->file);
            return;
        }
        if (!made) {
            host_.setProblem(WendleWords::notALogo());
            return;
        }
        if (made->storeFailure) {
            host_.setProblem(WendleWords::couldNotSave(*made->storeFailure));
            return;
        }
        MediaItem item;
        item.id = QUuid::createUuid();
        item.file = made->file;
        item.aspect = made->aspect;
        putLogo(item);
    });
}

// No job carries the new number, so one in flight fails the comparison in setLogo's landing.
void StudioChanges::dropLogoJob() { ++lastLogo_; }

void StudioChanges::updateSettings(const std::function<void(StudioSettings&)>& change) {
    StudioSettings copy = host_.settings();
    change(copy);
    host_.putSettings(std::move(copy));
}

void StudioChanges::putLogo(const MediaItem& logo) {
    const StudioSettings& now = host_.settings();
    // The name is copied out first because `now` refers to the host's own settings, which
    // putSettings replaces. The file is given up only once the settings no longer name it.
    const std::optional<QString> old = now.logo ? std::optional(now.logo->file) : std::nullopt;
    StudioSettings copy = now;
    copy.logo = logo;
    host_.putSettings(std::move(copy));
    if (old) host_.giveUpFile(*old);
}

void StudioChanges::removeLogo() {
    // Comes before the check for a logo, so that a first logo still being made is dropped too.
    dropLogoJob();
    const StudioSettings& now = host_.settings();
    if (!now.logo) return;
    const QString old = now.logo->file;
    StudioSettings copy = now;
    copy.logo.reset();
    // Passed on as a copy: GCC 12's optimiser takes the moved-from logo that
    // was just emptied for one that may be read uninitialised.
    host_.putSettings(copy);
    host_.giveUpFile(old);
}

void StudioChanges::setShowShotList(bool show, const QUuid& board) {
    host_.clearLastRecord();
    host_.update(board, [show](Board& b) {
        if (show) b.showShotList = true;
        else b.showShotList.reset();
    });
}

}  // namespace wendle
