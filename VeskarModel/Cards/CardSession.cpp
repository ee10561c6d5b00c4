#include "VeskarModel/Cards/CardSession.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/FilingDay.h"
#include "VeskarCore/Copy/CopyTarget.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Shoots/ShootForms.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/Popover.h"

#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <map>
#include <utility>

namespace {
// Each session takes the next block of 2^32 generations; sessions live on the
// GUI thread, the atomic only keeps the count honest in tests that make them
// elsewhere.
std::atomic<int64_t> sessionsMade{0};

// The extension as the don't-count rules see it, upper-cased: the part after the
// last dot of the file name, empty without one or for a name such as ".hidden".
QString extensionOfCardFile(const QString& path) { return MediaRules::pathExtension(path).toUpper(); }
}  // namespace

CardSession::CardSession(QString id, CardServices& services)
    : id_(std::move(id)), services_(services), firstGeneration_(++sessionsMade << 32), listing_(firstGeneration_),
      checksStarted_(firstGeneration_), checkLanded_(firstGeneration_) {}

CardSession::~CardSession() {
    // Asked to stop, not waited for: what they land later finds the card's
    // session by its id, never this one.
    if (verifyJob_) verifyJob_->cancel();
    if (copyWork_) copyWork_->requestStop();
    mediaReads_.requestStop();
}

void CardSession::stopMediaReads() {
    mediaReads_.requestStop();
    mediaReads_ = WorkContext();
}

const QString& CardSession::id() const { return id_; }

void CardSession::forgetCheck() {
    stopMediaReads();
    check1_.reset();
    verdict_.reset();
    formDay_.reset();
    copyPlan_.reset();
    planMadeFrom_.reset();
    copyPlanning_ = false;
    facts_.reset();
    checkedAgainst_.reset();
    uncopyable_.reset();
    uncheckable_.reset();
    verifyRetried_ = false;
    announceWhenChecked_ = false;
    reopenWhenChecked_ = false;
}

void CardSession::dropFailedCheck() {
    setCheckFailed();
    // Without a check of before (its first read failed) the mark alone is news.
    if (!check1_) return says(CardPart::check);
    forgetCheck();
    for (const CardPart part : {CardPart::check, CardPart::copyPlan, CardPart::uncopyable, CardPart::facts}) says(part);
}

void CardSession::judge() {
    if (check1_)
        verdict_ = CardVerdicts::of(*check1_);
    else
        verdict_.reset();
    // A card that was green (also when it waited for its drive since) and now
    // has files missing, or only being checked, may still have a notification
    // out saying it is safe to format or backed up: that is no longer true, so
    // it goes. So it does when the card has no check at all any more (a read
    // or check of it failed), or when no working drive is left to check it
    // against (the one it was safe on was forgotten or given another role):
    // nothing on it is known.
    const std::optional<Status> light = verdict_ ? CardVerdicts::light(*verdict_) : std::nullopt;
    const bool unknown = !verdict_ || check1_->waiting == Check1Result::Waiting::noWorkingDrive;
    if (light == Status::green) greenSinceWithdrawn_ = true;
    if ((light == Status::red || unknown) && std::exchange(greenSinceWithdrawn_, false))
        services_.hooks().notifications.withdraw(id_);
}

void CardSession::cancelWaitingShoot() {
    if (dropWaitingShoot()) services_.cardChanged(id_, CardPart::waitingShoot);
}

bool CardSession::copyUnderWay() const { return copyInFlight_ || copying_.has_value() || copyQueued_; }

void CardSession::cancelVerifyJob() {
    if (verifyJob_) verifyJob_->cancel();
}

void CardSession::setCopying(VerifiedCopy::Progress value, std::optional<VerifiedCopy::Plan> runs) {
    copying_ = std::move(value);
    copyingPlan_ = std::move(runs);
}

bool CardSession::dropCopying() {
    copyingPlan_.reset();
    return std::exchange(copying_, std::nullopt).has_value();
}

// A check landing while the card copies makes its plan again for what is left
// to copy; the copy's progress still counts through the plan it runs.
const VerifiedCopy::Plan* CardSession::copyRunsPlan() const {
    if (!copying_) return nullptr;
    if (copyingPlan_) return &*copyingPlan_;
    return copyPlan_ ? &*copyPlan_ : nullptr;
}

void CardSession::noteCopyProgress(const VerifiedCopy::Progress& progress, CopyClock::Time at) {
    if (!copyClock_) copyClock_.emplace();
    copyClock_->note(progress.bytesDone, progress.bytesTotal, at);
    copying_ = progress;
}

std::vector<Check1Result::Group> CardSession::homelessGroups() const {
    if (!check1_) return {};
    std::vector<Check1Result::Group> homeless;
    for (const Check1Result::Group& g : check1_->groups) {
        if (g.status != Status::red) continue;
        if (!g.suggest || (uncopyable_ && uncopyable_->contains(*g.suggest))) homeless.push_back(g);
    }
    return homeless;
}

std::optional<CameraClock::Wrong> CardSession::clockLooksWrong(const std::optional<QString>& day) const {
    if (!check1_) return std::nullopt;
    QSet<QString> paths;
    for (const Check1Result::Group& g : homelessGroups()) {
        if (day && g.day != *day) continue;
        for (const QString& p : g.files) paths.insert(p);
    }
    if (paths.isEmpty()) return std::nullopt;
    std::vector<Check1Result::File> files;
    for (const Check1Result::File& f : check1_->files) {
        if (paths.contains(f.path)) files.push_back(f);
    }
    return CameraClock::wrong(files, services_.now(), QTimeZone::systemTimeZone());
}

std::vector<std::pair<QString, int64_t>> CardSession::headedDays() const {
    if (!check1_) return {};
    std::map<QString, int64_t> days;
    for (const Check1Result::Group& g : check1_->groups) {
        if (g.status == Status::red && g.suggest) days[g.day] += g.red;
    }
    return {days.begin(), days.end()};
}

std::optional<int64_t> CardSession::cataloguedFiles() const { return facts_ ? facts_->catalogued : std::nullopt; }

std::optional<FolderTemplate> CardSession::targetLayout() const {
    const CatalogThreadGuard::Forbid noCatalog;
    if (!check1_ || !facts_ || check1_->targetUUID.isEmpty() || facts_->layoutDrive != check1_->targetUUID)
        return std::nullopt;
    return facts_->layout;
}

std::optional<FolderTemplate> CardSession::pluggedLayout(const QString& drive) const {
    if (!facts_) return std::nullopt;
    const std::optional<QString> mount = services_.mountOf(drive);
    for (const CardFacts::Room& room : facts_->room) {
        if (room.drive == drive && mount && room.mount == *mount) return room.layout;
    }
    return std::nullopt;
}

std::optional<QString> CardSession::targetBecause() const {
    if (services_.driveList().connectedWorking().size() < 2 || !cardTarget_) return std::nullopt;
    const std::optional<DriveRecord> t = services_.copyTargets().target(id_);
    if (!t || t->uuid != cardTarget_->uuid) return std::nullopt;
    return CopyTarget::because(cardTarget_->reason);
}

const CardFacts* CardSession::factsNow() const {
    if (!facts_) return nullptr;
    const std::optional<DriveRecord> working = services_.copyTargets().target(id_);
    const std::optional<QString> mount = working ? services_.mountOf(working->uuid) : std::nullopt;
    if (!mount || facts_->working != working->uuid || facts_->workingMount != *mount) return nullptr;
    return &*facts_;
}

std::optional<ModelRecords::AddFolders> CardSession::missingDestination(
    const std::optional<Check1Result::Group>& group) const {
    const CatalogThreadGuard::Forbid noCatalog;
    if (!check1_ || check1_->waiting) return std::nullopt;
    const CardFacts* facts = factsNow();
    if (!facts) return std::nullopt;
    const std::vector<Check1Result::Group>& groups = check1_->groups;
    for (const Check1Result::Group& g : groups) {
        if (g.status != Status::red || !g.suggest) continue;
        if (group && g.files != group->files) continue;
        const auto missing = std::find_if(facts->missing.begin(), facts->missing.end(),
                                          [&](const CardFacts::Missing& m) { return m.suggest == *g.suggest; });
        if (missing == facts->missing.end()) continue;
        int64_t files = 0;
        for (const Check1Result::Group& other : groups) {
            if (other.status == Status::red && other.suggest == g.suggest) files += other.red;
        }
        return ModelRecords::AddFolders{id_, missing->folders, files};
    }
    return std::nullopt;
}

std::optional<DriveRecord> CardSession::needsFolderSetup() const {
    const CatalogThreadGuard::Forbid noCatalog;
    const CardFacts* facts = factsNow();
    if (!facts || !facts->needsSetup) return std::nullopt;
    return services_.copyTargets().target(id_);
}

void CardSession::showNewShoot() { services_.shootForms().openNewShootForm(id_); }

void CardSession::previewCopyProgress(const std::optional<VerifiedCopy::Progress>& progress,
                                      std::optional<double> secondsLeft) {
    if (progress) {
        copying_ = *progress;
    } else {
        copying_.reset();
        copyingPlan_.reset();
    }
    services_.cardChanged(id_, CardPart::copying);
    if (progress && secondsLeft) copyClock_ = CopyClock::preview(*secondsLeft);
}

void CardSession::previewNoAnswer() {
    if (dropCheck1()) services_.cardChanged(id_, CardPart::check);
}

void CardSession::announce() {
    if (!check1_ || !services_.mountOf(id_)) return;
    services_.setSelection(id_);
    services_.popover().setFocus(id_);
    services_.popover().popUpOrHold(id_);
    const CardVerdict verdict = verdict_.value_or(CardVerdict::reading);
    if (!check1_->waiting && check1_->checkingCount() > 0) {
        announceWhenChecked_ = true;
        // Every missing file is being checked: the card page opens again once it is done.
        if (verdict == CardVerdict::checking) reopenWhenChecked_ = true;
        return;
    }
    const Summary::Notification note = Summary::cardNotification(verdict, *check1_);
    services_.hooks().notifications.notify(note.title, note.body, id_);
}

void CardSession::askDontCount(const QString& ext) {
    const QString wanted = ext.toUpper();
    int64_t count = 0;
    if (check1_) {
        for (const Check1Result::File& f : check1_->files) {
            if (extensionOfCardFile(f.path) == wanted) ++count;
        }
    }
    services_.copyOutcomes().setIgnoreCandidate(ModelRecords::IgnoreCandidate{wanted, id_, count});
}

std::optional<QString> CardSession::filingDay(const CardMedia& media, const AddToShoot::Shoot& shoot,
                                              const AddToShoot::Days& days) const {
    FilingDay::Facts facts;
    facts.mediaDay = media.day;
    facts.days = days;
    if (sameDayShoots_) facts.sameDayShoot = std::find(sameDayShoots_->begin(), sameDayShoots_->end(), shoot) != sameDayShoots_->end();
    if (carriedOnShoots_) facts.carriedOn = carriedOnShoots_->contains(shoot.path);
    if (check1_) facts.check = &*check1_;
    facts.offloadDay = Metadata::dayKey(services_.now());
    facts.clockLooksWrong = [&] { return clockLooksWrong(media.day).has_value(); };
    facts.homelessGroups = [&] { return homelessGroups(); };
    return FilingDay::day(facts);
}

void CardSession::says(CardPart part) { services_.cardChanged(id_, part); }

CardSession::Task CardSession::previewCheck(const Check1Result& result) {
    check1_ = result;
    services_.cardChanged(id_, CardPart::check);
    CardServices* m = &services_;
    const QString card = id_;
    struct Preview {};
    return Flow<Preview>(m->landing(), m->checkPool(), QStringLiteral("previewing the card ") + card)
        .together([m, card](Preview&) { return m->cardSessions().open(card).readFacts(); },
                  [m, card](Preview&) { return m->cardSessions().open(card).findSameDayShoots(); })
        .start();
}
