#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StoredDateStyle.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Check1Days.h"
#include "VeskarCore/Checks/MediaDay.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QtConcurrent>
#include <algorithm>
#include <exception>

// The projects a card with files still needing a place may be added to: those
// of the card's main day on its working drive, then the evening's projects of
// the day before that a card starting in the small hours carries on. The
// catalog and the drive are read off the GUI thread; the shoots found are
// published (sameDayShoots) when the search lands.

namespace {

struct Found {
    std::vector<AddToShoot::Shoot> shoots;
    AppModel::IdSet carried;
};

std::vector<AddToShoot::Shoot> listed(const QString& mount, const QString& day, NewShoot::DateStyle style,
                                      const FolderTemplate& layout, Catalog& catalog, const QString& drive) {
    try {
        return AddToShoot::sameDay(mount, day, style, layout, catalog, drive);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("looking for shoots of ") + day + QStringLiteral(" on ") + drive);
        return {};
    }
}

}  // namespace

auto AppModel::carriedOnShoots() const -> CardValues<IdSet> {
    onModelThread();
    return cards_.values(&CardSession::carriedOnShoots);
}

AppModel::Task AppModel::findSameDayShoots(const QString& card) {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    // Every search overtakes the ones still under way for the card.
    const int64_t generation = cards_.open(card).newSameDayGeneration();
    auto none = [this, &card] {
        cards_.open(card).setSameDayShoots({});
        edited(Field::sameDayShoots);
        return Tasks::done();
    };
    const std::vector<Check1Result::Group> groups = homelessGroups(card);
    if (groups.empty()) return none();
    // The day the new-project form would file: the card's main day.
    const QString firstDay = MediaDay::main(groups);
    const Check1Result::Group& firstGroup =
        *std::find_if(groups.begin(), groups.end(), [&](const Check1Result::Group& g) { return g.day == firstDay; });
    const std::optional<DriveRecord> target = this->target(card);
    if (!target) return none();
    const auto mount = mounts().find(target->uuid);
    if (mount == mounts().end()) return none();

    // A card whose camera clock is off is matched against the day it is offloaded.
    const QString day = clockLooksWrong(card, firstDay) ? Metadata::dayKey(now()) : firstDay;
    const auto result = cards_.value(card, &CardSession::check1);
    std::optional<QString> dayBefore;
    if (day == firstDay && result &&
        Check1::startsInTheSmallHours(firstGroup, result->files))
        dayBefore = Check1::dayBefore(day);
    std::optional<Date> earliest;
    if (result) {
        QSet<QString> paths;
        for (const Check1Result::Group& g : groups) {
            if (g.day != firstDay) continue;
            for (const QString& p : g.files) paths.insert(p);
        }
        for (const Check1Result::File& f : result->files) {
            if (!paths.contains(f.path)) continue;
            if (!earliest || f.capture < *earliest) earliest = f.capture;
        }
    }

    Catalog* catalog = catalog_.get();
    const QFuture<Found> task = QtConcurrent::run(
        &userInitiated_, [catalog, drive = target->uuid, mount = mount->second, day, dayBefore, earliest] {
            const NewShoot::DateStyle style = storedDateStyle(*catalog, QStringLiteral("reading the date style"));
            const FolderTemplate layout = FolderTemplate::forDrive(drive, *catalog);
            Found found;
            found.shoots = listed(mount, day, style, layout, *catalog, drive);
            if (!dayBefore) return found;
            for (const AddToShoot::Shoot& evening : listed(mount, *dayBefore, style, layout, *catalog, drive)) {
                const bool listedAlready = std::any_of(found.shoots.begin(), found.shoots.end(),
                                                       [&](const AddToShoot::Shoot& s) { return s.path == evening.path; });
                if (listedAlready) continue;
                if (earliest && !Check1::carriesOn(evening, *earliest, *catalog, drive)) continue;
                found.shoots.push_back(evening);
                found.carried.insert(evening.path);
            }
            return found;
        });
    const std::optional<QString> made = [&]() -> std::optional<QString> {
        const auto m = cards_.value(card, &CardSession::madeShoot);
        return m && m->first == target->uuid ? std::optional(m->second) : std::nullopt;
    }();
    auto done = Tasks::startedPromise();
    Tasks::whenFinished<Found>(this, task, [this, card, generation, done, made](const QFuture<Found>& f) {
        // An earlier search landing after a later one changes nothing.
        if (cards_.has(card, &CardSession::sameDayGeneration) && *cards_.value(card, &CardSession::sameDayGeneration) == generation) {
            Found found;
            try {
                found = f.result();
            } catch (...) {
                ModelFailure::passedOver(QStringLiteral("looking for shoots on the day of the card ") + card);
                found = {};
            }
            // The project just made for this card comes first: the rest of its day goes to it.
            if (made)
                std::stable_partition(found.shoots.begin(), found.shoots.end(),
                                      [&](const AddToShoot::Shoot& s) { return s.path == *made; });
            cards_.open(card).setCarriedOnShoots(found.carried);
            cards_.open(card).setSameDayShoots(std::move(found.shoots));
            edited(Field::sameDayShoots);
        }
        done->finish();
    });
    return done->future();
}
