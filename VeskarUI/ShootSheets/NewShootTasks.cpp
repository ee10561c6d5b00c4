#include "VeskarUI/ShootSheets/NewShootSheet.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "Common/Tasks.h"
#include "Common/Text.h"
#include "VeskarUI/ShootSheets/CardMediaAsk.h"
#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QFuture>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// The new-project sheet's state, the values it works out on every redraw, its
// tasks (the client list, the project list and the plan, each dropped when a
// newer run overtook it) and its actions.

NewShootSheet::NewShootSheet(AppModel& model, const std::optional<QString>& card, const QString& client,
                             const QString& shootName, const std::optional<CardMedia>& media, bool clientMenuOpen,
                             bool multiDay, bool projectMenuOpen, QWidget* parent)
    : QWidget(parent), model_(model), card_(card), initialMedia_(media), projectsWait_(new QTimer(this)),
      planWait_(new QTimer(this)) {
    clientMenuOpen_ = clientMenuOpen;
    projectMenuOpen_ = projectMenuOpen;
    setObjectName(QStringLiteral("newShootSheet"));
    draft_.client = client;
    draft_.shootName = shootName;
    draft_.date = model_.now();
    draft_.media = media;
    draft_.multiDay = multiDay;
    if (const auto& names = model_.sheetFacts().cameraNames()) overrides_ = *names;
    for (QTimer* t : {projectsWait_, planWait_}) {
        t->setSingleShot(true);
        t->setInterval(waitMs);
    }
    connect(projectsWait_, &QTimer::timeout, this, &NewShootSheet::runProjects);
    connect(planWait_, &QTimer::timeout, this, &NewShootSheet::runPlan);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);
    buildHeader(column);
    buildNames(column);
    buildClock(column);
    buildFolders(column);
    buildTail(column);
    setFixedWidth(500 + 36);
    clientField_->setText(client);
    projectField_->setText(shootName);

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        // The card's facts carry the drive's layout as the card last read it.
        if (f == F::mounts || f == F::drives || f == F::cardTargets || f == F::waitingShoots || f == F::cardFacts)
            changed();
        if (f == F::sheetFacts) factsLanded();
    });
    changed();
    appear();
}

// ---- Derived values ----

std::optional<DriveRecord> NewShootSheet::target() const { return model_.target(card_); }

std::optional<QString> NewShootSheet::mount() const {
    const std::optional<DriveRecord> t = target();
    if (!t) return std::nullopt;
    const QString* m = pluggedValue(model_.plugged(t->uuid), &DriveSession::mount);
    return m ? std::optional(*m) : std::nullopt;
}

bool NewShootSheet::offline() const { return target() && !mount(); }

NewShootSheet::Situation NewShootSheet::situation() const {
    if (!target()) return Situation::noDrive;
    return mount() ? Situation::live : Situation::offline;
}

NewShoot::DateStyle NewShootSheet::style() const { return model_.copyOptions().dateStyleForFlow(); }

std::optional<FolderTemplate> NewShootSheet::knownLayout() const {
    const std::optional<DriveRecord> t = target();
    if (!t) return FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    // The plugged-in target's layout as the model read it with the card's
    // facts, else as it read it for the sheets; both off this thread.
    if (card_) {
        if (std::optional<FolderTemplate> read = askCard(model_.card(*card_), &CardSession::pluggedLayout, t->uuid)) return *read;
    }
    return model_.sheetFacts().driveLayout(t->uuid);
}

FolderTemplate NewShootSheet::layout() const {
    return knownLayout().value_or(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
}

bool NewShootSheet::factsReady() const {
    // The card's media name the camera folders and the files the project takes.
    return mediaReady_ && model_.sheetFacts().cameraNames() && knownLayout();
}

int NewShootSheet::year() const { return NewShootDraft::localDay(draft_.date).year(); }

NewShoot::Request NewShootSheet::currentRequest() const {
    return draft_.request(style(), offline(), allClients_, overrides_);
}

NewShootSheet::Planned::Key NewShootSheet::planKey() const {
    return {draft_.client,
            draft_.shootName,
            draft_.date,
            draft_.names,
            mount(),
            offline(),
            draft_.media ? std::optional(draft_.media->day) : std::nullopt,
            allClients_.has_value(),
            style(),
            draft_.multiDay,
            knownLayout()};
}

QString NewShootSheet::planMount() const { return mount().value_or(ShootTexts::offlinePreviewMount); }

const NewShootSheet::Planned* NewShootSheet::shownPlan() const {
    // A plan made against another mount (the placeholder before the drive came) is no plan.
    if (!planned_ || situation() == Situation::noDrive || planned_->plan.mountPoint != planMount()) return nullptr;
    return &*planned_;
}

std::vector<NewShoot::PlanProblem> NewShootSheet::shownProblems() const {
    const Planned* p = shownPlan();
    return p ? NewShootDraft::shownProblems(p->plan, offline(), layout()) : std::vector<NewShoot::PlanProblem>{};
}

bool NewShootSheet::keepable() const {
    // Only names checked as they are typed now are kept: a plan of what the form shows.
    const Planned* p = shownPlan();
    const FolderTemplate t = layout();
    return card_ && offline() && p && p->key == planKey() && !problemsBlock() && !draft_.clientMissing(t) &&
           !draft_.nameMissing(t);
}

bool NewShootSheet::problemsBlock() const {
    for (const NewShoot::PlanProblem& p : shownProblems())
        if (!NewShootDraft::emptyName(p)) return true;
    return false;
}

QString NewShootSheet::clientHint() const {
    const QString typed = Text::trimmed(draft_.client);
    if (typed.isEmpty()) return ShootTexts::typeToFind;
    if (offline()) {
        for (const NewShoot::ClientEntry& e : allClients_.value_or(std::vector<NewShoot::ClientEntry>{}))
            if (Text::sameIgnoringCase(e.name, typed)) return ShootTexts::usesExisting(typed);
        return ShootTexts::newClient(typed);
    }
    if (const Planned* p = shownPlan()) return p->plan.client.hint();
    return {};
}

void NewShootSheet::changed() {
    askFacts();
    runTasks();
    refresh();
}

void NewShootSheet::askFacts() {
    const std::optional<DriveRecord> t = target();
    const std::optional<QString> drive = t ? std::optional(t->uuid) : std::nullopt;
    if (factsAsked_ && factsFor_ == drive) return;
    factsAsked_ = true;
    factsFor_ = drive;
    model_.sheetFacts().readSheetFacts(drive);
}

void NewShootSheet::factsLanded() {
    if (const auto& names = model_.sheetFacts().cameraNames()) overrides_ = *names;
    restoreWhenReady();
    changed();
}

void NewShootSheet::restoreWhenReady() {
    // The camera folders are named with the user's names: wait for them.
    if (restored_ || !mediaReady_ || !model_.sheetFacts().cameraNames()) return;
    restored_ = true;
    restoreAndDate();
}

// ---- Tasks ----

void NewShootSheet::appear() {
    if (loaded_) return;
    loaded_ = true;
    if (draft_.media || !card_) {
        mediaReady_ = true;
        restoreWhenReady();
        return;
    }
    std::optional<QString> day;
    if (const auto* w = cardValue(model_.card(*card_), &CardSession::waitingShoot); w) day = w->day;
    // Until the card's media have landed (the card is being read, or read
    // again, or its read was stopped by another) nothing is planned: the sheet
    // never makes the project without what the card holds. A read that failed
    // leaves them not ready, and says so; a read of the card asked for once
    // they landed makes them not ready again.
    new CardMediaAsk(model_, *card_, day, [this](const std::optional<CardMedia>& media, bool unread) {
        mediaUnread_ = unread;
        if (unread) return refresh();
        draft_.media = media;
        mediaReady_ = true;
        restoreWhenReady();
        changed();
    }, [this] {
        // The card is read again: its plan of before is no plan of what it holds now.
        mediaReady_ = false;
        mediaUnread_ = false;
        draft_.media.reset();
        planned_.reset();
        planKey_.reset();
        ++planRun_;
        planWait_->stop();
        refresh();
    }, this);
}

void NewShootSheet::restoreAndDate() {
    if (card_ && draft_.client.isEmpty()) {
        if (const auto* w = cardValue(model_.card(*card_), &CardSession::waitingShoot); w) {
            draft_.client = w->client;
            draft_.shootName = w->shootName;
            draft_.multiDay = w->multiDay;
            if (!w->cameraFolders.isEmpty()) draft_.names = w->cameraFolders;
            // Kept for cameras the card no longer holds: the card's own cameras are named.
            draft_.fitNames(overrides_);
            clientField_->setText(draft_.client);
            projectField_->setText(draft_.shootName);
        }
    }
    if (draft_.names.isEmpty()) {
        if (draft_.media) draft_.names = draft_.media->newShootFolders(overrides_);
        else if (initialMedia_) draft_.names = initialMedia_->newShootFolders(overrides_);
    }
    // A date the user picked while the card was being read stays theirs.
    if (draft_.media && !dateChosen_) {
        const QDate day = QLocale::c().toDate(draft_.media->day, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) {
            const Date cardDate = Date::fromQDateTime(day.startOfDay());
            const std::optional<CameraClock::Wrong> wrong =
                card_ ? askCard(model_.card(*card_), &CardSession::clockLooksWrong, draft_.media->day) : std::nullopt;
            if (wrong) {
                draft_.clock = NewShootDraft::Clock{*wrong, cardDate};
                draft_.date = model_.now();
            } else {
                draft_.date = cardDate;
            }
        }
    }
    changed();
}

void NewShootSheet::runTasks() {
    const std::optional<FolderTemplate> layout = knownLayout();
    const std::tuple<std::optional<QString>, bool, std::optional<FolderTemplate>> clients{mount(), offline(), layout};
    if (clientsKey_ != clients) {
        clientsKey_ = clients;
        runClients();
    }
    // The day, not only its year: a project of the year before may run on into it.
    const std::tuple<QString, std::optional<QString>, QDate, std::optional<FolderTemplate>> projects{
        draft_.client, offline() ? std::nullopt : mount(), NewShootDraft::localDay(draft_.date), layout};
    if (projectsKey_ != projects) {
        projectsKey_ = projects;
        ++projectsRun_;
        projectsWait_->stop();
        if (!card_ || !mount()) projects_.clear();
        else projectsWait_->start();
    }
    // The plan names the camera folders and lays out the folders: not before
    // the names and the layout have landed.
    if (!factsReady()) return;
    const Planned::Key plan = planKey();
    if (planKey_ != plan) {
        planKey_ = plan;
        ++planRun_;
        if (shownPlan()) planWait_->start();
        else {
            planWait_->stop();
            runPlan();
        }
    }
}

void NewShootSheet::runClients() {
    const int64_t run = ++clientsRun_;
    const std::optional<DriveRecord> t = target();
    const std::optional<QString> m = mount();
    if (!t) {
        allClients_ = std::vector<NewShoot::ClientEntry>{};
        return;
    }
    QPointer<NewShootSheet> self(this);
    Tasks::whenFinished<std::vector<NewShoot::ClientEntry>>(
        this, model_.sheetFacts().clients(t->uuid, m), [self, run](const QFuture<std::vector<NewShoot::ClientEntry>>& f) {
            if (!self || run != self->clientsRun_) return;
            self->allClients_ = f.result();
            self->changed();
        });
}

void NewShootSheet::runProjects() {
    const int64_t run = projectsRun_;
    const std::optional<DriveRecord> t = target();
    const std::optional<QString> m = mount();
    if (!t || !m) return;
    QPointer<NewShootSheet> self(this);
    Tasks::whenFinished<std::vector<NewShoot::ProjectEntry>>(
        this, model_.sheetFacts().projects(t->uuid, *m, draft_.client, NewShootDraft::localDay(draft_.date)),
        [self, run](const QFuture<std::vector<NewShoot::ProjectEntry>>& f) {
            if (!self || run != self->projectsRun_) return;
            self->projects_ = f.result();
            self->refresh();
        });
}

void NewShootSheet::runPlan() {
    const int64_t run = planRun_;
    if (situation() == Situation::noDrive) {
        planned_.reset();
        refresh();
        return;
    }
    const std::optional<DriveRecord> t = target();
    const NewShoot::Request request = currentRequest();
    const Planned::Key key = planKey();
    ++plansAsked_;
    QPointer<NewShootSheet> self(this);
    Tasks::whenFinished<NewShoot::Plan>(this, model_.sheetFacts().plan(t->uuid, planMount(), request),
                                        [self, run, request, key](const QFuture<NewShoot::Plan>& f) {
                                            if (!self || run != self->planRun_) return;
                                            self->planned_ = Planned{request, f.result(), key};
                                            self->refresh();
                                        });
}

// ---- Actions ----

void NewShootSheet::create() {
    // One project at a time: pressed again while it is being made (the form
    // still open, its names perhaps changed meanwhile), nothing more is made.
    if (creating_) return;
    const Planned* p = shownPlan();
    if (!p || !(p->key == planKey())) return;
    const Planned planned = *p;
    creating_ = true;
    refreshTail();
    const Tasks::Task made = model_.shootForms().createShoot(planned.request, planned.plan, card_, draft_.media);
    // Refused, the form stays open: the drive changed since the preview, so
    // what it shows is planned again from the drive as it is now, and only
    // that plan may be created.
    Tasks::afterDone(this, made, [this] {
        creating_ = false;
        planned_.reset();
        planKey_.reset();
        runTasks();
        refresh();
    });
}

void NewShootSheet::keepForLater() {
    if (!keepable()) return;
    const QString day = draft_.media ? draft_.media->day
                                     : QLocale::c().toString(NewShootDraft::localDay(draft_.date), QStringLiteral("yyyy-MM-dd"));
    model_.openCard(*card_).waitForWorkingDrive(currentRequest(), day);
}

void NewShootSheet::cancel() { model_.shootForms().closeShootForms(); }

void NewShootSheet::addToSameDate() {
    const Planned* p = shownPlan();
    if (!card_ || !p || !p->plan.sameDateShoot) return;
    const QString path = *p->plan.sameDateShoot;
    model_.shootForms().showAddTo(*card_, AddToShoot::Shoot{p->plan.client.name, ShootTexts::lastPiece(path), path});
}

void NewShootSheet::pickProject(const NewShoot::ProjectEntry& project) {
    if (!card_) return;
    const QString client = NewShootDraft::clientFolderName(project.path, layout()).value_or(QString());
    model_.shootForms().showAddTo(*card_, AddToShoot::Shoot{client, project.name, project.path});
}

void NewShootSheet::useCardDate() {
    if (!draft_.clock) return;
    draft_.date = draft_.clock->cardDate;
    changed();
}
