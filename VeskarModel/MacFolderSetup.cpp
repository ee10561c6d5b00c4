/*
 * Runs the form for a folder on this computer, from opening to handing over to folder set-up.
 * Making a folder and taking an existing one both register it in the catalog through MacFolders
 * and meet in macFolderMade. An exception on either way becomes the form's error text and leaves
 * the form open for another try.
 */
#include "VeskarModel/AppModel.h"

#include "Platform/Volumes.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/MacFolderCreate.h"

#include <exception>

// Folders on this computer as working drives: the small form that makes a new
// one in Pictures or Desktop or takes an existing folder, and the step that
// takes the new pseudo drive up (and ends the intro when it showed).

namespace {

QString errorText(const std::exception& e) {
    // A ShootError carries its own sentence; for other exceptions the cast gives null and what()
    // is read as UTF-8.
    if (const auto* refusal = dynamic_cast<const NewShoot::ShootError*>(&e)) return refusal->description;
    return QString::fromUtf8(e.what());
}

}  // namespace

void AppModel::ensureTestHomeIfUsed() {
    // Does nothing unless the scope is narrowed and the home in use is the test home. Callers run
    // it before they create a folder or open the picker there.
    if (scope_ == Scope::all || MacFolders::home() != AppStorage::testHome()) return;
    try {
        AppStorage::ensureTestHome();
    } catch (const std::exception&) {
        // The next step reports its own failure.
    }
}

void AppModel::startMacFolderSetup() {
    onModelThread();
    setMacError(std::nullopt);
    setMacSetup(true);
    hooks_.showSetup();
}

void AppModel::cancelMacFolderSetup() {
    onModelThread();
    setMacSetup(false);
    // The set-up window is shared, so it stays open while the intro or a folder set-up still needs
    // it.
    if (!intro_ && !folderSetup_) hooks_.closeSetup();
}

void AppModel::createMacFolder() {
    onModelThread();
    ensureTestHomeIfUsed();
    MacFolders::Root root;
    try {
        root = MacFolders::create(macName_, macPlace_, *catalog_, true);
    } catch (const std::exception& e) {
        setMacError(errorText(e));
        return;
    }
    setMacError(std::nullopt);
    macFolderMade(root.id);
}

void AppModel::chooseExistingMacFolder() {
    onModelThread();
    ensureTestHomeIfUsed();
    const std::optional<QString> picked = hooks_.chooseFolder(MacFolders::home(), chooseFolderButton, chooseFolderMessage);
    // A cancelled picker changes nothing, and an error already showing stays.
    if (picked) useExistingMacFolder(*picked);
}

void AppModel::useExistingMacFolder(const QString& path) {
    onModelThread();
    MacFolders::Root root;
    try {
        root = MacFolders::use(path, *catalog_, true);
    } catch (const std::exception& e) {
        setMacError(errorText(e));
        return;
    }
    setMacError(std::nullopt);
    macFolderMade(root.id);
}

std::optional<QString> AppModel::macNameProblem() const {
    onModelThread();
    if (const std::optional<MacFolders::FolderProblem> p = MacFolders::nameProblem(macName_, macPlace_))
        return p->sentence;
    return std::nullopt;
}

QString AppModel::macPathWords() const {
    onModelThread();
    return MacFolders::rawValue(macPlace_) + QStringLiteral(" \u203A ") + ModelRecords::trimSpacesAndTabs(macName_);
}

std::optional<std::pair<int64_t, int64_t>> AppModel::macSpace() const {
    onModelThread();
    const std::optional<Platform::VolumeSpace> space = Platform::volumeSpace(MacFolders::home());
    if (!space) return std::nullopt;
    // Available bytes come first, then capacity; callers get nothing when the volume can't be
    // read.
    return std::pair(space->available, space->capacity);
}

void AppModel::macFolderMade(const QString& given) {
    onModelThread();
    // Copied because the argument is a reference, and the id must outlast whatever refresh() and
    // the later calls change.
    const QString id = given;
    refresh();
    const std::optional<DriveRecord> record = drive(id);
    if (!record) return;
    // Drive work needs a mount path, so a drive not mounted yet skips it but still goes on to
    // folder set-up.
    if (const auto mount = mounts_.find(id); mount != mounts_.end()) startDriveWork(*record, mount->second);
    recheckCards();
    setSelection(id);
    const bool duringIntro = intro_.has_value();
    setMacSetup(false);
    startFolderSetup(*record, false);
    if (duringIntro) {
        publish(introChosen_, std::optional(id), Field::introChosen);
        // Starting the set-up may leave none open, hence the test. The mark is added after the
        // start, so the field is announced again.
        if (folderSetup_) {
            folderSetup_->fromIntro = true;
            announce(Field::folderSetup);
        }
        completeIntro(false);
        // Cleared last, once the chosen drive is published and the folder set-up has had its
        // start.
        setIntro(std::nullopt);
    }
}
