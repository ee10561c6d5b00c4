#include "VeskarUI/ShootSheets/CardMediaAsk.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/Tasks.h"

#include <QFuture>

CardMediaAsk::CardMediaAsk(AppModel& model, QString card, std::optional<QString> day, Landed landed, Waiting waiting,
                           QObject* parent)
    : QObject(parent), model_(model), card_(std::move(card)), day_(std::move(day)), landed_(std::move(landed)),
      waitingAgain_(std::move(waiting)) {
    // A read of the card asked for is seen by what it announces first (its
    // busy line), before any check: each change is looked at.
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field) { cardChanged(); });
    // A card with no session is not being read: it holds nothing to ask for.
    if (!model_.card(card_)) {
        landed_(std::nullopt, false);
        return;
    }
    waiting_ = true;
    cardChanged();
}

bool CardMediaAsk::checked() const {
    const CardSession* session = model_.card(card_);
    return session && session->mediaReadable();
}

void CardMediaAsk::cardChanged() {
    const CardSession* session = model_.card(card_);
    if (!session) return;
    // The card read again since the answer: what it holds now is asked for anew.
    if (answeredListing_ && *answeredListing_ != session->listing()) {
        answeredListing_.reset();
        waiting_ = true;
        waitingAgain_();
    }
    if (checked()) {
        if (waiting_ || (failedListing_ && *failedListing_ != session->listing())) ask();
        return;
    }
    // Its read or check failed: no check is coming until it is read or checked again.
    if (waiting_ && session->checkFailed() && !unreadTold_) {
        unreadTold_ = true;
        landed_(std::nullopt, true);
    }
}

void CardMediaAsk::ask() {
    waiting_ = false;
    unreadTold_ = false;
    failedListing_.reset();
    CardSession* session = model_.card(card_);
    const int64_t listing = session ? session->listing() : 0;
    Tasks::whenFinished<std::optional<CardMedia>>(
        this, session ? session->media(day_) : QtFuture::makeReadyFuture(std::optional<CardMedia>()),
        [this, listing](const QFuture<std::optional<CardMedia>>& f) {
            if (f.resultCount() > 0) {
                answeredListing_ = listing;
                return landed_(f.result(), false);
            }
            std::exception_ptr failure;
            try {
                QFuture<std::optional<CardMedia>>(f).waitForFinished();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!ModelFailure::stopped(failure)) {
                // A card that could not be read is never taken for one with nothing left to place.
                if (failure) {
                    ModelFailure::passedOver(failure, QStringLiteral("reading the media of the card ") + card_);
                    failedListing_ = listing;
                }
                return landed_(std::nullopt, failure != nullptr);
            }
            // The check that follows may have landed already: then it is asked of that one now.
            waiting_ = true;
            if (checked()) ask();
        });
}
