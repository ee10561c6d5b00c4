#include "VeskarModel/AppModel.h"

#include <QtConcurrent>
#include <chrono>
#include <thread>

void AppModel::startCopyThatNeverStops(const QString& card) {
    onModelThread();
    cards_.open(card).setCopying(VerifiedCopy::Progress{});
    cardChanged(card, CardPart::copying);
    // Like a copy stuck in a read that never returns: the thread looks at no
    // stop flag, so the pool's destructor would wait for it for ever.
    [[maybe_unused]] const QFuture<void> held = QtConcurrent::run(&copyThreads_, [] {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    });
}
