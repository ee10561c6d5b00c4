/*
 * Queues the scene's cards by id and prepares their faces from a timer of interval 0, so the work
 * runs between other events. start() fills the queue and sets the timer going, work() moves next_
 * through it in short slices. stop() resets queue and index together, as busy() compares the two.
 */
#include "WendleUI/Canvas/FaceWarmer.h"

#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"

#include <QElapsedTimer>
#include <QTimer>

namespace wendle {

FaceWarmer::FaceWarmer(BoardScene& scene, QObject* parent) : QObject(parent), scene_(scene), timer_(new QTimer(this)) {
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &FaceWarmer::work);
}

void FaceWarmer::start(const QRectF& seen, double devicePerPoint) {
    stop();
    devicePerPoint_ = devicePerPoint;
    std::vector<std::pair<QUuid, bool>> all;
    for (QGraphicsItem* item : scene_.items(seen))
        if (auto* card = dynamic_cast<CardItem*>(item)) queue_.emplace_back(card->card().id, false);
    for (QGraphicsItem* item : scene_.items())
        if (auto* card = dynamic_cast<CardItem*>(item)) all.emplace_back(card->card().id, true);
    queue_.insert(queue_.end(), all.begin(), all.end());
    if (busy()) timer_->start();
}

void FaceWarmer::stop() {
    timer_->stop();
    queue_.clear();
    next_ = 0;
}

void FaceWarmer::work() {
    QElapsedTimer clock;
    clock.start();
    // The clock is read between cards, so one slow card may overrun the slice, but the next then
    // waits for another timeout.
    while (busy() && double(clock.nsecsElapsed()) / 1e6 < kSliceMs) {
        const auto& [id, barsOnly] = queue_[next_++];
        // A card gone since the start is passed over.
        if (CardItem* item = scene_.cardItem(id)) item->prepareFaces(devicePerPoint_, barsOnly);
    }
    if (!busy()) stop();
}

}  // namespace wendle
