#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/SetupRecords.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class IntroServices;

// The first-run intro: welcome, access (notifications, open at login), the
// choice of the working drive among the volumes mounted now (or a folder on
// this computer instead), all set, and the extra last pages. It owns what the
// intro shows (its step, the pick, the drive chosen, the volumes offered, the
// notification answer, the extra page showing) and its reads of the volumes,
// which run off the GUI thread; it reaches the program only through
// IntroServices and tells its listeners through `changed`.
class IntroFlow final : public QObject {
    Q_OBJECT
public:
    using Task = Tasks::Task;
    using IntroStep = ModelRecords::IntroStep;
    using IntroDrive = ModelRecords::IntroDrive;
    using IntroLastPage = ModelRecords::IntroLastPage;
    // What of the intro changed.
    enum class Part { step, morePage, computerPicked, pick, chosen, notificationsOK, offered };

    explicit IntroFlow(IntroServices& services);
    ~IntroFlow() override;
    IntroFlow(const IntroFlow&) = delete;
    IntroFlow& operator=(const IntroFlow&) = delete;

    // The step showing; none while the intro does not show.
    const std::optional<IntroStep>& intro() const { return step_; }
    // Shows the step (none: the intro goes), as the intro's own verbs do.
    void setIntro(std::optional<IntroStep> value);
    // Extra last pages of the intro, as start-up was given them.
    const std::vector<IntroLastPage>& introLastPages() const { return lastPages_; }
    void setIntroLastPages(std::vector<IntroLastPage> pages) { lastPages_ = std::move(pages); }
    int64_t introMorePage() const { return morePage_; }
    void setIntroMorePage(int64_t value);
    bool introComputerPicked() const { return computerPicked_; }
    void setIntroComputerPicked(bool value);
    const std::optional<QString>& introPick() const { return pick_; }
    void setIntroPick(std::optional<QString> value);
    const std::optional<QString>& introChosen() const { return chosen_; }
    const std::optional<bool>& notificationsOK() const { return notificationsOK_; }

    void startIntro(bool force);
    void introNext();
    void introBack();
    void allowNotifications();
    // The volumes the intro offers, read off this thread; only the latest
    // read asked for lands. The drive page asks when it opens and whenever
    // the mounts or drives change. Coming to the drive page asks too, and its
    // first pick (the working drive, else the first drive) is made when a
    // read lands, unless the drive picked (meanwhile, or on an earlier visit
    // of the page) is still offered.
    Task readIntroDrives();
    // As last read; none before a read landed.
    const std::optional<std::vector<IntroDrive>>& introOffered() const { return offered_; }
    void introUse(const IntroDrive& drive);
    void introNotNow();
    void introUseComputer();
    std::optional<DriveRecord> allSetDrive() const;
    void allSetChangeFolders();
    void introShowLastPage();
    void introNextPage();
    void introPreviousPage();
    void finishIntro();
    // A folder on this computer was taken up and its folder set-up opened: the intro ends there.
    void computerFolderTakenUp(const QString& id);
    // One was made but its set-up does not follow (it could not be taken up,
    // or its page was left meanwhile): the intro counts as done, and the page
    // showing stays.
    void computerFolderNotTakenUp();

signals:
    void changed(IntroFlow::Part part);

private:
    void onThread() const;
    // The intro counts as done (once only, with firstTime).
    void complete(bool firstTime);
    void setChosen(std::optional<QString> value);
    void setNotificationsOK(std::optional<bool> value);
    // The chosen drive was taken up: on to its folder set-up, else the all-set page.
    void tookUp();
    // The drive chosen with `use` is still what the intro waits for: its page
    // still shows (no step was shown since) and no other drive was chosen.
    bool awaited(int64_t use) const { return use == uses_; }
    void useWorking(const DriveRecord& known, int64_t use);

    IntroServices& services_;
    std::optional<IntroStep> step_;
    std::vector<IntroLastPage> lastPages_;
    int64_t morePage_ = 0;
    bool computerPicked_ = false;
    std::optional<QString> pick_;
    std::optional<QString> chosen_;
    std::optional<bool> notificationsOK_;
    std::optional<std::vector<IntroDrive>> offered_;
    int64_t drivesRead_ = 0;
    int64_t uses_ = 0;  // counts drives chosen and steps left: a take-up lands only while it is the latest
    int64_t takingUp_ = -1;  // the use whose drive is being taken up (or its layout read)
    bool pickDue_ = false;  // the drive page's first pick waits for the volumes read
};
