/*
 * Keeps track of the open forms and runs three jobs that make folders: a new project, an addition
 * and a destination's missing folders. Each job takes its (drive, project) pair, works on the pool
 * with copied arguments, lands back here to tell the failure or carry on with the cards, and gives
 * the pair up at the end. `makingFolders_` holds the pairs taken, and `underWay_` lets an offer
 * for another destination wait for the job that holds its project. These members have no lock, so
 * they are touched on the owning thread only.
 */
#include "VeskarModel/Shoots/ShootForms.h"

#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Shoots/AddToShootAssign.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/MessageWords.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Shoots/ShootFormsHost.h"

#include <QThread>
#include <exception>

// The shoot forms: which is open for which card, and making a project's
// folders (a new one, an addition, or the ones a destination is missing).

namespace {

// Which camera folder each of the card's camera bodies was given in a new
// project, and the folder each of its files goes to.
struct ShootFormsNewPlaces {
    // Photo cameras are entered with `AddToShoot::photoKeyPrefix` before the key, so a body that
    // took both footage and photos keeps a separate folder name for each.
    std::map<QString, QString> cameraNames;  // body key → camera folder name
    std::map<QString, QString> files;        // card file path → folder
};

// Works from the broad rule to the narrow one, with later entries replacing earlier ones for the
// same file. Without media both maps stay empty.
ShootFormsNewPlaces newProjectPlaces(const NewShoot::Request& request, const NewShoot::Plan& plan,
                                     const std::optional<CardMedia>& media) {
    ShootFormsNewPlaces out;
    if (!media) return out;
    // A name the plan has no destination for falls back to the footage folder. If there is none
    // either, the camera's name is still kept but its files get no entry.
    auto cameraFolder = [&](const QString& name) -> std::optional<QString> {
        if (const auto d = plan.cameraDestinations.find(name); d != plan.cameraDestinations.end()) return d->second;
        return plan.footageFolder;
    };
    // Cameras and folder names are paired by position, and the shorter list ends the loop: with
    // three cameras and two names, the third camera gets neither a name nor places for its files.
    for (size_t i = 0; i < media->cameras.size() && qsizetype(i) < request.cameraFolders.size(); ++i) {
        const CardMedia::Camera& camera = media->cameras[i];
        const QString& name = request.cameraFolders[qsizetype(i)];
        out.cameraNames[camera.body.key()] = name;
        if (const std::optional<QString> folder = cameraFolder(name)) {
            for (const QString& f : camera.files) out.files[f] = *folder;
        }
    }
    std::optional<QString> audio = plan.audioFolder;
    // With no audio folder, sound goes where the first camera's footage goes: for the names A and
    // B that is A's destination, or the footage folder if A has none. With no names at all it is
    // the footage folder.
    if (!audio) audio = request.cameraFolders.isEmpty() ? plan.footageFolder : cameraFolder(request.cameraFolders.front());
    if (audio) {
        for (const QString& f : media->audio) out.files[f] = *audio;
    }
    if (plan.photoFolder) {
        for (const QString& f : media->photos) out.files[f] = *plan.photoFolder;
    }
    // Has to follow the general photo folder above, because it overwrites it. A photo first placed
    // in `photoFolder` moves to its camera's own destination if the plan has one, and otherwise
    // stays where it was.
    for (size_t i = 0; i < media->photoCameras.size() && qsizetype(i) < request.photoCameraFolders.size(); ++i) {
        const CardMedia::Camera& camera = media->photoCameras[i];
        const QString& name = request.photoCameraFolders[qsizetype(i)];
        out.cameraNames[AddToShoot::photoKeyPrefix + camera.body.key()] = name;
        if (const auto d = plan.photoDestinations.find(name); d != plan.photoDestinations.end()) {
            for (const QString& f : camera.files) out.files[f] = d->second;
        }
    }
    return out;
}

// The project's folders exist by the time this runs, so an error is passed over here and does not
// reach the caller as a failure to make them.
void touchRecentProject(const QString& shoot, Catalog& catalog, const QString& drive, Date at) {
    try {
        ShootHistory::touch(shoot, catalog, drive, at);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("adding ") + shoot + QStringLiteral(" to the recent projects"));
        // Only the list of recent projects misses it.
    }
}

// Like the recent list, this comes after the folders are made, and an error must not turn a
// finished project into a refused one.
void keepCameraFolders(const std::map<QString, QString>& folders, Catalog& catalog, const QString& drive,
                       const QString& shoot) {
    try {
        AddToShoot::remember(folders, catalog, drive, shoot);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("keeping the camera folders of ") + shoot);
        // The next form asks again.
    }
}

}  // namespace

ShootForms::ShootForms(ShootFormsHost& host) : host_(host) {}

// Work still running lands nowhere once this is gone; the model waits for its pools before it goes.
ShootForms::~ShootForms() = default;

// Q_ASSERT_X is compiled out where Qt's assertions are disabled, so callers have to keep to the
// thread themselves.
void ShootForms::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "ShootForms", "used off the thread that owns it");
}

// The value is stored before the signal goes out, so a listener that reads it back at once finds
// the new one. The other setters keep the same order.
void ShootForms::setNewShootFor(std::optional<QString> value) {
    onThread();
    newShootFor_ = std::move(value);
    emit changed(Part::newShootFor);
}

void ShootForms::setAddToShootFor(std::optional<QString> value) {
    onThread();
    addToShootFor_ = std::move(value);
    emit changed(Part::addToShootFor);
}

void ShootForms::setAddFolders(std::optional<AddFolders> value) {
    onThread();
    addFolders_ = std::move(value);
    emit changed(Part::addFolders);
}

void ShootForms::setPreferredShoot(std::optional<AddToShoot::Shoot> value) {
    onThread();
    preferredShoot_ = std::move(value);
    emit changed(Part::preferredShoot);
}

// The other form is closed before this one is opened, so a listener does not find both set in
// between.
void ShootForms::openNewShootForm(const QString& card) {
    onThread();
    setAddToShootFor(std::nullopt);
    if (!host_.formInPopover(ModelRecords::PopoverForm{ModelRecords::PopoverForm::Kind::newShoot, card}))
        setNewShootFor(card);
}

void ShootForms::showAddTo(const QString& card, const AddToShoot::Shoot& shoot) {
    onThread();
    // Set before the form opens, so that whoever reacts to the form opening can already read which
    // project to offer first.
    setPreferredShoot(shoot);
    setNewShootFor(std::nullopt);
    if (!host_.formInPopover(ModelRecords::PopoverForm{ModelRecords::PopoverForm::Kind::addTo, card}))
        setAddToShootFor(card);
}

// Does not look at what is open: each of the four setters tells its listeners on every call, even
// if nothing was set. Giving the popover no kind closes whatever form it holds.
void ShootForms::closeShootForms() {
    onThread();
    setNewShootFor(std::nullopt);
    setAddToShootFor(std::nullopt);
    setAddFolders(std::nullopt);
    host_.closePopoverForm(std::nullopt);
    setPreferredShoot(std::nullopt);
    host_.cardSessions().clear(&CardSession::dropFormDay);
}

void ShootForms::withdrawAddFolders(const QString& card) {
    onThread();
    // The card is compared so that an offer since made about another card stays.
    if (addFolders_ && addFolders_->card == card) setAddFolders(std::nullopt);
}

bool ShootForms::makingFolders() const {
    onThread();
    return !makingFolders_.empty();
}

bool ShootForms::makingFolders(const QString& drive, const QString& shoot) const {
    onThread();
    return makingFolders_.contains(std::pair(drive, shoot));
}

// Tests and takes in one step, as the insert reports false for a pair already there. Each true
// must be matched by one `endMaking`, or the project could not be made or added to again while
// this object lives.
bool ShootForms::startMaking(const std::pair<QString, QString>& making) {
    return makingFolders_.insert(making).second;
}

// The task to note exists only once the flow has started, so `endMaking` may have run before this
// call; an entry written then would have nothing left to erase it. Making or adding to a project
// passes no destination, while an add-folders offer passes its own.
void ShootForms::noteUnderWay(const std::pair<QString, QString>& making, std::optional<QString> destination,
                              const Task& ends) {
    // Only while the work still holds it (it may have ended already).
    if (makingFolders_.contains(making)) underWay_[making] = UnderWay{std::move(destination), ends};
}

// Both entries go together: the set frees the pair for the next job, and the map must not keep
// pointing at work that is over.
void ShootForms::endMaking(const std::pair<QString, QString>& making) {
    makingFolders_.erase(making);
    underWay_.erase(making);
}

ShootForms::Task ShootForms::createShoot(const NewShoot::Request& request, const NewShoot::Plan& plan,
                                         const std::optional<QString>& card, const std::optional<CardMedia>& media) {
    onThread();
    if (host_.asleep()) return Tasks::done();
    // The three jobs build this pair alike, from the drive's id and the project's folder, which is
    // how they find each other when they concern the same project.
    const std::pair<QString, QString> making{plan.driveUUID, plan.shootFolder};
    if (!startMaking(making)) return Tasks::done();  // asked again while it runs: made once
    struct Making {
        std::exception_ptr refused;  // the project was not made
        ShootFormsNewPlaces places;
    };
    Catalog* catalog = &host_.catalog();
    // Taken before the job is queued, so the recent list gets the time the project was asked for,
    // not the time its folders were done.
    const Date when = host_.now();
    const QString doing = QStringLiteral("making the project ") + plan.shootFolder;
    const Task made =
        Flow<Making>(this, host_.userPool(), doing)
            .step(
                [catalog, request, plan, media, when, hold = makeHold_](Making& s, const WorkContext&) {
                    if (hold) hold(plan.shootFolder);
                    // The exception is kept in the flow's state and not thrown on, so the step
                    // that lands can tell the user and leave the forms as they are.
                    try {
                        NewShoot::create(plan, request, *catalog, true);
                    } catch (...) {
                        s.refused = std::current_exception();
                        return;  // nothing is remembered
                    }
                    touchRecentProject(plan.shootFolder, *catalog, plan.driveUUID, when);
                    // Worked out only once the folders were made, then used twice: the camera
                    // names are kept in the catalog here, and the file places travel in `s` to the
                    // landing step.
                    s.places = newProjectPlaces(request, plan, media);
                    keepCameraFolders(s.places.cameraNames, *catalog, plan.driveUUID, plan.shootFolder);
                },
                [this, plan, card, doing](Making& s) {
                    if (s.refused) {
                        host_.tellFailure(s.refused, doing, ModelMessage::notMade(s.refused, plan.shootFolder));
                        return;  // the forms stay open
                    }
                    host_.followShoot(plan.shootFolder, plan.driveUUID);
                    closeShootForms();
                    CardSessions& cards = host_.cardSessions();
                    if (card) cards.open(*card).setMadeShoot(std::pair(plan.driveUUID, plan.shootFolder));
                    if (card && cards.drop(*card, &CardSession::dropWaitingShoot))
                        host_.cardChanged(*card, CardPart::waitingShoot);
                    rememberDestinations(card, s.places.files);
                })
            .start([this, making](Making&, const FlowResult&) { endMaking(making); });
    noteUnderWay(making, std::nullopt, made);
    // The work is already running at this point; handing its task to the host only makes the
    // model's idle wait for it.
    return host_.trackJob([made] { return made; });
}

ShootForms::Task ShootForms::addToShoot(const AddToShoot::Plan& plan, const CardMedia& media,
                                        const std::map<QString, QString>& choices, const QString& card) {
    onThread();
    if (host_.asleep()) return Tasks::done();
    const std::pair<QString, QString> making{plan.driveUUID, plan.shoot.path};
    if (!startMaking(making)) return Tasks::done();  // asked again while it runs: added once
    Catalog* catalog = &host_.catalog();
    const Date when = host_.now();
    const QString doing = QStringLiteral("adding the card's files to ") + plan.shoot.path;
    const Task added =
        Flow<std::exception_ptr>(this, host_.userPool(), doing)
            .step(
                [catalog, plan, media, choices, when](std::exception_ptr& refused, const WorkContext&) {
                    try {
                        // Read from the catalog at the moment of writing. Being inside the try, a
                        // failed read refuses the addition before any folder is made.
                        const std::map<QString, QString> remembered =
                            AddToShoot::remembered(*catalog, plan.driveUUID, plan.shoot.path);
                        const QHash<QString, QString> names = CameraNames::overrides(*catalog);
                        AddToShoot::create(plan, media, remembered, choices, names, *catalog, true);
                    } catch (...) {
                        refused = std::current_exception();
                        return;
                    }
                    touchRecentProject(plan.shoot.path, *catalog, plan.driveUUID, when);
                    std::map<QString, QString> folders;
                    // Cameras come before photo cameras, and `emplace` leaves an existing key
                    // alone: if a key is listed with folder A and later with B, A is the one kept.
                    for (const auto* list : {&plan.cameras, &plan.photoCameras}) {
                        for (const AddToShoot::Assignment& a : *list) folders.emplace(a.key, a.folder);  // the first one wins
                    }
                    keepCameraFolders(folders, *catalog, plan.driveUUID, plan.shoot.path);
                },
                [this, plan, card, doing](std::exception_ptr& refused) {
                    if (refused) {
                        host_.tellFailure(refused, doing, ModelMessage::notMade(refused, plan.shoot.path));
                        return;  // the forms stay open
                    }
                    host_.followShoot(plan.shoot.path, plan.driveUUID);
                    closeShootForms();
                    // The plan already says where each file goes, so unlike a new project nothing
                    // has to be worked out in the pool step.
                    rememberDestinations(card, plan.destinations);
                })
            .start([this, making](std::exception_ptr&, const FlowResult&) { endMaking(making); });
    noteUnderWay(making, std::nullopt, added);
    return host_.trackJob([added] { return added; });
}

ShootForms::Task ShootForms::confirmAddFolders() {
    onThread();
    if (host_.asleep() || !addFolders_) return Tasks::done();
    // Copied first, because the next line destroys the stored offer. As the offer is gone before
    // the work starts, confirming a second time finds none and does nothing.
    const AddFolders request = *addFolders_;
    setAddFolders(std::nullopt);
    // Limited to this kind, so another form showing in the popover stays open.
    host_.closePopoverForm(ModelRecords::PopoverForm::Kind::addFolders);
    return makeMissing(request);
}

ShootForms::Task ShootForms::makeMissing(const AddFolders& request) {
    if (host_.asleep()) return Tasks::done();  // switched off while it waited
    const std::optional<DriveRecord> working = host_.target(request.card);
    const std::optional<QString> mount = working ? host_.mountOf(working->uuid) : std::nullopt;
    // Covers both a card with no target drive and a drive that is not mounted. Past this point
    // `working` is known to hold a drive, which the lines below rely on.
    if (!mount) {
        host_.setMessage(ModelMessage::notice(MessageWords::plugInWorkingFirst()));
        return Tasks::done();
    }
    const std::pair<QString, QString> making{working->uuid, request.missing.shoot};
    if (!startMaking(making)) {
        // Offered again and confirmed while the same project's folders are
        // being made: the work under way makes them. Other folders of that
        // project are made once it is over (the drive and the target asked again then).
        const auto underWay = underWay_.find(making);
        // If the running job makes destination D1, a second offer for D1 ends here, while one for
        // D2 goes on to wait. A project being created or added to is noted without a destination,
        // so an offer that names one waits for it too.
        if (underWay == underWay_.end() || underWay->second.destination == request.missing.destination)
            return Tasks::done();
        struct Waiting {};
        const Task before = underWay->second.ends;
        const QString doing =
            QStringLiteral("waiting to make the folders the card ") + request.card + QStringLiteral(" goes to");
        return host_.trackJob([this, before, request, doing] {
            // The wait ends by calling `makeMissing` from the top, not by assuming the pair is
            // free. If offers for D2 and D3 both waited for D1, the first to resume takes the pair
            // and the other finds it taken and waits again.
            return Flow<Waiting>(this, host_.userPool(), doing)
                .await([before](Waiting&) { return before; })
                .await([this, request](Waiting&) { return makeMissing(request); })
                .start();
        });
    }
    Catalog* catalog = &host_.catalog();
    const QString doing = QStringLiteral("making the folders the card ") + request.card + QStringLiteral(" goes to");
    const Task made =
        Flow<std::exception_ptr>(this, host_.userPool(), doing)
            .step(
                [catalog, missing = request.missing, drive = working->uuid, at = *mount](std::exception_ptr& refused,
                                                                                          const WorkContext&) {
                    try {
                        AddToShoot::createMissing(missing, at, drive, *catalog, true);
                    } catch (...) {
                        // No return is needed after this, as nothing follows in the step; the
                        // landing step tells the two outcomes apart by whether `refused` is set.
                        refused = std::current_exception();
                    }
                },
                [this, card = request.card, drive = *working, at = *mount, doing](std::exception_ptr& refused) {
                    if (refused) {
                        host_.tellFailure(refused, doing, ModelMessage::notMade(refused, drive.name));
                        return;
                    }
                    host_.readQuietly(drive.uuid, at);
                    host_.cardSessions().open(card).refreshCopyPlan();
                })
            .start([this, making](std::exception_ptr&, const FlowResult&) { endMaking(making); });
    // The destination is noted so that a repeated offer for the same folders can be recognised
    // while this job runs.
    noteUnderWay(making, request.missing.destination, made);
    return host_.trackJob([made] { return made; });
}

// The card files its media under the chosen folders even if its drive is not plugged in; only the
// read needs a mount. Without a card nothing is filed, but the host is still asked for a target
// drive to read.
void ShootForms::rememberDestinations(const std::optional<QString>& card, const std::map<QString, QString>& chosen) {
    onThread();
    if (card) host_.cardSessions().open(*card).fileUnder(chosen);
    const std::optional<DriveRecord> working = host_.target(card);
    if (!working) return;
    if (const std::optional<QString> mount = host_.mountOf(working->uuid)) host_.readQuietly(working->uuid, *mount);
}
