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
// check after a copy: the check and its settle job, the copy plan and the
// copy, the copy target and the shoot forms about it. The model keeps one per
// card id (AppModel::cards_) and reads its published fields from them.
//
// What of the card changed is told by its changed(CardPart) signal, for views
// that show this card alone; the model also announces the field it publishes.
//
// Steps of the card's work that land on the GUI thread are owned by the
// session: once it is destroyed none of them runs. Destroying it asks its
// jobs to stop and waits for the work they run off the GUI thread, so nothing
// of the card is touched after it.
class CardSession final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    using IdSet = QSet<QString>;

    explicit CardSession(QString id);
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
    // Cancels the running settle job, if any, and spends its run: its end step
    // then neither retries nor notifies. Whether there was one.
    bool stopSettling();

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
    int64_t firstGeneration_;
    std::optional<CardVerdict> verdict_;
    HeldWork work_;
};
