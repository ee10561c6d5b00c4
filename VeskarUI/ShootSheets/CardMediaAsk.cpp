#include "VeskarUI/ShootSheets/CardMediaAsk.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/ModelFailure.h"

#include "Common/Tasks.h"

#include <QFuture>

CardMediaAsk::CardMediaAsk(AppModel& model, QString card, std::optional<QString> day, Landed landed, QObject* parent)
    : QObject(parent), model_(model), card_(std::move(card)), day_(std::move(day)), landed_(std::move(landed)) {
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::check1 && stopped_ && checked()) ask();
    });
    ask();
}

bool CardMediaAsk::checked() const {
    const CardSession* session = model_.card(card_);
    return session && session->check1() && !session->awaitsListing();
}

void CardMediaAsk::ask() {
    stopped_ = false;
    CardSession* session = model_.card(card_);
    Tasks::whenFinished<std::optional<CardMedia>>(
        this, session ? session->media(day_) : QtFuture::makeReadyFuture(std::optional<CardMedia>()),
        [this](const QFuture<std::optional<CardMedia>>& f) {
            if (f.resultCount() > 0) return landed_(f.result());
            std::exception_ptr failure;
            try {
                QFuture<std::optional<CardMedia>>(f).waitForFinished();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!ModelFailure::stopped(failure)) {
                if (failure) ModelFailure::passedOver(failure, QStringLiteral("reading the media of the card ") + card_);
                return landed_(std::nullopt);
            }
            // The check that follows may have landed already: then it is asked of that one now.
            stopped_ = true;
            if (checked()) ask();
        });
}
