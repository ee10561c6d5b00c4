#include "VeskarModel/AppModel.h"
#include "VeskarModel/DayYear.h"
#include "VeskarModel/ModelFailure.h"


#include <QtConcurrent>
#include <memory>

// What the catalog and a card's copy target say about the card, read off this
// thread whenever the card's plan is made again and kept in its session; the
// card's header and the tray popover read the kept facts on every redraw.

AppModel::Task AppModel::readCardFacts(const QString& card) {
    onModelThread();
    const int64_t generation = cards_.open(card).newFactsGeneration();
    Catalog* catalog = catalog_.get();
    QFuture<CardFacts> read = QtConcurrent::run(&userInitiated_, [catalog, inputs = factsInputsNow(card)] {
        return CardFacts::read(inputs, *catalog);
    });
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<CardFacts>(this, read, [this, card, generation, done](const QFuture<CardFacts>& f) {
        try {
            if (f.resultCount() > 0) keepFacts(card, generation, f.result());
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading where the card ") + card + QStringLiteral(" goes"));
        }
        done->finish();
    });
    return done->future();
}

CardFacts::Inputs AppModel::factsInputsNow(const QString& card) const {
    CardFacts::Inputs in;
    in.card = card;
    const auto result = cards_.value(card, &CardSession::check1);
    if (result) in.check = *result;
    // The year the new project would be filed under: the first group's, unless
    // the camera's clock is wrong there, when the new project takes today's date.
    std::optional<int> year;
    if (in.check && !in.check->groups.empty()) {
        const QString& firstDay = in.check->groups.front().day;
        if (!cards_.session(card)->clockLooksWrong(firstDay)) year = yearOfDay(firstDay);
    }
    in.setupYear = year.value_or(now().toQDateTime().toLocalTime().date().year());
    for (const DriveRecord& d : connectedWorking()) {
        if (const auto mount = mounts().find(d.uuid); mount != mounts().end()) in.plugged.emplace_back(d.uuid, mount->second);
    }
    in.working = target(card);
    if (in.working) {
        const auto mount = mounts().find(in.working->uuid);
        if (mount != mounts().end())
            in.workingMount = mount->second;
        else
            in.working.reset();
    }
    return in;
}

void AppModel::keepFacts(const QString& card, int64_t generation, CardFacts facts) {
    // A later read was asked for, or the card's session went meanwhile.
    const auto latest = cards_.value(card, &CardSession::factsGeneration);
    if (!latest || *latest != generation) return;
    const auto kept = cards_.value(card, &CardSession::facts);
    if (kept && *kept == facts) return;
    cards_.open(card).setFacts(std::move(facts));
    announce(Field::cardFacts);
}
