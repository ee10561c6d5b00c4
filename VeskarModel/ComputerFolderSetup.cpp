#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "Platform/Volumes.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Shoots/ComputerFolderCreate.h"

#include <QtConcurrent>
#include <exception>

// Folders on this computer as working drives: the small form that makes a new
// one in Pictures or Desktop or takes an existing folder, and the step that
// takes the new pseudo drive up (and ends the intro when it showed).

namespace {

void makeComputerTestHome() {
    try {
        AppStorage::ensureTestHome();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("making the tests' home folder"));
        // The next step reports its own failure.
    }
}

}  // namespace

void AppModel::ensureTestHomeIfUsed() {
    if (scope_ == Scope::all || ComputerFolders::home() != AppStorage::testHome()) return;
    makeComputerTestHome();
}

void AppModel::startComputerFolderSetup() {
    onModelThread();
    setComputerError(std::nullopt);
    setComputerSetup(true);
    hooks_.windows.showSetup();
}

void AppModel::cancelComputerFolderSetup() {
    onModelThread();
    setComputerSetup(false);
    if (!intro_ && !setup_->folderSetup()) hooks_.windows.closeSetup();
}

AppModel::Task AppModel::createComputerFolder() {
    onModelThread();
    const QString name = computerName_;
    const ComputerFolders::Place place = computerPlace_;
    return writeComputerFolder(QStringLiteral("making the folder ") + name + QStringLiteral(" on this computer"), true,
                               [name, place](Catalog& catalog) { return ComputerFolders::create(name, place, catalog, true); });
}

void AppModel::chooseExistingComputerFolder() {
    onModelThread();
    ensureTestHomeIfUsed();
    const std::optional<QString> picked = hooks_.folderPicking.chooseFolder(ComputerFolders::home(), chooseFolderButton, chooseFolderMessage);
    if (picked) useExistingComputerFolder(*picked);
}

AppModel::Task AppModel::useExistingComputerFolder(const QString& path) {
    onModelThread();
    const QString given = path;
    return writeComputerFolder(QStringLiteral("taking up the folder ") + given, false,
                               [given](Catalog& catalog) { return ComputerFolders::use(given, catalog, true); });
}

AppModel::Task AppModel::writeComputerFolder(const QString& doing, bool makesHome,
                                             std::function<ComputerFolders::Root(Catalog&)> write) {
    if (computerWriting_) return Tasks::done();
    computerWriting_ = true;
    struct ComputerWrite {
        QString id;
        std::exception_ptr refused;
    };
    const bool testHome = makesHome && scope_ != Scope::all && ComputerFolders::home() == AppStorage::testHome();
    Catalog* catalog = catalog_.get();
    const Task written =
        Flow<ComputerWrite>(this, userInitiated_, doing)
            .step(
                [catalog, testHome, write = std::move(write)](ComputerWrite& w, const WorkContext&) {
                    if (testHome) makeComputerTestHome();
                    try {
                        w.id = write(*catalog).id;
                    } catch (const std::exception&) {
                        w.refused = std::current_exception();
                    }
                },
                [this, doing](ComputerWrite& w) {
                    if (w.refused) {
                        try {
                            std::rethrow_exception(w.refused);
                        } catch (const std::exception&) {
                            setComputerError(ModelFailure::toldNotMade(doing));
                        }
                        return;
                    }
                    setComputerError(std::nullopt);
                    computerFolderMade(w.id);
                })
            .start([this](ComputerWrite&, const FlowResult&) { computerWriting_ = false; });
    return trackJob([written] { return written; });
}

std::optional<QString> AppModel::computerNameProblem() const {
    onModelThread();
    if (const std::optional<ComputerFolders::FolderProblem> p = ComputerFolders::nameProblem(computerName_, computerPlace_))
        return p->sentence;
    return std::nullopt;
}

QString AppModel::computerPathWords() const {
    onModelThread();
    return ComputerFolders::rawValue(computerPlace_) + QStringLiteral(" \u203A ") + ModelRecords::trimSpacesAndTabs(computerName_);
}

std::optional<std::pair<int64_t, int64_t>> AppModel::computerSpace() const {
    onModelThread();
    return computerSpace_;
}

AppModel::Task AppModel::readComputerSpace() {
    onModelThread();
    const int64_t generation = ++computerSpaceRead_;
    const QString home = ComputerFolders::home();
    using Room = std::optional<std::pair<int64_t, int64_t>>;
    const QFuture<Room> read = QtConcurrent::run(&pool(Pool::userInitiated), [home]() -> Room {
        const std::optional<Platform::VolumeSpace> space = Platform::volumeSpace(home);
        if (!space) return std::nullopt;
        return std::pair(space->available, space->capacity);
    });
    auto asked = Tasks::startedPromise();
    Tasks::whenFinished<Room>(this, read, [this, generation, asked](const QFuture<Room>& f) {
        // A later read was asked for: it lands instead.
        if (generation == computerSpaceRead_ && f.resultCount() > 0 && f.result() != computerSpace_)
            publish(computerSpace_, f.result(), Field::introOffered);
        asked->finish();
    });
    return asked->future();
}

void AppModel::computerFolderMade(const QString& given) {
    onModelThread();
    // The folder's drive is published once the drives are read again off this thread.
    refreshThen([this, id = given] { computerFolderListed(id); });
}

void AppModel::computerFolderListed(const QString& id) {
    const std::optional<DriveRecord> record = drive(id);
    if (!record) return;
    if (const auto mount = mounts().find(id); mount != mounts().end()) startDriveWorkNow(*record, mount->second);
    recheckCards();
    setSelection(id);
    const bool duringIntro = intro_.has_value();
    setComputerSetup(false);
    // The intro shows until the folder's set-up opens.
    setup_->startFolderSetupThen(*record, false, [this, duringIntro, id] {
        if (!duringIntro) return;
        publish(introChosen_, std::optional(id), Field::introChosen);
        setup_->markFromIntro();
        completeIntro(false);
        setIntro(std::nullopt);
    });
}
