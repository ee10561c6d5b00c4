#include "VeskarModel/Cards/CardTargetChoice.h"

#include "VeskarModel/Cards/CardSession.h"

#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StoredDateStyle.h"
#include "VeskarModel/VolumeFacts.h"

#include "VeskarCore/Copy/CopyTarget.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QPromise>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>

// Which working drive a checked card copies to when more than one is plugged
// in: the engine weighs the drives (files already there, a project of the
// card's day, room, the last pick), the card gathers what it needs off the GUI
// thread and keeps the answer (its target, or that the user is asked) when the
// decision lands.

namespace {

struct TargetCandidate {
    QString uuid;
    QString name;
    QString mount;
    FolderTemplate layout;
};

// What the decision reads of a candidate's volume.
struct CandidateVolume {
    int64_t free = 0;
    bool readOnly = false;
};

CandidateVolume candidateVolume(const QString& mount, const VolumeFacts& facts) {
    try {
        const ReadOnlyFile::VolumeInfo info = facts.volumeInfo(mount);
        return {info.free.value_or(0), info.isReadOnly};  // unknown free space: never has room
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the free space of ") + mount);
        return {};  // unreadable: never has room
    }
}

std::optional<CopyTarget::Decision> decideTargetOffThread(Catalog& catalog, const QString& card,
                                                          const std::vector<TargetCandidate>& drives,
                                                          const QStringList& days, NewShoot::DateStyle style,
                                                          int64_t needs, const std::optional<QString>& lastPick,
                                                          const VolumeFacts& facts) {
    QStringList uuids;
    for (const TargetCandidate& d : drives) uuids << d.uuid;
    std::map<QString, int> onDrive;
    try {
        onDrive = CopyTarget::onDrive(catalog, card, uuids);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("counting the files of ") + card + QStringLiteral(" on each working drive"));
        onDrive.clear();  // counts as no files anywhere
    }
    std::vector<CopyTarget::Candidate> candidates;
    for (const TargetCandidate& d : drives) {
        const CandidateVolume volume = candidateVolume(d.mount, facts);
        // A drive mounted read-only cannot take the copy, whatever it holds:
        // the card goes elsewhere, or stays with a target that says why not.
        if (volume.readOnly) continue;
        CopyTarget::Candidate c;
        c.uuid = d.uuid;
        c.title = d.name;
        c.free = volume.free;
        const auto count = onDrive.find(d.uuid);
        c.onDrive = count == onDrive.end() ? 0 : count->second;
        for (const QString& day : days) {
            std::vector<AddToShoot::Shoot> shoots;
            try {
                shoots = AddToShoot::sameDay(d.mount, day, style, d.layout, catalog, d.uuid);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("looking for shoots of ") + day + QStringLiteral(" on ") + d.uuid);
                shoots.clear();
            }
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

// What the decision carries from its start to its landing.
struct TargetRun {
    std::vector<TargetCandidate> drives;
    QStringList days;
    int64_t needs = 0;
    std::optional<QString> lastPick;
    std::optional<QString> decided;  // the drive it decided to use
};

// The user's own pick stands while its drive is plugged in.
bool pickStands(CardServices* m, const QString& card) {
    const auto chosen = m->cardSessions().value(card, &CardSession::cardTarget);
    if (!chosen || chosen->reason.kind != CopyTarget::Reason::Case::picked) return false;
    const std::vector<DriveRecord> now = m->driveList().connectedWorking();
    return std::any_of(now.begin(), now.end(), [&](const DriveRecord& d) { return d.uuid == chosen->uuid; });
}

// What the decision weighs: the room the files still to copy need, their days,
// the plugged-in working drives and the last pick.
TargetRun runFor(CardServices* m, const std::vector<const Check1Result::File*>& red,
                 const std::vector<DriveRecord>& working) {
    TargetRun run;
    for (const Check1Result::File* f : red) {
        run.needs += f->size;
        if (!run.days.contains(f->day)) run.days << f->day;
    }
    std::sort(run.days.begin(), run.days.end());
    for (const DriveRecord& d : working) {
        const std::optional<QString> mount = m->mountOf(d.uuid);
        if (!mount) continue;
        run.drives.push_back({d.uuid, d.name, *mount, {}});
    }
    run.lastPick = m->copyTargets().choice();
    return run;
}

// The decision landed: the card asks the user, or takes the drive decided.
// A later decision for the card, or the user's pick made meanwhile, wins.
void keepDecision(CardServices* m, const QString& card, int64_t generation, TargetRun& run,
                  const std::optional<CopyTarget::Decision>& decision) {
    const auto latest = m->cardSessions().value(card, &CardSession::decideGeneration);
    if (!latest || *latest != generation || pickStands(m, card) || !decision) return;
    CardSession& session = m->cardSessions().open(card);
    if (decision->ask) {
        if (session.dropCardTarget()) m->cardChanged(card, CardPart::target);
        session.setAskingTarget(true);
        m->cardChanged(card, CardPart::askingTarget);
        return;
    }
    session.setCardTarget(CardTarget{decision->uuid, decision->reason});
    m->cardChanged(card, CardPart::target);
    if (session.dropAskingTarget()) m->cardChanged(card, CardPart::askingTarget);
    run.decided = decision->uuid;
}

}  // namespace

CardTargetChoice::CardTargetChoice(CardSession& session, CardServices& services)
    : session_(session), services_(services), id_(session.id()) {}

QFuture<std::optional<QString>> CardTargetChoice::decideCopyTarget(const Check1Result& result) {
    CardServices* m = &services_;
    const QString card = id_;
    const auto undecided = [] { return QtFuture::makeReadyFuture(std::optional<QString>()); };
    const std::vector<DriveRecord> working = m->driveList().connectedWorking();
    CardSession::IdSet plugged;
    for (const DriveRecord& d : working) plugged.insert(d.uuid);
    session_.setDecidedWith(plugged);
    // Every decision overtakes the ones still under way for the card.
    const int64_t generation = session_.newDecideGeneration();

    auto stopAsking = [m, &card] {
        if (m->cardSessions().drop(card, &CardSession::dropAskingTarget)) m->cardChanged(card, CardPart::askingTarget);
    };
    if (pickStands(m, card)) {
        stopAsking();
        return undecided();
    }
    std::vector<const Check1Result::File*> red;
    for (const Check1Result::File& f : result.files) {
        if (f.status == Status::red) red.push_back(&f);
    }
    if (working.size() < 2 || !result.targetPluggedIn || red.empty()) {
        stopAsking();
        return undecided();
    }
    TargetRun run = runFor(m, red, working);
    // The answer: the drive it decided to use, or none (asked, overtaken, failed).
    auto answer = std::make_shared<QPromise<std::optional<QString>>>();
    answer->start();
    Flow<TargetRun>(m->landing(), m->checkPool(),
                    QStringLiteral("deciding where the card ") + card + QStringLiteral(" is copied to"), std::move(run))
        .step([catalog = &m->catalog(), card, facts = m->sharedVolumeFacts()](TargetRun& run, const WorkContext&) {
                  try {
                      // The drives' layouts and the date style are read here, with the rest of the decision.
                      for (TargetCandidate& d : run.drives) d.layout = FolderTemplate::forDrive(d.uuid, *catalog);
                      const NewShoot::DateStyle style = storedDateStyle(*catalog, QStringLiteral("reading the date style"));
                      return decideTargetOffThread(*catalog, card, run.drives, run.days, style, run.needs, run.lastPick,
                                                   *facts);
                  } catch (const std::exception&) {
                      ModelFailure::passedOver(QStringLiteral("deciding where the card ") + card +
                                               QStringLiteral(" is copied to"));
                      return std::optional<CopyTarget::Decision>();  // undecided: the card keeps what it had
                  }
              },
              [m, card, generation](TargetRun& run, std::optional<CopyTarget::Decision> decision) {
                  keepDecision(m, card, generation, run, decision);
              })
        .start([answer](TargetRun& run, const FlowResult&) {
            answer->addResult(run.decided);
            answer->finish();
        });
    return answer->future();
}

void CardTargetChoice::pickTarget(const QString& drive, bool wasTarget) {
    session_.setCardTarget(CardTarget{drive, CopyTarget::Reason::of(CopyTarget::Reason::Case::picked)});
    services_.cardChanged(id_, CardPart::target);
    if (session_.dropAskingTarget()) services_.cardChanged(id_, CardPart::askingTarget);
    if (!wasTarget) session_.recheck();
}
