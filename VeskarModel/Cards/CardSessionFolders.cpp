#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/DayYear.h"

#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Cards/CopyingTo.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Shoots/ShootForms.h"
#include "VeskarModel/SideBySideWindows.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/MessageWords.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Drives/WorkingDrive.h"

#include <QTimer>
#include <exception>
#include <map>
#include <memory>

// Where the card's groups go: the folders the user (or a shoot action) chose,
// kept per card, copy target and group, with the plan following them; the
// suggested folders the user turns down; and another working drive with room
// when the target has none. The catalog is written, and the check's groups
// worked again, off the GUI thread; the worked check lands only on the check
// it was worked from.

namespace {

// What keeping chosen folders carries from step to step: the check its groups
// are worked on, until one lands.
struct KeepingChosen {
    std::shared_ptr<const Check1Result> from;
};

void writeSetAsideSetting(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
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

// What setting suggestions aside carries: the check as it was, and the one worked off the GUI thread.
struct SettingAside {
    Check1Result before;
    Check1Result worked;
    bool failed = false;
};

// The margin kept free on another drive offered for the card's copy.
constexpr int64_t roomElsewhereMargin = 100000000;

}  // namespace

bool CardSession::rememberDestination(const QString& folder, const std::vector<Check1Result::Group>& groups) {
    std::vector<ChosenFolder> chosen;
    for (const Check1Result::Group& group : groups) chosen.push_back(ChosenFolder{folder, group});
    return keepChosenFolders(std::move(chosen));
}

void CardSession::fileUnder(const std::map<QString, QString>& chosen) {
    std::vector<ChosenFolder> kept;
    for (const Check1Result::Group& group : homelessGroups()) {
        // The first of the group's files, in its order, that a folder was chosen for.
        for (const QString& file : group.files) {
            const auto folder = chosen.find(file);
            if (folder == chosen.end()) continue;
            kept.push_back(ChosenFolder{folder->second, group});
            break;
        }
    }
    sameDayShoots_ = std::vector<AddToShoot::Shoot>{};
    services_.cardChanged(id_, CardPart::sameDayShoots);
    // Keeping the folders plans it again once its groups are worked again.
    if (kept.empty() || !keepChosenFolders(std::move(kept))) refreshCopyPlan();
}

bool CardSession::keepChosenFolders(std::vector<ChosenFolder> chosen) {
    CardServices* m = &services_;
    const QString card = id_;
    const std::optional<DriveRecord> working = m->copyTargets().target(card);
    if (!working) return false;
    KeepingChosen start;
    if (check1_) start.from = std::make_shared<const Check1Result>(*check1_);
    const auto write = [card, drive = working->uuid, chosen = std::move(chosen)](Catalog& catalog) {
        for (const ChosenFolder& c : chosen) {
            try {
                catalog.setSetting(
                    DestinationKeys::destinationKey(DestinationKeys::destination, card, drive, c.group), c.folder);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("keeping the folder chosen for a group of the card ") + card);
                // the next group is still written; the plan shows what was kept
            }
        }
    };
    // The check's groups are worked again with what is kept now; the result
    // lands only on the check it was worked from. A check that came meanwhile
    // (the card read or checked again, another choice landed) is worked once
    // more in its place, so that it shows the choice too.
    const auto worked = [](const KeepingChosen& s) { return s.from != nullptr; };
    const auto work = [m](KeepingChosen& s) { return m->finishGroupsOffThread(*s.from); };
    const auto land = [m, card](KeepingChosen& s, const QFuture<Check1Result>& f) {
        const auto now = m->cardSessions().value(card, &CardSession::check1);
        if (!now) {
            s.from.reset();
        } else if (*now != *s.from) {
            s.from = std::make_shared<const Check1Result>(*now);
        } else {
            s.from.reset();
            try {
                m->cardSessions().open(card).check1_ = f.result();
                m->cardChanged(card, CardPart::check);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("working the groups of the card ") + card + QStringLiteral(" again"));
            }
        }
    };
    m->trackJob([m, card, write, start, worked, work, land]() -> Task {
        return Flow<KeepingChosen>(m->landing(), m->checkPool(),
                                   QStringLiteral("keeping the folders chosen for the card ") + card, start)
            .await([m, write](KeepingChosen&) { return m->writeSettingsLater(write); })
            .when(worked, [work, land](auto& branch) { branch.await(work, land); })
            .when(worked, [work, land](auto& branch) { branch.await(work, land); })
            .await([m, card](KeepingChosen&) { return m->cardSessions().open(card).replan(); })
            .start();
    });
    return true;
}

CardSession::Task CardSession::setAsideSuggestions(const std::optional<QString>& day) {
    CardServices* m = &services_;
    const QString card = id_;
    const CatalogThreadGuard::Forbid noCatalog;
    if (!check1_) return Tasks::done();
    if (day)
        formDay_ = *day;
    else
        formDay_.reset();
    SettingAside run{*check1_, *check1_, false};
    const std::vector<SetAsideGroup> taken = takeSuggestions(run.worked, day);
    m->shootForms().withdrawAddFolders(card);

    const Task landed =
        Flow<SettingAside>(m->landing(), m->checkPool(),
                           QStringLiteral("setting aside the suggestions for the card ") + card, std::move(run))
            .step(
                [catalog = &m->catalog(), card, taken, facts = m->groupFactsNow(),
                 single = m->driveList().workingDrives().size() == 1](SettingAside& run, const WorkContext&) {
                    try {
                        Check1Result& copy = run.worked;
                        const QString& drive = copy.targetUUID;
                        std::optional<QString> legacy;
                        try {
                            legacy = WorkingDrive::legacyChoice(*catalog);
                        } catch (const std::exception&) {
                            ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
                        }
                        const bool oldKeysCount = legacy == drive || single;
                        for (const SetAsideGroup& g : taken) {
                            writeSetAsideSetting(*catalog,
                                                 DestinationKeys::destinationKey(DestinationKeys::destination, card,
                                                                                 drive, g.group),
                                                 std::nullopt);
                            if (oldKeysCount)
                                writeSetAsideSetting(*catalog, DestinationKeys::legacyDestinationKey(card, g.group),
                                                     std::nullopt);
                            writeSetAsideSetting(
                                *catalog,
                                DestinationKeys::destinationKey(DestinationKeys::setAside, card, drive, g.group),
                                g.guess ? QStringLiteral("1") : g.suggested);
                        }
                        facts.applyRemembered(copy, *catalog);
                        facts.fillComputerFolders(copy, *catalog);
                    } catch (const std::exception&) {
                        ModelFailure::passedOver(QStringLiteral("setting aside the suggestions for the card ") + card);
                        run.failed = true;  // the suggestions still go from the check shown
                    }
                },
                [m, card, day](SettingAside& run) {
                    CardSession* session = m->cardSessions().session(card);
                    if (!session || !session->check1_) return;  // the card left meanwhile
                    if (*session->check1_ == run.before && !run.failed) {
                        session->check1_ = std::move(run.worked);
                    } else {
                        // A check landed meanwhile, finished from the catalog on its own:
                        // the suggestions set aside stay off it.
                        takeSuggestions(*session->check1_, day);
                    }
                    m->cardChanged(card, CardPart::check);
                    m->trackJob([m, card] { return m->cardSessions().open(card).replan(); });
                    // Not awaited: the same-day search publishes its own result.
                    QTimer::singleShot(0, m->landing(), [m, card] { m->cardSessions().open(card).findSameDayShoots(); });
                })
            .start();
    m->trackJob([landed] { return landed; });
    return landed;
}

void CardSession::chooseFolderInstead(const std::optional<QString>& day, bool inPopover) {
    CardServices* m = &services_;
    const QString card = id_;
    // Asked before the groups are set aside, the question would find none of
    // them without a folder, and the folder picked would be kept for none.
    const Task aside = setAsideSuggestions(day);
    struct AskingInstead {};
    m->trackJob([m, card, aside, inPopover]() -> Task {
        return Flow<AskingInstead>(m->landing(), m->checkPool(),
                                   QStringLiteral("asking where the files of ") + card + QStringLiteral(" go instead"))
            .await([aside](AskingInstead&) { return aside; })
            .now([m, card, inPopover](AskingInstead&) {
                if (CardSession* session = m->cardSessions().session(card)) session->chooseFolder(inPopover);
            })
            .start();
    });
}

std::optional<DriveRecord> CardSession::roomElsewhere() const {
    const CatalogThreadGuard::Forbid noCatalog;
    if (!copyPlan_ || !facts_) return std::nullopt;
    const int64_t needed = copyPlan_->bytes + roomElsewhereMargin;
    if (copyPlan_->free >= needed) return std::nullopt;
    // The room each drive had when the card's facts were read last.
    for (const DriveRecord& d : services_.driveList().connectedWorking()) {
        if (d.uuid == copyPlan_->target.uuid) continue;
        const std::optional<QString> mount = services_.mountOf(d.uuid);
        if (!mount) continue;
        for (const CardFacts::Room& room : facts_->room) {
            if (room.drive == d.uuid && room.mount == *mount && room.free >= needed) return d;
        }
    }
    return std::nullopt;
}

namespace {

int yearOfNow(Date now) { return now.toQDateTime().toLocalTime().date().year(); }

}  // namespace

void CardSession::chooseFolder(bool inPopover) {
    CardServices& m = services_;
    const std::optional<DriveRecord> working = m.copyTargets().target(id_);
    // The panel is modal, but the mounts may change behind it.
    const std::optional<QString> mountPoint = working ? m.mountOf(working->uuid) : std::nullopt;
    if (!mountPoint) {
        m.setMessage(ModelMessage::notice(MessageWords::plugInWorkingFirst()));
        return;
    }
    std::vector<Check1Result::Group> kept = homelessGroups();
    if (formDay_) {
        std::vector<Check1Result::Group> ofDay;
        for (const Check1Result::Group& g : kept) {
            if (g.day == *formDay_) ofDay.push_back(g);
        }
        if (!ofDay.empty()) kept = std::move(ofDay);
        formDay_.reset();
    }
    std::optional<int> year;
    if (!kept.empty() && !clockLooksWrong(kept.front().day)) year = yearOfDay(kept.front().day);
    int64_t count = 0;
    for (const Check1Result::Group& g : kept) count += g.red;
    const std::optional<DriveRecord> card = m.driveList().drive(id_);
    FolderQuestion asked{id_, *working, *mountPoint, std::move(kept), year.value_or(yearOfNow(m.now())), inPopover,
                         QStringLiteral("Where should %1's %2 files go on %3?")
                             .arg(card ? DriveList::shownName(*card) : id_, QString::number(count),
                                  DriveList::shownName(*working))};
    CardServices* services = &m;
    m.sideBySide().withLayout(working->uuid, id_, [services, asked = std::move(asked)](const FolderTemplate& layout) {
        services->sideBySide().askFolder(asked, layout);
    });
}

void CardSession::openBoth(const std::optional<Check1Result::Group>& group, const QString& screen) {
    CardServices& m = services_;
    const std::optional<QString> cardMount = m.mountOf(id_);
    if (!check1_ || !cardMount) return;
    if (std::optional<ModelRecords::AddFolders> missing = missingDestination(group)) {
        m.setSelection(id_);
        m.shootForms().setAddFolders(std::move(missing));
        m.hooks().windows.showWindow();
        return;
    }
    // While a copy runs, the card opens beside where it writes, not beside a drive picked meanwhile.
    const VerifiedCopy::Plan* running = copyRunsPlan();
    // A line per file of the card: never copied again.
    const auto shared = std::make_shared<const Check1Result>(running ? CopyingTo::asWritten(*check1_, *running) : *check1_);
    const QString target = shared->targetUUID;
    const std::optional<QString> targetMount = m.mountOf(target);
    std::optional<Check1Result::Group> opened = group;
    if (running && opened) opened = CopyingTo::asWritten(std::move(*opened), check1_->targetUUID, *running);
    CardServices* services = &m;
    const auto open = [services, id = id_, shared, cardMount = *cardMount, targetMount, opened, screen](const FolderTemplate& layout) {
        services->sideBySide().planSideBySide([shared, cardMount, targetMount, opened, layout] {
            return OpenBoth::forCard(*shared, cardMount, targetMount, opened, layout);
        }, screen, {{id, cardMount}, {shared->targetUUID, targetMount}});
    };
    if (!m.driveList().drive(target)) return open(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
    m.sideBySide().withLayout(target, id_, open);
}

bool CardSession::readyForSideBySide() const {
    if (copying_) return true;
    const std::optional<ModelRecords::CopyResult>& shown = services_.copyOutcomes().result();
    if (shown && shown->card == id_) return true;
    return check1_ && !check1_->waiting && copyPlan_ && !missingDestination(std::nullopt);
}
