/*
 * Both jobs run in the same shape. On the model's thread they claim a drive-and-folder pair in
 * makingFolders_, a pool step then works on the drive and catalog and stores any exception instead
 * of letting it out, and a landing step either tells that failure or follows the project, closes
 * the forms and remembers the destinations. The claim is given back in the callback passed to
 * start. Opening one form empties the main window's field for the other, so the two are not set
 * there together.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Shoots/AddToShootAssign.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <exception>

// The new-shoot and add-to-shoot forms: which one is open for which card (in
// the main window or the popover), a new shoot kept until its working drive is
// plugged in (the card's session makes it: CardSession::resumeWaitingShoot), and the two
// actions that make the folders and then remember where the card's files go
// (the drive and the catalog off the GUI thread, the forms closed once landed).

namespace {

// Which camera folder each of the card's camera bodies was given in a new
// project, and the folder each of its files goes to.
struct NewProjectPlaces {
    std::map<QString, QString> cameraNames;  // body key → camera folder name
    std::map<QString, QString> files;        // card file path → folder
};

// Cameras and folder names are paired by position, so the request must list its names in the order
// of the card's cameras. Later writes to a path replace earlier ones, which makes the order of the
// blocks below matter. Without media both maps stay empty.
NewProjectPlaces newProjectPlaces(const NewShoot::Request& request, const NewShoot::Plan& plan,
                                  const std::optional<CardMedia>& media) {
    NewProjectPlaces out;
    if (!media) return out;
    // A name without a destination of its own falls back to the footage folder: with names A and B
    // and a destination for A alone, B's files go to the footage folder.
    auto cameraFolder = [&](const QString& name) -> std::optional<QString> {
        if (const auto d = plan.cameraDestinations.find(name); d != plan.cameraDestinations.end()) return d->second;
        return plan.footageFolder;
    };
    // Stops at the shorter list: three cameras with two names place the first two, and the third
    // gets neither a name nor a folder here.
    for (size_t i = 0; i < media->cameras.size() && qsizetype(i) < request.cameraFolders.size(); ++i) {
        const CardMedia::Camera& camera = media->cameras[i];
        const QString& name = request.cameraFolders[qsizetype(i)];
        // The name is noted before the folder is looked up, so it is kept for the next form even
        // when no folder is found for its files.
        out.cameraNames[camera.body.key()] = name;
        if (const std::optional<QString> folder = cameraFolder(name)) {
            for (const QString& f : camera.files) out.files[f] = *folder;
        }
    }
    // Sound without a folder of its own goes with the first named camera, or to the footage folder
    // when the request names no camera.
    std::optional<QString> audio = plan.audioFolder;
    if (!audio) audio = request.cameraFolders.isEmpty() ? plan.footageFolder : cameraFolder(request.cameraFolders.front());
    if (audio) {
        for (const QString& f : media->audio) out.files[f] = *audio;
    }
    // Lays the shared photo folder under all photos first; the loop below then overrides it for
    // cameras that have a photo destination. Run the other way round, the shared folder would win.
    if (plan.photoFolder) {
        for (const QString& f : media->photos) out.files[f] = *plan.photoFolder;
    }
    for (size_t i = 0; i < media->photoCameras.size() && qsizetype(i) < request.photoCameraFolders.size(); ++i) {
        const CardMedia::Camera& camera = media->photoCameras[i];
        const QString& name = request.photoCameraFolders[qsizetype(i)];
        // The prefix keeps a body's photo folder apart from its video folder, so one body used for
        // both holds two entries instead of the second replacing the first.
        out.cameraNames[AddToShoot::photoKeyPrefix + camera.body.key()] = name;
        // There is no fallback in this lookup: photos of a camera without a destination keep the
        // shared photo folder set above, or stay out of the map if there is none.
        if (const auto d = plan.photoDestinations.find(name); d != plan.photoDestinations.end()) {
            for (const QString& f : camera.files) out.files[f] = d->second;
        }
    }
    return out;
}

// Called once the folders exist, so a failed catalog write is noted and swallowed here; let out,
// it would make a finished project look like a failed one.
void touchRecentProject(const QString& shoot, Catalog& catalog, const QString& drive, Date at) {
    try {
        ShootHistory::touch(shoot, catalog, drive, at);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("adding ") + shoot + QStringLiteral(" to the recent projects"));
        // Only the list of recent projects misses it.
    }
}

// Like the recent-projects entry, this runs after the folders are made and keeps its own failure
// from reaching the job.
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

// The popover takes the form when it is shown or already holds one; otherwise the main window gets
// it through newShootFor_.
void AppModel::openNewShootForm(const QString& card) {
    onModelThread();
    publish(addToShootFor_, std::optional<QString>(), Field::addToShootFor);
    if (!popoverShown() && !popover_.form()) {
        publish(newShootFor_, std::optional<QString>(card), Field::newShootFor);
        return;
    }
    setPopoverForm(PopoverForm{PopoverForm::Kind::newShoot, card});
}

// The preferred project is published before the form itself, so a form that reads it on opening
// finds this project and not the one of an earlier call.
void AppModel::showAddTo(const QString& card, const AddToShoot::Shoot& shoot) {
    onModelThread();
    publish(preferredShoot_, std::optional<AddToShoot::Shoot>(shoot), Field::preferredShoot);
    publish(newShootFor_, std::optional<QString>(), Field::newShootFor);
    if (!popoverShown() && !popover_.form()) {
        publish(addToShootFor_, std::optional<QString>(card), Field::addToShootFor);
        return;
    }
    setPopoverForm(PopoverForm{PopoverForm::Kind::addTo, card});
}

// Clears the main window's fields and the popover alike, since a form can stand in either, and has
// the card sessions drop the day held for the form.
void AppModel::closeShootForms() {
    onModelThread();
    publish(newShootFor_, std::optional<QString>(), Field::newShootFor);
    publish(addToShootFor_, std::optional<QString>(), Field::addToShootFor);
    publish(addFolders_, std::optional<AddFolders>(), Field::addFolders);
    setPopoverForm(std::nullopt);
    publish(preferredShoot_, std::optional<AddToShoot::Shoot>(), Field::preferredShoot);
    cards_.clear(&CardSession::dropFormDay);
}

// A finished task is no proof that a project was made: the same result comes back when the model
// is asleep, when this folder is already being made, and after a refusal that was told to the
// user.
AppModel::Task AppModel::createShoot(const NewShoot::Request& request, const NewShoot::Plan& plan,
                                     const std::optional<QString>& card, const std::optional<CardMedia>& media) {
    onModelThread();
    if (asleep()) return Tasks::done();
    // The drive is part of the key, so folders with the same path on two drives count as two jobs
    // and may be made side by side.
    const std::pair<QString, QString> making{plan.driveUUID, plan.shootFolder};
    if (!makingFolders_.insert(making).second) return Tasks::done();  // asked again while it runs: made once
    struct Making {
        std::exception_ptr refused;  // the project was not made
        NewProjectPlaces places;
    };
    // The catalog pointer and the time are taken here so that the pool step works from its own
    // captures and reads no member of the model off its thread.
    Catalog* catalog = catalog_.get();
    const Date when = now();
    const QString doing = QStringLiteral("making the project ") + plan.shootFolder;
    const Task made =
        Flow<Making>(this, userInitiated_, doing)
            .step(
                [catalog, request, plan, media, when](Making& s, const WorkContext&) {
                    try {
                        NewShoot::create(plan, request, *catalog, true);
                    } catch (...) {
                        // Carried to the landing step, because the failure has to be told on the
                        // model's thread.
                        s.refused = std::current_exception();
                        return;  // nothing is remembered
                    }
                    // From here on the project exists. The places are worked out before the camera
                    // names are kept, as those names come from them.
                    touchRecentProject(plan.shootFolder, *catalog, plan.driveUUID, when);
                    s.places = newProjectPlaces(request, plan, media);
                    keepCameraFolders(s.places.cameraNames, *catalog, plan.driveUUID, plan.shootFolder);
                },
                [this, plan, card, doing](Making& s) {
                    if (s.refused) {
                        tellFailure(s.refused, doing, ModelMessage::notMade(s.refused, plan.shootFolder));
                        return;  // the forms stay open
                    }
                    sorting_->followShoot(plan.shootFolder, plan.driveUUID);
                    closeShootForms();
                    // The card is tied to the project just made, and a project it still had
                    // waiting for a drive is dropped. The change is announced when drop reports
                    // one.
                    if (card) cards_.open(*card).setMadeShoot(std::pair(plan.driveUUID, plan.shootFolder));
                    if (card && cards_.drop(*card, &CardSession::dropWaitingShoot)) announce(Field::waitingShoots);
                    rememberDestinations(card, s.places.files);
                })
            .start([this, making](Making&, const FlowResult&) { makingFolders_.erase(making); });
    return trackJob([made] { return made; });
}

// Unlike createShoot, the destinations come ready in the plan, so the flow's state is just the
// exception, and an empty one means the folders were made.
AppModel::Task AppModel::addToShoot(const AddToShoot::Plan& plan, const CardMedia& media,
                                    const std::map<QString, QString>& choices, const QString& card) {
    onModelThread();
    if (asleep()) return Tasks::done();
    const std::pair<QString, QString> making{plan.driveUUID, plan.shoot.path};
    if (!makingFolders_.insert(making).second) return Tasks::done();  // asked again while it runs: added once
    Catalog* catalog = catalog_.get();
    const Date when = now();
    const QString doing = QStringLiteral("adding the card's files to ") + plan.shoot.path;
    const Task added =
        Flow<std::exception_ptr>(this, userInitiated_, doing)
            .step(
                [catalog, plan, media, choices, when](std::exception_ptr& refused, const WorkContext&) {
                    try {
                        // Remembered folders and camera names are read fresh from the catalog
                        // inside the try, before create: if either read throws, the job is refused
                        // with no folder made.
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
                    // Video cameras are listed before photo cameras, so a key found in both keeps
                    // its video folder: k with "A" in cameras and "B" in photoCameras is
                    // remembered as "A".
                    for (const auto* list : {&plan.cameras, &plan.photoCameras}) {
                        for (const AddToShoot::Assignment& a : *list) folders.emplace(a.key, a.folder);  // the first one wins
                    }
                    keepCameraFolders(folders, *catalog, plan.driveUUID, plan.shoot.path);
                },
                [this, plan, card, doing](std::exception_ptr& refused) {
                    if (refused) {
                        tellFailure(refused, doing, ModelMessage::notMade(refused, plan.shoot.path));
                        return;  // the forms stay open
                    }
                    sorting_->followShoot(plan.shoot.path, plan.driveUUID);
                    closeShootForms();
                    rememberDestinations(card, plan.destinations);
                })
            .start([this, making](std::exception_ptr&, const FlowResult&) { makingFolders_.erase(making); });
    return trackJob([added] { return added; });
}

// Covers new projects and additions together, since both put their claims in the same set.
bool AppModel::makingFolders() const {
    onModelThread();
    return !makingFolders_.empty();
}

CardSession& AppModel::openCard(const QString& card) {
    onModelThread();
    return cards_.open(card);
}
