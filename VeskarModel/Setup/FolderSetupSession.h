#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/SetupRecords.h"
#include "VeskarModel/Setup/SetupStart.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class SetupServices;

// The folder set-up of one working drive (or folder on this computer): the
// wizard's draft layout and pages, the reads of what the drive already holds
// (the scan that learns the user's layout, the place page's browser, the look
// of a picked folder), and saving the layout with its top folder. It owns its
// state and its reads; it reaches the rest of the program only through
// SetupServices, and tells its listeners through `changed`. Every read and
// write runs off the GUI thread and lands here while this object exists; a
// result lands only while the set-up still asks for it.
class FolderSetupSession final : public QObject {
    Q_OBJECT
public:
    using Task = Tasks::Task;
    using FolderSetup = ModelRecords::FolderSetup;
    using Levels = std::vector<FolderTemplate::Level>;
    // What of the set-up changed: the set-up itself, or how many scans run.
    enum class Part { setup, scans };

    explicit FolderSetupSession(SetupServices& services);
    ~FolderSetupSession() override;
    FolderSetupSession(const FolderSetupSession&) = delete;
    FolderSetupSession& operator=(const FolderSetupSession&) = delete;

    // The starting layout of a new folder set-up, and the four groupings offered.
    static inline const QString firstStart = QStringLiteral("Simple");
    static const std::vector<std::pair<QString, Levels>>& groupings();

    // ---- Opening, the starting points and the choices (FolderSetupSession.cpp) ----
    const std::optional<FolderSetup>& folderSetup() const { return setup_; }
    // Opens at once with the drive's layout as held; one not held yet is read
    // off this thread first, and the set-up opens once it landed, unless
    // another set-up was asked for or the set-up closed meanwhile.
    void startFolderSetup(const DriveRecord& drive, bool edit);
    // The same; `opened` runs once the set-up opened (at once, given a held layout).
    void startFolderSetupThen(const DriveRecord& drive, bool edit, std::function<void()> opened);
    // Opens with the drive's layout (saved, else the default) read already.
    void openFolderSetup(const DriveRecord& drive, bool edit, FolderTemplate draft);
    // The set-up was opened by the first-run intro (its last page goes back there).
    void markFromIntro();
    // The "same as" start answers from the other drive's held layout; it shows
    // once that is read.
    std::vector<SetupStart> setupStarts() const;
    // Starts from the start of that kind and id (SetupStart::id); one not offered changes nothing.
    void setupStart(SetupStart::Kind kind, const QString& id);
    void setupUseRead();
    void setupBackToBuilding();
    void setupPlace(const FolderSetup::Place& place);
    void setupPick(const QStringList& path);
    void setupYearFolders(bool on);
    void setupGrouping(const Levels& grouping, bool custom);
    void setupMatch();
    void setupOwnWay();
    void setupChange(const FolderTemplate& edited);

    // ---- Pages, problems and finishing (FolderSetupSessionPages.cpp) ----
    std::optional<QString> setupPlaceProblem() const;
    QStringList setupProblems(FolderSetup::Page page) const;
    FolderSetup::Page setupReachable() const;
    void setupGo(FolderSetup::Page page);
    void setupNext();
    void setupBack();
    // Using, making the top folder and saving write off this thread, one write
    // at a time: a click while the set-up's own write runs does nothing, and a
    // write asked for while one of a closed set-up runs is written after it.
    // Each ends once it landed.
    Task setupUse();
    Task setupCreateTop();
    void setupCancelTop();
    Task setupSave();
    // The set-up ends and its window closes (unless the intro shows in it).
    void finishFolderSetup();
    // The set-up ends without a word: its scan stops and a set-up still
    // waiting for its layout never opens.
    void close();

    // ---- Reading the drive's folders off this thread (FolderSetupSessionReading.cpp) ----
    void setupRead();
    void cancelSetupScan();
    void setupBrowse(const QStringList& path);
    void setupLook(const QStringList& path);
    std::optional<FolderTemplate> setupFound() const;
    // The drives plugged in changed: the set-up's drive, come back (or
    // mounted elsewhere), is read again where it is now: its top, the level
    // the browser shows, the picked folder's look, and the scan of its
    // folders when it has none and is not an edit.
    void mountsChanged();
    // Scans of the drive's folders still running (a stopped one counts until it ends).
    int64_t setupScansRunning() const { return scansRunning_; }
    // Counts the reads of the drive's folders started and stopped: a read
    // lands only while it is the latest.
    int64_t readGeneration() const { return generation_; }
    // A read of the drive's folders runs.
    bool reading() const { return scan_.has_value(); }

    // ---- Stand-ins, for previews and tests: nothing is announced ----
    // Edits the set-up showing in place (one shows).
    void editShown(const std::function<void(FolderSetup&)>& edit);
    // Shows no set-up.
    void dropShown();
    // Shows that many scans running.
    void showScansRunning(int64_t count);

signals:
    void changed(FolderSetupSession::Part part);

private:
    void publish(std::optional<FolderSetup> value);
    void tell() { emit changed(Part::setup); }
    // The working drive the "same as" start offers for a set-up of `drive`.
    std::optional<DriveRecord> sameAsDrive(const QString& drive) const;
    void setupFromDraft();
    void setupKeepBefore();
    void setupRedraft();
    // Makes the draft's top folder (with `makeTop`), then saves the draft, off this thread.
    Task writeSetup(bool makeTop);
    // `shown`: the set-up the write was asked in still shows.
    void setupSaved(const QString& drive, const FolderTemplate& layout, bool shown);
    // Reads the names at the top of the drive off this thread (FolderSetupSessionReading.cpp).
    void readTop();
    // Reads the look of the folder at `path`, asked for already.
    void readLook(const QStringList& path);
    // The name at the top of the drive that `name` matches regardless of
    // letter case, as spelled there, from the names last read; none while unread.
    std::optional<QString> onTop(const QString& name) const;
    // A place the draft named while the drive's top was unread, put right
    // once it is read: a folder that is not there becomes one to make.
    void settlePlace();
    void onThread() const;

    SetupServices& services_;
    std::optional<FolderSetup> setup_;
    int64_t asked_ = 0;      // a set-up waiting for its layout opens only while no later one was asked for
    std::optional<int64_t> writingIn_;  // the set-up (opened_) whose write runs
    std::optional<Task> lastWrite_;     // the write asked for last: a later one is written after it
    int64_t opened_ = 0;     // counts set-ups opened and ended: a write lands only in the one it was asked in
    std::optional<Task> scan_;
    int64_t generation_ = 0;
    std::optional<QString> readAt_;  // where the set-up's drive was mounted when it was last read
    int64_t topReads_ = 0;                 // a read of the drive's top lands only while it is the latest
    std::optional<QString> placeToSettle_;  // the folder a draft's place named while the top was unread
    int64_t scansRunning_ = 0;
};
