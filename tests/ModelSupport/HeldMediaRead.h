#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Cards/CardSession.h"

#include <QSemaphore>
#include <QString>
#include <atomic>
#include <memory>

// A card's media read held at its first file through its session's seam:
// reached() waits for the read to get there, release() lets it go on, and
// every later read of the card runs through. Gone, it clears the seam (on the
// session the card has then) and lets the read go, so no read waits on a test
// that failed half-way; the hold's state is shared with the read, which may
// end after it.
class HeldMediaRead {
public:
    HeldMediaRead(AppModel& model, const QString& card) : model_(model), card_(card), hold_(std::make_shared<Hold>()) {
        if (CardSession* session = model_.card(card_))
            session->setMediaReadHold([hold = hold_](const QString&) {
                if (hold->files++ > 0) return;
                hold->reached.release();
                hold->goOn.tryAcquire(1, 60000);
            });
    }
    ~HeldMediaRead() {
        if (CardSession* session = model_.card(card_)) session->setMediaReadHold({});
        hold_->goOn.release(10);
    }
    HeldMediaRead(const HeldMediaRead&) = delete;
    HeldMediaRead& operator=(const HeldMediaRead&) = delete;

    bool reached() { return hold_->reached.tryAcquire(1, 60000); }
    void release() { hold_->goOn.release(); }
    // The files of the card read since the hold was set, by every read.
    int files() const { return hold_->files.load(); }

private:
    struct Hold {
        QSemaphore reached, goOn;
        std::atomic<int> files = 0;
    };
    AppModel& model_;
    const QString card_;
    std::shared_ptr<Hold> hold_;
};
