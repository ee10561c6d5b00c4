#include "WendleUI/Canvas/FaceCache.h"

#include "WendleUI/Small/SteadyPicture.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// The time spent and the pictures made in the frame being painted, and whether
// a face was drawn without its own.
double faceCacheSpentMs = 0;
int faceCacheMade = 0;
bool faceCacheStandIns = false;

}  // namespace

FaceCache::~FaceCache() { clear(); }

void FaceCache::clear() {
    for (QPixmapCache::Key& key : keys_)
        if (key.isValid()) {
            QPixmapCache::remove(key);
            key = {};
        }
}

void FaceCache::newFrame() {
    faceCacheSpentMs = 0;
    faceCacheMade = 0;
    faceCacheStandIns = false;
}

bool FaceCache::frameHadStandIns() { return faceCacheStandIns; }

int FaceCache::level(double devicePerPoint) {
    if (devicePerPoint < kBarsLimit) return 0;
    // The next scale up, so the picture is drawn shrunk, never blown up, up to the largest.
    return std::clamp(int(std::ceil(std::log2(devicePerPoint) - 1e-9)) + 2, 1, kLevels - 1);
}

double FaceCache::scaleOf(int level) { return level == 0 ? 0.25 : std::ldexp(1.0, level - 2); }

bool FaceCache::fits(const QRectF& area, int level) {
    const double scale = scaleOf(level);
    return area.width() * scale <= SteadyPicture::kLargest && area.height() * scale <= SteadyPicture::kLargest;
}

bool FaceCache::held(int level, QPixmap& picture) const {
    const QPixmapCache::Key& key = keys_[std::size_t(level)];
    return key.isValid() && QPixmapCache::find(key, &picture);
}

void FaceCache::make(int level, const QRectF& area, const Painter& face, QPixmap& picture) {
    QElapsedTimer clock;
    clock.start();
    const double scale = scaleOf(level);
    picture = QPixmap(std::max(1, int(std::ceil(area.width() * scale))), std::max(1, int(std::ceil(area.height() * scale))));
    if (qint64(picture.width()) * picture.height() > qint64(largestMade_.width()) * largestMade_.height())
        largestMade_ = picture.size();
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        face(painter, level == 0);
    }
    QPixmapCache::Key& key = keys_[std::size_t(level)];
    if (key.isValid()) QPixmapCache::remove(key);
    key = QPixmapCache::insert(picture);
    faceCacheSpentMs += double(clock.nsecsElapsed()) / 1e6;
    ++faceCacheMade;
}

FaceCache::Drawn FaceCache::draw(QPainter& painter, const QRectF& area, double devicePerPoint, const Painter& face) {
    const int wanted = level(devicePerPoint);
    // The bars' scale being the least, a face whose own picture fits has bars that fit.
    if (!fits(area, wanted)) return Drawn::none;
    QPixmap picture;
    int shown = -1;
    if (held(wanted, picture)) {
        shown = wanted;
    } else if (faceCacheMade < kAlwaysMade || faceCacheSpentMs < kBudgetMs) {
        make(wanted, area, face, picture);
        shown = wanted;
    } else {
        // Out of time this frame: the nearest scale held stands in until a later frame makes this one.
        faceCacheStandIns = true;
        for (int step = 1; step < kLevels && shown < 0; ++step)
            for (const int other : {wanted + step, wanted - step})
                if (other >= 0 && other < kLevels && held(other, picture)) {
                    shown = other;
                    break;
                }
    }
    if (shown < 0) {
        // Nothing held: the bars, the cheapest of the pictures, are made now
        // and stand in (a face drawn without a picture costs as much as making
        // them, at every frame it shows in, as at overview zooms).
        make(0, area, face, picture);
        shown = 0;
        faceCacheStandIns = true;
    }
    const double scale = scaleOf(shown);
    // Scaled without smoothing: the raster engine's straight scaling of a
    // picture, where a smoothed one goes through its span filling and, for
    // tall faces, its thread pool; the pictures' scales lie within a factor
    // of two of the zoom's, and the zoom ends sharp.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(area, picture, QRectF(0, 0, area.width() * scale, area.height() * scale));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return shown == wanted ? Drawn::exact : Drawn::standIn;
}

void FaceCache::prepare(const QRectF& area, double devicePerPoint, const Painter& face) {
    const int wanted = level(devicePerPoint);
    QPixmap picture;
    for (const int each : {wanted, wanted + 1, wanted - 1, 0})
        if (each >= 0 && each < kLevels && fits(area, each) && !held(each, picture)) make(each, area, face, picture);
}

void FaceCache::prepareBars(const QRectF& area, const Painter& face) {
    QPixmap picture;
    if (fits(area, 0) && !held(0, picture)) make(0, area, face, picture);
}

}  // namespace wendle
