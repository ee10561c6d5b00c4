#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StoredDateStyle.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Check1Days.h"
#include "VeskarCore/Checks/MediaDay.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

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

// Where the search looks: the working drive at its mount, the card's day and
// the evening before it that the card may carry on, from its first capture.
struct SameDayRun {
    QString drive;
    QString mount;
    QString day;
    std::optional<QString> dayBefore;
    std::optional<Date> earliest;
};

// The shoots of the day, then the evening's it carries on. Runs off the GUI thread.
Found sameDayFound(Catalog& catalog, const SameDayRun& run) {
    const NewShoot::DateStyle style = storedDateStyle(catalog, QStringLiteral("reading the date style"));
    const FolderTemplate layout = FolderTemplate::forDrive(run.drive, catalog);
    Found found;
    found.shoots = listed(run.mount, run.day, style, layout, catalog, run.drive);
    if (!run.dayBefore) return found;
    for (const AddToShoot::Shoot& evening : listed(run.mount, *run.dayBefore, style, layout, catalog, run.drive)) {
        const bool listedAlready = std::any_of(found.shoots.begin(), found.shoots.end(),
                                               [&](const AddToShoot::Shoot& s) { return s.path == evening.path; });
        if (listedAlready) continue;
        if (run.earliest && !Check1::carriesOn(evening, *run.earliest, catalog, run.drive)) continue;
        found.shoots.push_back(evening);
        found.carried.insert(evening.path);
    }
    return found;
}

}  // namespace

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
    const CardSession* session = cards_.session(card);
    const std::vector<Check1Result::Group> groups = session ? session->homelessGroups() : std::vector<Check1Result::Group>{};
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
    const QString day = session->clockLooksWrong(firstDay) ? Metadata::dayKey(now()) : firstDay;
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

    const std::optional<QString> made = [&]() -> std::optional<QString> {
        const auto m = cards_.value(card, &CardSession::madeShoot);
        return m && m->first == target->uuid ? std::optional(m->second) : std::nullopt;
    }();
    SameDayRun run{target->uuid, mount->second, day, dayBefore, earliest};
    return Flow<SameDayRun>(this, userInitiated_, QStringLiteral("looking for shoots on the day of the card ") + card,
                            std::move(run))
        .step([catalog = catalog_.get(), card](SameDayRun& run, const WorkContext&) {
                  try {
                      return sameDayFound(*catalog, run);
                  } catch (...) {
                      ModelFailure::passedOver(QStringLiteral("looking for shoots on the day of the card ") + card);
                      return Found{};
                  }
              },
              [this, card, generation, made](SameDayRun&, Found found) {
                  // An earlier search landing after a later one changes nothing.
                  const auto latest = cards_.value(card, &CardSession::sameDayGeneration);
                  if (!latest || *latest != generation) return;
                  // The project just made for this card comes first: the rest of its day goes to it.
                  if (made)
                      std::stable_partition(found.shoots.begin(), found.shoots.end(),
                                            [&](const AddToShoot::Shoot& s) { return s.path == *made; });
                  CardSession& session = cards_.open(card);
                  session.setCarriedOnShoots(found.carried);
                  session.setSameDayShoots(std::move(found.shoots));
                  edited(Field::sameDayShoots);
              })
        .start();
}
