#include "VeskarModel/Cards/CardSession.h"

#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Shoots/ShootForms.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StoredDateStyle.h"

#include "Common/Problem.h"
#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Check1Days.h"
#include "VeskarCore/Checks/MediaDay.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Shoots/AddToShootDays.h"
#include "VeskarCore/Shoots/NewShootPlan.h"

#include <QFileInfo>
#include <QtConcurrent>
#include <algorithm>
#include <exception>

// The projects of a card with files still needing a place: those of its main
// day on its working drive (and the evening's projects of the day before that
// a card starting in the small hours carries on), what it holds for the day a
// form is about, and a new project the user asked for while no working drive
// was plugged in, made once the drive is there. The catalog, the card and the
// drive are read off the GUI thread; what is found lands on the card's session
// as it is then.

namespace {

struct SameDayFound {
    std::vector<AddToShoot::Shoot> shoots;
    CardSession::IdSet carried;
};

std::vector<AddToShoot::Shoot> sameDayListed(const QString& mount, const QString& day, NewShoot::DateStyle style,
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
SameDayFound sameDayFound(Catalog& catalog, const SameDayRun& run) {
    const NewShoot::DateStyle style = storedDateStyle(catalog, QStringLiteral("reading the date style"));
    const FolderTemplate layout = FolderTemplate::forDrive(run.drive, catalog);
    SameDayFound found;
    found.shoots = sameDayListed(run.mount, run.day, style, layout, catalog, run.drive);
    if (!run.dayBefore) return found;
    for (const AddToShoot::Shoot& evening : sameDayListed(run.mount, *run.dayBefore, style, layout, catalog, run.drive)) {
        const bool listedAlready = std::any_of(found.shoots.begin(), found.shoots.end(),
                                               [&](const AddToShoot::Shoot& s) { return s.path == evening.path; });
        if (listedAlready) continue;
        if (run.earliest && !Check1::carriesOn(evening, *run.earliest, catalog, run.drive)) continue;
        found.shoots.push_back(evening);
        found.carried.insert(evening.path);
    }
    return found;
}

struct PlannedWaitingShoot {
    NewShoot::Request request;
    NewShoot::Plan plan;
};

// The shoot as the user asked for it, planned on the drive mounted there. Runs
// off the GUI thread.
PlannedWaitingShoot planWaitingShoot(Catalog& catalog, const CardMedia& media, const ModelRecords::WaitingShoot& w,
                                     const QString& drive, const QString& mount) {
    NewShoot::DateStyle style = NewShoot::DateStyle::ddmmyy;
    QHash<QString, QString> names;
    try {
        style = NewShoot::dateStyle(catalog);
        names = CameraNames::overrides(catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the date style and camera names"));
        // The first style and no names of the user's own.
    }
    NewShoot::Request request = NewShoot::Request::forCard(media, w.client, w.shootName, w.date, style, names);
    // The names the user typed win while they still fit the card's cameras.
    if (request.video && !w.cameraFolders.isEmpty() && size_t(w.cameraFolders.size()) == media.cameras.size())
        request.cameraFolders = w.cameraFolders;
    request.multiDay = w.multiDay;
    NewShoot::Plan plan = NewShoot::plan(mount, request, FolderTemplate::forDrive(drive, catalog));
    return PlannedWaitingShoot{std::move(request), std::move(plan)};
}

// What resuming a waiting shoot carries: the day it was asked for, the card's
// media of that day, the shoot as asked, the drive it is made on, its plan.
struct ResumedShoot {
    QString day;
    std::optional<CardMedia> media;
    ModelRecords::WaitingShoot waiting;
    QString drive;
    QString mount;
    std::optional<NewShoot::Request> request;
    std::optional<NewShoot::Plan> plan;
    // Its read stopped: the shoot was let go, and handed on (handOver); the
    // end of this run leaves the mark of the run that took it up alone.
    bool handedOn = false;
};

// The card's media of the waiting shoot's day, as read, judged on the GUI
// thread: whether the shoot is planned next (else it was cancelled, nothing
// is left to place, the read failed or the drive left).
bool waitingMediaRead(CardServices& m, const QString& card, ResumedShoot& run,
                      const QFuture<std::optional<CardMedia>>& f) {
    std::exception_ptr failure;
    try {
        // A read that failed holds no result: its error is the one waiting throws.
        if (f.resultCount() > 0) run.media = f.result();
        else QFuture<std::optional<CardMedia>>(f).waitForFinished();
    } catch (...) {
        // A card that could not be read is said so (below), never taken
        // for one with nothing left to place.
        failure = std::current_exception();
    }
    // Stopped as the card was read again or its check went: the shoot is let
    // go, and handed on to the check that follows (handOver).
    if (ModelFailure::stopped(failure)) {
        ModelFailure::passedOver(failure, QStringLiteral("reading the files of the card ") + card +
                                              QStringLiteral(", stopped as what it was read from went"));
        m.cardSessions().drop(card, &CardSession::dropWaitingInFlight);
        run.handedOn = true;
        return false;
    }
    const auto found = m.cardSessions().value(card, &CardSession::waitingShoot);
    if (!found) {  // cancelled meanwhile
        if (failure) ModelFailure::passedOver(failure, QStringLiteral("reading the files of the card ") + card);
        return false;
    }
    run.waiting = *found;
    const std::optional<DriveRecord> target = m.copyTargets().target(card);
    if (!run.media) {
        if (m.cardSessions().drop(card, &CardSession::dropWaitingShoot)) m.cardChanged(card, CardPart::waitingShoot);
        const std::optional<DriveRecord> cardDrive = m.driveList().drive(card);
        if (failure) {
            m.tellFailure(failure, QStringLiteral("reading the files of the card ") + card,
                          ModelMessage::failed(failure, m.nameForMessages(card)));
            return false;
        }
        const QString cardName = cardDrive ? DriveList::shownName(*cardDrive) : QStringLiteral("the card");
        m.setMessage(ModelMessage::notice(QStringLiteral("Everything from ") + Summary::dayText(run.waiting.day) +
                                              QStringLiteral(" on ") + cardName +
                                              QStringLiteral(" already has a place on ") +
                                              (target ? DriveList::shownName(*target) : QStringLiteral("the working drive")) +
                                              QStringLiteral(", so no new project was made."),
                                          cardDrive ? DriveList::shownNameOpening(*cardDrive) : QString()));
        return false;
    }
    const std::optional<QString> mount = target ? m.mountOf(target->uuid) : std::nullopt;
    if (!mount) return false;  // the drive left during the read: it keeps waiting
    run.drive = target->uuid;
    run.mount = *mount;
    return true;
}

// The shoot a run let go as its read stopped, handed on. A full check of the
// card under way makes it at its end, once its plan and the projects of its
// day are read again: the run waits for that. With none under way, a check
// that landed since, and ended while this run still held the shoot (its own
// make passed over), is the one the project is made from, now. Else it waits
// for the check to come once the card is listed again. The task lasts until
// the project is made, or the shoot is left to that check.
CardSession::Task handOver(CardServices& m, const QString& card) {
    CardSession* session = m.cardSessions().session(card);
    if (!session) return Tasks::done();
    if (session->shootTurnOwed()) return session->awaitShootTurn();
    if (session->mediaReadable()) return session->resumeWaitingShoot();
    return Tasks::done();
}

// The waiting shoot, planned off the GUI thread, made or its form opened again.
CardSession::Task makeWaitingShoot(CardServices& services, const QString& card, const std::optional<CardMedia>& media,
                                   const NewShoot::Request& request, const NewShoot::Plan& plan) {
    CardServices* m = &services;
    // Cancelled, or the drive left, while it was planned: nothing to do now.
    if (!m->cardSessions().has(card, &CardSession::waitingShoot)) return Tasks::done();
    // Checks switched off meanwhile: nothing is made, and the shoot waits for
    // the card's check once they are on again.
    if (m->asleep()) return Tasks::done();
    const std::optional<DriveRecord> target = m->copyTargets().target(card);
    if (!target || !m->mountOf(target->uuid)) return Tasks::done();
    // The same project is being made meanwhile, for this card or another of
    // that day: a make now would do nothing, and a plan that met its first
    // folders would not be the user's to hear of. The shoot keeps waiting:
    // that make drops it once done, else the check that follows finds the
    // project there.
    if (m->shootForms().makingFolders(plan.driveUUID, plan.shootFolder)) return Tasks::done();
    if (plan.canCreate()) {
        // The make drops the shoot once the project is made; one that fails
        // (its drive pulled out, say) is told, and the shoot waits for the
        // card's next check. The window asks for attention once the project
        // was made (or its failure told).
        struct Attention {};
        return Flow<Attention>(m->landing(), m->checkPool(), QStringLiteral("making the waiting project of the card ") + card)
            .await([m, request, plan, card, media](Attention&) {
                return m->shootForms().createShoot(request, plan, card, media);
            })
            .now([m, card](Attention&) { m->hooks().windows.needsAttention(card); })
            .start();
    }
    m->setMessage(ModelMessage::notice(sentences(plan.problems).join(u' '), m->nameForMessages(card)));
    if (plan.sameDateShoot) {
        m->shootForms().showAddTo(card, AddToShoot::Shoot{plan.client.name, QFileInfo(*plan.sameDateShoot).fileName(),
                                             *plan.sameDateShoot});
    } else {
        m->shootForms().openNewShootForm(card);
    }
    return Tasks::done();
}

}  // namespace

CardSession::Task CardSession::findSameDayShoots() {
    CardServices* m = &services_;
    const QString card = id_;
    const CatalogThreadGuard::Forbid noCatalog;
    // Every search overtakes the ones still under way for the card.
    const int64_t generation = newSameDayGeneration();
    auto none = [this] {
        sameDayShoots_.emplace();
        services_.cardChanged(id_, CardPart::sameDayShoots);
        return Tasks::done();
    };
    const std::vector<Check1Result::Group> groups = homelessGroups();
    if (groups.empty()) return none();
    // The day the new-project form would file: the card's main day.
    const QString firstDay = MediaDay::main(groups);
    const Check1Result::Group& firstGroup =
        *std::find_if(groups.begin(), groups.end(), [&](const Check1Result::Group& g) { return g.day == firstDay; });
    const std::optional<DriveRecord> target = m->copyTargets().target(card);
    if (!target) return none();
    const std::optional<QString> mount = m->mountOf(target->uuid);
    if (!mount) return none();

    // A card whose camera clock is off is matched against the day it is offloaded.
    const QString day = clockLooksWrong(firstDay) ? Metadata::dayKey(m->now()) : firstDay;
    std::optional<QString> dayBefore;
    if (day == firstDay && check1_ && Check1::startsInTheSmallHours(firstGroup, check1_->files))
        dayBefore = Check1::dayBefore(day);
    std::optional<Date> earliest;
    if (check1_) {
        QSet<QString> paths;
        for (const Check1Result::Group& g : groups) {
            if (g.day != firstDay) continue;
            for (const QString& p : g.files) paths.insert(p);
        }
        for (const Check1Result::File& f : check1_->files) {
            if (!paths.contains(f.path)) continue;
            if (!earliest || f.capture < *earliest) earliest = f.capture;
        }
    }

    const std::optional<QString> made =
        madeShoot_ && madeShoot_->first == target->uuid ? std::optional(madeShoot_->second) : std::nullopt;
    SameDayRun run{target->uuid, *mount, day, dayBefore, earliest};
    return Flow<SameDayRun>(m->landing(), m->checkPool(),
                            QStringLiteral("looking for shoots on the day of the card ") + card, std::move(run))
        .step([catalog = &m->catalog(), card](SameDayRun& run, const WorkContext&) {
                  try {
                      return sameDayFound(*catalog, run);
                  } catch (...) {
                      ModelFailure::passedOver(QStringLiteral("looking for shoots on the day of the card ") + card);
                      return SameDayFound{};
                  }
              },
              [m, card, generation, made](SameDayRun&, SameDayFound found) {
                  // An earlier search landing after a later one changes nothing.
                  const auto latest = m->cardSessions().value(card, &CardSession::sameDayGeneration);
                  if (!latest || *latest != generation) return;
                  // The project just made for this card comes first: the rest of its day goes to it.
                  if (made)
                      std::stable_partition(found.shoots.begin(), found.shoots.end(),
                                            [&](const AddToShoot::Shoot& s) { return s.path == *made; });
                  CardSession& session = m->cardSessions().open(card);
                  session.carriedOnShoots_ = found.carried;
                  session.sameDayShoots_ = std::move(found.shoots);
                  m->cardChanged(card, CardPart::sameDayShoots);
              })
        .start();
}

bool CardSession::mediaReadable() const {
    return check1_ && !awaitsListing_ && !checkOfBefore_ && services_.mountOf(id_) &&
           services_.letGoOver(id_).isFinished();
}

QFuture<std::optional<CardMedia>> CardSession::media(const std::optional<QString>& day) {
    // Before it is checked, while it is read again, or while it is not there
    // to read, what it holds is not known: no answer (never "nothing"), asked
    // again once it is checked.
    if (!mediaReadable())
        return QtFuture::makeExceptionalFuture<std::optional<CardMedia>>(std::make_exception_ptr(WorkContext::Stopped()));
    const std::vector<Check1Result::Group> groups = homelessGroups();
    if (groups.empty()) return QtFuture::makeReadyFuture(std::optional<CardMedia>());
    auto hasDay = [&](const QString& d) {
        return std::any_of(groups.begin(), groups.end(), [&](const Check1Result::Group& g) { return g.day == d; });
    };
    QString chosen = MediaDay::main(groups);
    if (day) {
        chosen = *day;
    } else if (formDay_ && hasDay(*formDay_)) {
        chosen = *formDay_;
    }
    if (!hasDay(chosen)) return QtFuture::makeReadyFuture(std::optional<CardMedia>());
    QSet<QString> notGreen;
    for (const Check1Result::File& f : check1_->files) {
        if (f.status != Status::green) notGreen.insert(f.path);
    }
    std::vector<Check1Result::Group> ofDay;
    for (Check1Result::Group g : groups) {
        if (g.day != chosen) continue;
        g.files.removeIf([&](const QString& p) { return !notGreen.contains(p); });
        ofDay.push_back(std::move(g));
    }
    const auto goOn = [work = mediaReads_, hold = mediaReadHold_](const QString& path) {
        if (hold) hold(path);
        return !work.stopRequested();
    };
    // Bound on the read's thread, its stop also ends a media reader's request
    // under way (and its reader) at once: the card may be on its way out.
    return QtConcurrent::run(&services_.checkPool(), [check = *check1_, ofDay, cardMount = services_.mountOf(id_), goOn,
                                                      work = mediaReads_] {
        const WorkContext::Binding bound(work);
        return std::optional<CardMedia>(CardMedia::from(check, ofDay, cardMount, goOn));
    });
}

CardSession::Task CardSession::resumeWaitingShoot() {
    CardServices* m = &services_;
    const QString card = id_;
    if (!waitingShoot_ || waitingInFlight_) return Tasks::done();
    // A card that left (ejected, it keeps its verdict), is being let go, is
    // to be listed again or holds what its check has not seen yet has nothing
    // to read its files from: the shoot waits for its next check.
    if (!mediaReadable()) return Tasks::done();
    const std::optional<DriveRecord> target = m->copyTargets().target(card);
    if (!target || !m->mountOf(target->uuid)) return Tasks::done();  // it keeps waiting
    // Taken before the media read: a second check meanwhile leaves it alone.
    waitingInFlight_ = true;
    ResumedShoot run;
    run.day = waitingShoot_->day;
    return Flow<ResumedShoot>(m->landing(), m->checkPool(),
                              QStringLiteral("making the waiting project of the card ") + card, std::move(run))
        .await(
            [m, card](ResumedShoot& run) {
                CardSession* session = m->cardSessions().session(card);
                return session ? session->media(run.day) : QtFuture::makeReadyFuture(std::optional<CardMedia>());
            },
            [m, card](ResumedShoot& run, const QFuture<std::optional<CardMedia>>& f) {
                return waitingMediaRead(*m, card, run, f) || run.handedOn ? FlowNext::go : FlowNext::end;
            })
        .when([](const ResumedShoot& run) { return run.handedOn; },
              [m, card](auto& branch) {
                  branch.await([m, card](ResumedShoot&) { return handOver(*m, card); },
                               [](ResumedShoot&, const Tasks::Task&) { return FlowNext::end; });
              })
        .step([catalog = &m->catalog(), card](ResumedShoot& run, const WorkContext&) -> std::optional<PlannedWaitingShoot> {
                  try {
                      return planWaitingShoot(*catalog, *run.media, run.waiting, run.drive, run.mount);
                  } catch (...) {
                      // The shoot keeps waiting; the next check of the card tries again.
                      ModelFailure::passedOver(QStringLiteral("planning the waiting project of the card ") + card);
                      return std::nullopt;
                  }
              },
              [m, card](ResumedShoot& run, std::optional<PlannedWaitingShoot> planned) {
                  m->cardSessions().drop(card, &CardSession::dropWaitingInFlight);
                  if (!planned) return FlowNext::end;
                  run.request = std::move(planned->request);
                  run.plan = std::move(planned->plan);
                  return FlowNext::go;
              })
        .await([m, card](ResumedShoot& run) { return makeWaitingShoot(*m, card, run.media, *run.request, *run.plan); })
        .start([m, card](ResumedShoot& run, const FlowResult& result) {
            // However it ended, a second run may take the shoot up again.
            if ((!result.done() || !run.plan) && !run.handedOn)
                m->cardSessions().drop(card, &CardSession::dropWaitingInFlight);
        });
}

CardSession::Task CardSession::resumeAfterCheck(int64_t number) {
    // A full check started after this one makes the project at its end, from
    // what it reads: this one's view of the card is older.
    const Task made = lastFullCheck(number) ? resumeWaitingShoot() : Tasks::done();
    const Tasks::Promise waiting = shootTurn_.checkEnds(number);
    if (!waiting) return made;
    // Whoever waited for this check to make the project goes on once it is;
    // a promise dropped unfinished (the model gone first) ends them as well.
    struct LettingGo {};
    Flow<LettingGo>(services_.landing(), services_.checkPool(),
                    QStringLiteral("making the waiting project of the card ") + id_ + QStringLiteral(" after its check"))
        .await([made](LettingGo&) { return made; })
        .start([waiting](LettingGo&, const FlowResult&) { waiting->finish(); });
    return made;
}

void CardSession::checkEnded(int64_t number) {
    if (const Tasks::Promise waiting = shootTurn_.checkEnds(number)) waiting->finish();
}

namespace {

QString clientTrimmedOfSpaces(const QString& text) {
    qsizetype from = 0, to = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

}  // namespace

void CardSession::waitForWorkingDrive(const NewShoot::Request& request, const QString& day) {
    waitingShoot_ = ModelRecords::WaitingShoot{clientTrimmedOfSpaces(request.client), request.shootName, request.date,
                                               day, request.cameraFolders, request.multiDay};
    services_.cardChanged(id_, CardPart::waitingShoot);
    services_.shootForms().closeShootForms();
}
