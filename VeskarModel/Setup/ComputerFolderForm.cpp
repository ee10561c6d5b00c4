/*
 * Keeps the state of the computer-folder form on the thread that owns it and runs its disk and
 * catalog work on the setup pool. Setters store a value and emit the matching part. Creating a
 * folder and taking up an existing one both go through writeComputerFolder, which hands the new
 * drive's id to the services or puts a sentence in the error field. Reads of names and disk space
 * carry a number from a counter, so a late result can be told from the current one. Work steps use
 * copies taken before they start, and members change only when a step lands.
 */
#include "VeskarModel/Setup/ComputerFolderForm.h"

#include "Platform/Volumes.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/SetupRecords.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Setup/ComputerFolderServices.h"

#include <QThread>
#include <QtConcurrent>
#include <exception>

// Folders on this computer as working drives: the small form that makes a new
// one in Pictures or Desktop or takes an existing folder. Taking the new
// pseudo drive up (and ending the intro when it showed) is the model's.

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

ComputerFolderForm::ComputerFolderForm(ComputerFolderServices& services) : services_(services) {}

// A write still running lands nowhere once this is gone; the model waits for its pools before it goes.
ComputerFolderForm::~ComputerFolderForm() = default;

void ComputerFolderForm::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "ComputerFolderForm", "used off the thread that owns it");
}

void ComputerFolderForm::setComputerSetup(bool value) {
    onThread();
    shown_ = value;
    emit changed(Part::shown);
}

void ComputerFolderForm::setComputerName(QString value) {
    onThread();
    name_ = std::move(value);
    emit changed(Part::name);
}

// The names held until the new read lands belong to the previous place; computerNameProblem
// compares places and so leaves them out.
void ComputerFolderForm::setComputerPlace(ComputerFolders::Place value) {
    onThread();
    place_ = value;
    emit changed(Part::place);
    readPlaceNames();
}

void ComputerFolderForm::setComputerError(std::optional<QString> value) {
    onThread();
    error_ = std::move(value);
    emit changed(Part::error);
}

// Both conditions must hold: the scope is narrower than all drives, and the home in use is the
// test home. Otherwise nothing is created.
void ComputerFolderForm::ensureTestHomeIfUsed() {
    if (services_.scope() == DriveScope::all || ComputerFolders::home() != AppStorage::testHome()) return;
    makeComputerTestHome();
}

void ComputerFolderForm::startComputerFolderSetup() {
    onThread();
    if (services_.asleep()) return;
    // A failure left from an earlier opening is cleared before the form shows; the name and place
    // stay as they were.
    setComputerError(std::nullopt);
    setComputerSetup(true);
    readPlaceNames();
    services_.hooks().windows.showSetup();
}

void ComputerFolderForm::cancelComputerFolderSetup() {
    onThread();
    setComputerSetup(false);
    services_.computerFormClosed();
}

ComputerFolderForm::Task ComputerFolderForm::createComputerFolder() {
    onThread();
    // Name and place are copied here, so typing on while the folder is being made changes neither
    // the folder nor the failure text.
    const QString name = name_;
    const ComputerFolders::Place place = place_;
    return writeComputerFolder(QStringLiteral("making the folder ") + name + QStringLiteral(" on this computer"), true,
                               [name, place](Catalog& catalog) { return ComputerFolders::create(name, place, catalog, true); });
}

void ComputerFolderForm::chooseExistingComputerFolder() {
    onThread();
    // The picker starts in the home folder, so that folder is made first, on this thread, before
    // the dialog opens.
    ensureTestHomeIfUsed();
    const std::optional<QString> picked =
        services_.hooks().folderPicking.chooseFolder(ComputerFolders::home(), chooseFolderButton, chooseFolderMessage);
    if (picked) useExistingComputerFolder(*picked);
}

ComputerFolderForm::Task ComputerFolderForm::useExistingComputerFolder(const QString& path) {
    onThread();
    // The work runs after this call has returned, when the caller's string may be gone; the lambda
    // therefore holds its own copy.
    const QString given = path;
    return writeComputerFolder(QStringLiteral("taking up the folder ") + given, false,
                               [given](Catalog& catalog) { return ComputerFolders::use(given, catalog, true); });
}

ComputerFolderForm::Task ComputerFolderForm::writeComputerFolder(const QString& doing, bool makesHome,
                                                                 std::function<ComputerFolders::Root(Catalog&)> write) {
    // Tested and set on the owning thread, so a plain bool is enough. A refused call gets a
    // finished task, which does not mean that a folder was made. The flag is cleared only in the
    // callback given to start; a path that bypassed it would block later writes.
    if (writing_) return Tasks::done();
    writing_ = true;
    struct ComputerWrite {
        QString id;
        std::exception_ptr refused;
    };
    // Decided before the flow starts, so the pool step needs only a bool and does not touch the
    // services.
    const bool testHome =
        makesHome && services_.scope() != DriveScope::all && ComputerFolders::home() == AppStorage::testHome();
    Catalog* catalog = &services_.catalog();
    const Task written =
        Flow<ComputerWrite>(this, services_.setupPool(), doing)
            .step(
                [catalog, testHome, write = std::move(write)](ComputerWrite& w, const WorkContext&) {
                    if (testHome) makeComputerTestHome();
                    try {
                        w.id = write(*catalog).id;
                    } catch (const std::exception&) {
                        // The exception is carried as data, so the landing step still runs,
                        // refreshes the names and can word the failure for the form.
                        w.refused = std::current_exception();
                    }
                },
                [this, doing](ComputerWrite& w) {
                    readPlaceNames();  // a folder may be there now
                    if (w.refused) {
                        try {
                            // Rethrown so that toldNotMade is called while the exception is the
                            // one being handled; it is passed only the description.
                            std::rethrow_exception(w.refused);
                        } catch (const std::exception&) {
                            setComputerError(ModelFailure::toldNotMade(doing));
                        }
                        return;
                    }
                    setComputerError(std::nullopt);
                    services_.computerFolderMade(w.id);
                })
            .start([this](ComputerWrite&, const FlowResult&) { writing_ = false; });
    return services_.trackJob([written] { return written; });
}

std::optional<QString> ComputerFolderForm::computerNameProblem() const {
    onThread();
    // Declared outside the expression because the reference below may bind to it. If the names
    // were read for Pictures and the place is now Desktop, the empty list is used.
    const QStringList none;
    const QStringList& there = names_ && names_->place == place_ ? names_->names : none;
    if (const std::optional<ComputerFolders::FolderProblem> p = ComputerFolders::nameProblem(name_, place_, there))
        return p->sentence;
    return std::nullopt;
}

void ComputerFolderForm::readPlaceNames() {
    // Two quick place changes take, say, 4 and 5; when read 4 lands, the counter is 5 and its
    // names are dropped.
    const int64_t asked = ++namesRead_;
    const ComputerFolders::Place place = place_;
    Flow<QStringList>(this, services_.setupPool(), QStringLiteral("reading the names in ") + ComputerFolders::rawValue(place))
        .step([place](QStringList& names, const WorkContext&) { names = ComputerFolders::namesIn(place); },
              [this, asked, place](QStringList& names) {
                  if (asked != namesRead_) return;  // a later read lands instead
                  names_ = PlaceNames{place, std::move(names)};
                  emit changed(Part::name);
              })
        .start();
}

QString ComputerFolderForm::computerPathWords() const {
    onThread();
    return ComputerFolders::rawValue(place_) + QStringLiteral(" \u203A ") + ModelRecords::trimSpacesAndTabs(name_);
}

ComputerFolderForm::Task ComputerFolderForm::readComputerSpace() {
    onThread();
    readPlaceNames();
    const int64_t generation = ++spaceRead_;
    const QString home = ComputerFolders::home();
    using Room = std::optional<std::pair<int64_t, int64_t>>;
    return Flow<Room>(this, services_.setupPool(), QStringLiteral("reading the room on the disk of ") + home)
        .step(
            [home](Room& r, const WorkContext&) {
                // When the space cannot be read, the result stays empty and on landing replaces an
                // earlier figure, so old numbers do not linger.
                if (const std::optional<Platform::VolumeSpace> space = Platform::volumeSpace(home))
                    r = std::pair(space->available, space->capacity);
            },
            [this, generation](Room& r) {
                // A later read was asked for: it lands instead.
                if (generation != spaceRead_ || r == space_) return;
                space_ = r;
                emit changed(Part::space);
            })
        .start();
}
