#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/SortDownloads.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/Sorting/SortDone.h"
#include "VeskarModel/Sorting/SortState.h"
#include "VeskarModel/Sorting/SortTarget.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Catalog;
class QTimer;
class SortHost;
struct FlowResult;

// Sorting downloads as the app model runs it: the sort window's state, the
// picks and the destination, the verified copy into the project's Assets
// folder, and moving the originals to the Bin once their copies check out.
//
// It reaches the rest of the program only through SortHost, lives on the
// model's thread and is announced through the model (its fields sort,
// sortDone and sortProgress). Everything that reads a folder or walks a
// drive runs off that thread and lands back here: the listing and the projects
// (a reload; only the latest asked for lands), the Assets folder and the plan,
// the copy itself (on one of the model's copy threads), the catalogue after it
// (a job of the model's chain) and the binning. Each lands only while this
// session exists; a binning lands only on the result it was started from.
// While the window is open, a change of the drives or their mounts reloads it
// (a burst of them, one reload; one heard while a reload runs, one more after it).
class SortSession final : public QObject {
public:
    explicit SortSession(SortHost& model);
    ~SortSession() override;
    SortSession(const SortSession&) = delete;
    SortSession& operator=(const SortSession&) = delete;

    const std::optional<SortState>& state() const { return state_; }
    const std::optional<SortDone>& done() const { return done_; }
    // The running copy's progress (its first file not started while it waits
    // for an eject of its drive to be over); none while no copy runs.
    const std::optional<VerifiedCopy::Progress>& progress() const { return progress_; }

    // ---- The window and its data (SortSession.cpp) ----
    void open();
    // Opens the window on a source with exactly the given files ticked (those
    // still listed); `everything` lists every kind. Keeps an open window's destination.
    void openOn(SortDownloads::Source source, bool everything, const QSet<QString>& ticked);
    void reload(bool keepPicks);
    void close();
    void windowClosed();
    // The folder a source lists. Looking it up may read the desktop's
    // settings, so the model's own work calls the lookup off its thread (a
    // reload keeps what it found in the state); folder() looks it up now.
    std::function<std::optional<QString>()> folderLookup(SortDownloads::Source source) const;
    std::optional<QString> folder(SortDownloads::Source source) const { return folderLookup(source)(); }
    std::vector<DriveRecord> drives() const;
    std::vector<SortDownloads::Shoot> shoots(const QString& drive) const;
    std::optional<SortTarget> target() const;
    // The folder of the project last worked on on a drive, as the last reload
    // read it; none for a drive that reload didn't see plugged in.
    std::optional<QString> lastUsed(const QString& drive) const;
    void followShoot(const QString& shoot, const QString& drive);
    // Ends once every reload asked for has landed, those a change of the drives
    // asked for included (at once when none is owed).
    Tasks::Task settled() const;

    // ---- Picking (SortPicking.cpp) ----
    void setSource(SortDownloads::Source source);
    void showEverything(bool on);
    void toggle(const QString& path);
    void selectAll();
    void unselectAll();
    void chooseDrive(const std::optional<QString>& drive);
    void chooseShoot(const QString& shoot);
    // The full project list with its search field; the text typed there.
    void browse();
    void setSearch(const QString& text);
    QString assetsName(const QString& drive) const;

    // ---- The copy (SortCopy.cpp) ----
    void copy(bool skipClashes);
    std::vector<SortDownloads::Download> pickedDownloads() const;
    void stopCopy();
    void cancelClashes();
    void showAssets();
    void again();
    // Ends once the copy started last has published its result (at once when none).
    Tasks::Task copied() const { return copying_; }

    // ---- Side by side (SortSideBySide.cpp) ----
    // The source folder beside the project's Assets folder (made first when
    // missing), the ticked files selected; the project counts as worked on,
    // and the window is reloaded to show it so.
    void openSideBySide();
    // Ends once the side-by-side opening started last has opened (at once when none).
    Tasks::Task sideBySideOpened() const { return sideBySide_; }

    // ---- The Bin (SortBinning.cpp) ----
    void binOriginals();
    // Whether the desktop empties the Bin by itself, and after how many days,
    // as the shown result's copy read it off this thread (no result: it doesn't).
    bool binEmptiesItself() const;
    int binDays() const;
    // Ends once the binning started last has come back (at once when none).
    Tasks::Task binned() const { return binning_; }

private:
    // How a load settles the project.
    enum class Settle {
        firstUnlessOffered,  // the wanted project when the drive offers it, else its first
        asGiven,             // the wanted project as it is, offered or not
    };
    struct Load;
    struct Loaded;
    struct Prepared;

    void publishState(std::optional<SortState> value);
    void publishDone(std::optional<SortDone> value);
    template <class F>
    void editState(F&& edit) {
        if (!state_) return;
        SortState next = *state_;
        edit(next);
        publishState(std::move(next));
    }
    // The folder of a source in a scope (the test scope's in its test home); it
    // may read the desktop's settings, so it runs off the model's thread.
    static std::optional<QString> folderIn(SortDownloads::Source source, DriveScope scope,
                                           const std::optional<QString>& testHome);
    void load(bool keepPicks, std::optional<QString> drive, std::optional<QString> shoot, Settle settle);
    // What a load finds, off the model's thread.
    static Loaded readLoad(const Load& in, bool keepPicks, Catalog& catalog);
    void landLoad(int64_t generation, const Loaded& loaded);
    void loadEnded(int64_t generation, const FlowResult& result);
    // A change of the drives was heard; the reload it asks for, once the burst is over.
    void heardDriveNews();
    void reloadForNews();
    // A reload is owed (settled() waits), and none is any more.
    void startOwing();
    void stopOwing();
    void landPlan(bool skipClashes, const SortTarget& target, SortDownloads::Source source, const Prepared& prepared);
    void runCopy(const VerifiedCopy::Plan& plan, bool skipClashes, const SortTarget& target,
                 SortDownloads::Source source, std::optional<int> binEmptiesAfter);
    Tasks::Task finishCopy(const VerifiedCopy::Plan& plan, const VerifiedCopy::Report& report);
    // The copy waiting for an eject of its drive waits no longer: its progress goes.
    void endTheWait();
    // The copy being planned, or waiting for an eject, is given up before it writes anything.
    void dropPlanning();

    SortHost& model_;
    std::optional<VerifiedCopy::Progress> progress_;
    std::optional<SortState> state_;
    std::optional<SortDone> done_;
    int64_t loadGeneration_ = 0;
    int64_t doneIds_ = 0;
    std::optional<QSet<QString>> tickOnLanding_;  // the files the next landing load ticks; a failed one drops them
    std::optional<SortState> landed_;  // as the last load that landed left it: a failed one goes back to it
    bool preparing_ = false;  // a copy's Assets folder and plan are being made, or it waits for an eject
    // Set once the window closes on the copy being planned: its planning makes
    // nothing more, and its plan lands on nothing.
    std::shared_ptr<std::atomic<bool>> planDropped_;
    int64_t waitIds_ = 0;  // numbers the copies that wait for an eject
    int64_t waiting_ = 0;  // the copy waiting for an eject of its drive to be over (its number); 0: none
    Tasks::Task loading_ = Tasks::done();  // the latest load's
    QTimer* news_ = nullptr;               // runs out once a burst of drive changes is over
    bool reloadAfter_ = false;             // a change heard while a load ran: one more once it lands
    Tasks::Promise settling_;              // while a reload is owed: settled()'s
    Tasks::Task copying_ = Tasks::done();
    WorkContext copyWork_;  // the running (or last) copy's: stopCopy stops it
    Tasks::Task binning_ = Tasks::done();
    Tasks::Task sideBySide_ = Tasks::done();
};
