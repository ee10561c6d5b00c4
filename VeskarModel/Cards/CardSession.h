#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Cards/CardFacts.h"
#include "VeskarModel/Cards/CardPart.h"
#include "VeskarModel/Cards/CardTarget.h"
#include "VeskarModel/Cards/PlanInputs.h"
#include "VeskarModel/HeldWork.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Everything the model holds about one card, from its first read to its last
// check after a copy, and the card's own work: its check (CardSessionCheck.cpp),
// its copy (CardSessionCopy.cpp) and settling the files that only look copied
// (CardSessionSettle.cpp). It reaches the rest of the program only through the
// CardServices it is made with. The model keeps one per card id and hands it
// out (AppModel::card); a card that left and came back has a new one.
//
// What of the card changed is told by its changed(CardPart) signal, for views
// that show this card alone; the model also announces the field it publishes.
//
// The steps of the card's work land on the model's thread
// (CardServices::landing) and find the card's session by its id when they
// land: work that outlasts a session (a copy's catalogue and re-read, the
// settle run's end) still lands, and a card that came back is worked on in its
// new session. Destroying a session asks its settle job and its copy to stop
// and waits for the work it holds off the GUI thread.
class CardServices;

class CardSession final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    using IdSet = QSet<QString>;

    CardSession(QString id, CardServices& services);
    ~CardSession() override;
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    const QString& id() const;
    // Where this session's generation counters start: beyond every number an
    // earlier session could have reached.
    int64_t firstGeneration() const { return firstGeneration_; }

    // Work off the GUI thread that the session waits for when it goes.
    void holdWork(const QFuture<void>& work);
    // Drops what is known of the card's check (the card has left): its result,
    // its plan and what the plan was made from, the files it could not copy or
    // check. The copy, its target and its shoot forms stay.
    void forgetCheck();
    // A copy of the card runs or waits for its turn.
    bool copyUnderWay() const;

    // ---- The card's work ----
    // The full check: its busy line (none when quietly), the quick check off
    // the GUI thread, the copy target decision (one more run when it chose
    // another drive), the groups finished, the copy plan and the same-day
    // shoots together, settling, then the waiting shoot. A card without a copy
    // target is previewed. The task carries the check's error, if any.
    Task check(bool quietly);
    // The quiet re-run: publishes only while the card, its settle job and its targets are unchanged.
    Task checkQuietly();
    // Copies the card to its target: with the plan it holds when that is
    // current and still fits on the drive, else with a plan made again, both
    // off the GUI thread; copies are accepted in the order asked for and run
    // after the copies to the same drive before them, each with its
    // after-copy job on the chain (the copies catalogued, the card checked
    // again, the working drive read again).
    void copy(bool skipClashes);
    // Stops a running copy at its next progress report; a copy waiting for its
    // turn never starts (its progress goes at once).
    void stopCopy();
    // Starts the settle job when look-alike files need their fingerprints
    // compared (a job against the same targets stands): one file at a time off
    // the GUI thread, never while the card is copied, progress at most every
    // 0.5 s and a quiet re-check every 2 s; its end re-checks the card,
    // retries once and sends the notification a fresh card was waiting for.
    // Drive changes wait while any card settles. The answer: whether the card
    // has a settle job once that is known.
    QFuture<bool> settle();
    // Cancels the running settle job, if any, and spends its run (its end step
    // then neither retries nor notifies); its progress is withdrawn.
    void stopSettling();

    // Where the card stands, judged once from its check each time the model
    // announces a new check (judge()); none while it holds no check. Views and
    // words switch on it and never judge the check again.
    const std::optional<CardVerdict>& verdict() const { return verdict_; }
    void judge();

    // ---- The check and the settle job ----
    std::optional<Check1Result> check1;
    std::optional<ModelRecords::FileCount> reading;
    std::optional<ModelRecords::ByteCount> readingBytes;
    std::optional<Task> verifyJob;
    std::optional<int64_t> verifyGeneration;
    std::optional<IdSet> unreadable;
    std::optional<IdSet> uncheckable;
    std::optional<QStringList> verifyingAgainst;  // the targets the settle job compares against
    std::optional<QStringList> checkedAgainst;    // the targets of the last finished check
    std::optional<IdSet> decidedWith;
    bool verifyRetried = false;
    bool announceWhenChecked = false;
    bool reopenWhenChecked = false;
    bool beingRead = false;
    bool ejecting = false;  // the user ejected it from the app: its verdict outlasts it

    // ---- The copy plan and the copy ----
    std::optional<VerifiedCopy::Progress> copying;
    // The copy's work context, from the moment the copy is accepted until it
    // ended: stopping the copy, even while it waits for its turn, goes through it.
    std::optional<WorkContext> copyWork;
    std::optional<CopyClock> copyClock;
    std::optional<QString> copyWaiting;  // the drive whose earlier copy it waits for
    std::optional<int64_t> copyGeneration;
    std::optional<VerifiedCopy::Plan> copyPlan;
    std::optional<PlanInputs> planMadeFrom;
    std::optional<int64_t> copyPlanGeneration;
    std::optional<IdSet> uncopyable;
    bool copyInFlight = false;
    bool copyPlanning = false;  // Copy was clicked and waits for its plan
    // What the catalog and the copy target said when last read, and the latest read asked for.
    std::optional<CardFacts> facts;
    std::optional<int64_t> factsGeneration;

    // ---- Where it goes: the copy target and the shoot forms ----
    std::optional<CardTarget> cardTarget;
    std::optional<ModelRecords::SecondCopy> secondCopyKnown;
    std::optional<ModelRecords::WaitingShoot> waitingShoot;
    std::optional<std::vector<AddToShoot::Shoot>> sameDayShoots;
    std::optional<QString> formDay;
    std::optional<IdSet> carriedOnShoots;
    // The project last made for it (drive, path): the rest of its day is offered to it first.
    std::optional<std::pair<QString, QString>> madeShoot;
    // The latest copy-target decision and same-day search started: an earlier
    // one landing later is dropped.
    std::optional<int64_t> decideGeneration;
    std::optional<int64_t> sameDayGeneration;
    bool waitingInFlight = false;  // its waiting shoot is being made
    bool askingTarget = false;     // the user is asked which working drive it copies to

signals:
    void changed(CardPart part);

private:
    QString id_;
    CardServices& services_;
    int64_t firstGeneration_;
    std::optional<CardVerdict> verdict_;
    HeldWork work_;
};
