#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Drives/WorkingDrive.h"

#include <QTimer>
#include <QtConcurrent>
#include <exception>

// Suggested folders the user turns down.
//
// Setting suggestions aside takes them off the card's published result and
// keeps the choice in the catalog: the catalog is written, and the result
// finished with what it remembers, off the GUI thread; the result is
// published (check1) when that lands.

namespace {

void writeSetting(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
    try {
        catalog.setSetting(key, value);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("keeping the setting ") + key);
        // The published result is updated all the same; the next check reads the catalog again.
    }
}

// A group whose suggestion is set aside, as it was before: what to keep for it.
struct SetAsideGroup {
    Check1Result::Group group;  // its suggestion taken away
    QString suggested;
    bool guess = false;
};

// Takes the suggestions of the card's red groups (of the day, when one is
// given) away; the groups it took them from.
std::vector<SetAsideGroup> takeSuggestions(Check1Result& result, const std::optional<QString>& day) {
    std::vector<SetAsideGroup> taken;
    for (Check1Result::Group& group : result.groups) {
        if (group.status != Status::red || !group.suggest || (day && group.day != *day)) continue;
        SetAsideGroup g;
        g.suggested = *group.suggest;
        g.guess = group.isGuess();
        group.suggest.reset();
        group.suggestWhy.reset();
        g.group = group;
        taken.push_back(std::move(g));
    }
    return taken;
}

}  // namespace

void AppModel::setAsideSuggestions(const QString& card, const std::optional<QString>& day) {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    const auto found = cards_.value(card, &CardSession::check1);
    if (!found) return;
    const Check1Result before = *found;
    if (day)
        cards_.open(card).setFormDay(*day);
    else
        cards_.drop(card, &CardSession::dropFormDay);
    Check1Result copy = before;
    const std::vector<SetAsideGroup> taken = takeSuggestions(copy, day);
    if (addFolders_ && addFolders_->card == card) setAddFolders(std::nullopt);

    Catalog* catalog = catalog_.get();
    const QFuture<Check1Result> kept = QtConcurrent::run(
        &userInitiated_, [catalog, card, taken, facts = groupFactsNow(), single = workingDrives().size() == 1,
                          copy = std::move(copy)]() mutable {
            const QString& drive = copy.targetUUID;
            std::optional<QString> legacy;
            try {
                legacy = WorkingDrive::legacyChoice(*catalog);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
            }
            const bool oldKeysCount = legacy == drive || single;
            for (const SetAsideGroup& g : taken) {
                writeSetting(*catalog, DestinationKeys::destinationKey(DestinationKeys::destination, card, drive, g.group),
                             std::nullopt);
                if (oldKeysCount)
                    writeSetting(*catalog, DestinationKeys::legacyDestinationKey(card, g.group), std::nullopt);
                writeSetting(*catalog, DestinationKeys::destinationKey(DestinationKeys::setAside, card, drive, g.group),
                             g.guess ? QStringLiteral("1") : g.suggested);
            }
            facts.applyRemembered(copy, *catalog);
            facts.fillComputerFolders(copy, *catalog);
            return copy;
        });
    auto done = Tasks::startedPromise();
    Tasks::whenFinished<Check1Result>(this, kept, [this, card, day, before, done](const QFuture<Check1Result>& f) {
        const auto now = cards_.value(card, &CardSession::check1);
        if (!now) {  // the card left meanwhile
            done->finish();
            return;
        }
        Check1Result result = *now;
        if (*now == before) {
            try {
                result = f.result();
            } catch (...) {
                ModelFailure::passedOver(QStringLiteral("setting aside the suggestions for the card ") + card);
                takeSuggestions(result, day);
            }
        } else {
            // A check landed meanwhile, finished from the catalog on its own:
            // the suggestions set aside stay off it.
            takeSuggestions(result, day);
        }
        cards_.open(card).setCheck1(std::move(result));
        edited(Field::check1);
        trackJob([this, card] { return cards_.open(card).replan(); });
        // Not awaited: the same-day search publishes its own result.
        QTimer::singleShot(0, this, [this, card] { cards_.open(card).findSameDayShoots(); });
        done->finish();
    });
    const Task landed = done->future();
    trackJob([landed] { return landed; });
}
