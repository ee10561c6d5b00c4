/*
 * Chooses a card's copy target in three stages. The model's thread first settles the cases that
 * need no choice and copies what the rest needs; a worker then reads layouts, free space and
 * shoots and has the engine decide; the model's thread finally records either a target or a
 * question. A per-card generation number lets a late answer be dropped. The returned future
 * finishes on each of these paths, and carries a drive id only when this run recorded a target.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StoredDateStyle.h"

#include "VeskarCore/Copy/CopyTarget.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <memory>

// Which working drive a checked card copies to when more than one is plugged
// in: the engine weighs the drives (files already there, a project of the
// card's day, room, the last pick), this side gathers what it needs off this
// thread and records the answer in cardTargets / askingTarget.

namespace {

// Plain copies of a drive's facts, so that the worker need not reach into the model's drive list
// or mounts. The layout stays empty until the worker fills it.
struct Candidate {
    QString uuid;
    QString name;
    QString mount;
    FolderTemplate layout;
};

int64_t freeOn(const QString& mount, const VolumeFacts& facts) {
    try {
        return facts.volumeInfo(mount).free.value_or(0);  // unknown: never has room
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the free space of ") + mount);
        return 0;  // unreadable: never has room
    }
}

// Runs on a worker and takes what it needs as arguments. A failed read of counts, space or shoots
// is logged and replaced by a poorer value, so one unreadable drive does not stop the others from
// being weighed.
std::optional<CopyTarget::Decision> decideOffThread(Catalog& catalog, const QString& card,
                                                    const std::vector<Candidate>& drives, const QStringList& days,
                                                    NewShoot::DateStyle style, int64_t needs,
                                                    const std::optional<QString>& lastPick,
                                                    const VolumeFacts& facts) {
    QStringList uuids;
    for (const Candidate& d : drives) uuids << d.uuid;
    std::map<QString, int> onDrive;
    try {
        onDrive = CopyTarget::onDrive(catalog, card, uuids);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("counting the files of ") + card + QStringLiteral(" on each working drive"));
        onDrive.clear();  // counts as no files anywhere
    }
    std::vector<CopyTarget::Candidate> candidates;
    for (const Candidate& d : drives) {
        CopyTarget::Candidate c;
        c.uuid = d.uuid;
        c.title = d.name;
        c.free = freeOn(d.mount, facts);
        const auto count = onDrive.find(d.uuid);
        // A drive absent from the counts is taken to hold none of the card's files.
        c.onDrive = count == onDrive.end() ? 0 : count->second;
        for (const QString& day : days) {
            std::vector<AddToShoot::Shoot> shoots;
            try {
                shoots = AddToShoot::sameDay(d.mount, day, style, d.layout, catalog, d.uuid);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("looking for shoots of ") + day + QStringLiteral(" on ") + d.uuid);
                shoots.clear();
            }
            // The first day with a shoot wins and later days are not looked up. With two days
            // where only the second has shoots, the first shoot of the second day is named. A day
            // whose lookup failed counts as having none.
            if (!shoots.empty()) {
                c.shootThatDay = shoots.front().name;
                break;
            }
        }
        c.templ = d.layout;
        candidates.push_back(std::move(c));
    }
    return CopyTarget::decide(std::move(candidates), needs, std::nullopt, lastPick);
}

}  // namespace

QFuture<std::optional<QString>> AppModel::decideCopyTarget(const QString& card, const Check1Result& result) {
    onModelThread();
    auto answer = std::make_shared<QPromise<std::optional<QString>>>();
    answer->start();
    auto finish = [answer](std::optional<QString> uuid) {
        answer->addResult(std::move(uuid));
        answer->finish();
    };
    const std::vector<DriveRecord> working = connectedWorking();
    IdSet plugged;
    for (const DriveRecord& d : working) plugged.insert(d.uuid);
    // Noted before the early returns below, so the set of plugged-in drives is remembered even
    // when no decision follows.
    cards_.open(card).setDecidedWith(plugged);
    // Every decision overtakes the ones still under way for the card.
    const int64_t generation = cards_.open(card).newDecideGeneration();

    // Holds the card by reference, so it may be called only before this function returns; the
    // continuation below must not capture it.
    auto stopAsking = [this, &card] {
        if (cards_.drop(card, &CardSession::dropAskingTarget)) announce(Field::askingTarget);
    };
    // A user's pick stands only while its drive is connected; once that is unplugged, the card is
    // decided afresh. The card is a parameter so that a copy of this lambda can be used after the
    // function has returned.
    auto pickStands = [this](const QString& card) {
        const auto chosen = cards_.value(card, &CardSession::cardTarget);
        if (!chosen || chosen->reason.kind != CopyTarget::Reason::Case::picked) return false;
        const std::vector<DriveRecord> now = connectedWorking();
        return std::any_of(now.begin(), now.end(), [&](const DriveRecord& d) { return d.uuid == chosen->uuid; });
    };
    if (pickStands(card)) {
        stopAsking();
        finish(std::nullopt);
        return answer->future();
    }
    std::vector<const Check1Result::File*> red;
    for (const Check1Result::File& f : result.files) {
        if (f.status == Status::red) red.push_back(&f);
    }
    // With fewer than two drives, or no red file, there is nothing to choose. An open question is
    // withdrawn, but a target already recorded for the card is left as it is.
    if (working.size() < 2 || !result.targetPluggedIn || red.empty()) {
        stopAsking();
        finish(std::nullopt);
        return answer->future();
    }
    // Only red files count towards the room needed: red files of 2, 3 and 1 GB over two days need
    // 6 GB and give two days, each listed once.
    int64_t needs = 0;
    QStringList days;
    for (const Check1Result::File* f : red) {
        needs += f->size;
        if (!days.contains(f->day)) days << f->day;
    }
    std::sort(days.begin(), days.end());
    std::vector<Candidate> drives;
    for (const DriveRecord& d : working) {
        // A drive with no known mount point is left out, so fewer candidates than connected drives
        // may reach the engine.
        const auto mount = mounts().find(d.uuid);
        if (mount == mounts().end()) continue;
        drives.push_back({d.uuid, d.name, mount->second, {}});
    }
    Catalog* catalog = catalog_.get();
    // The task holds its own copies and a share of the volume facts, but the catalog is a bare
    // pointer: the catalog must stay open until this pool has finished, which endWithin waits for.
    // The last pick is the one in force now, not when the task runs.
    const QFuture<std::optional<CopyTarget::Decision>> task =
        QtConcurrent::run(&userInitiated_, [catalog, card, drives, days, needs, last = copyTargetChoice_,
                                            facts = facts_]() mutable {
            // The drives' layouts and the date style are read here, with the rest of the decision.
            for (Candidate& d : drives) d.layout = FolderTemplate::forDrive(d.uuid, *catalog);
            const NewShoot::DateStyle style = storedDateStyle(*catalog, QStringLiteral("reading the date style"));
            return decideOffThread(*catalog, card, drives, days, style, needs, last, *facts);
        });
    Tasks::whenFinished<std::optional<CopyTarget::Decision>>(
        this, task, [this, card, generation, finish, pickStands](const auto& f) {
            std::optional<CopyTarget::Decision> decision;
            try {
                // Asking for the result rethrows what the task threw, such as a failure outside
                // the reads that are caught one by one.
                decision = f.result();
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("deciding where the card ") + card + QStringLiteral(" is copied to"));
                decision.reset();
            }
            // A later decision for the card, or the user's pick made meanwhile, wins.
            if (!cards_.has(card, &CardSession::decideGeneration) || *cards_.value(card, &CardSession::decideGeneration) != generation || pickStands(card) || !decision) {
                finish(std::nullopt);
                return;
            }
            if (decision->ask) {
                // Target and question replace each other: the old target goes before the question
                // is raised, and the other branch drops the question once a target is set.
                // Dropping announces a change only if there was something to drop.
                if (cards_.drop(card, &CardSession::dropCardTarget)) announce(Field::cardTargets);
                cards_.open(card).setAskingTarget(true);
                announce(Field::askingTarget);
                finish(std::nullopt);
                return;
            }
            cards_.open(card).setCardTarget(CardTarget{decision->uuid, decision->reason});
            announce(Field::cardTargets);
            if (cards_.drop(card, &CardSession::dropAskingTarget)) announce(Field::askingTarget);
            finish(decision->uuid);
        });
    return answer->future();
}
