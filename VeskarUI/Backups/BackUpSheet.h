#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarModel/Backups/BackupAsk.h"
#include "VeskarModel/Backups/BackupPreview.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

class AppModel;
class BackupFolderBrowser;
class KitButton;
class QCheckBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class RadioRow;
class SheetBox;
class Spinner;

// The back-up sheet: backs the projects of the working drive up to one backup
// drive. The where page asks once per backup drive where backups go on it (the
// working drive's own folders, or inside a folder already there) and shows the
// folders above the projects that the drive still lacks; the plan page lists
// the projects that are not on the drive yet, with a tick box each, shows what
// a backup of the ticked ones would copy, and queues it on the backup runner.
//
// The plan comes from the model's backup preview, worked out off the GUI
// thread. Each change of the sheet's choices, or of the drives' catalogues
// behind them, asks for a new one; a plan asked for before the latest change
// is dropped when it lands, while the computation itself runs on for whoever
// else asked for it. The sheet writes nothing but through the model.
class BackUpSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int whereWidth = 480;
    static constexpr int planWidth = 560;

    BackUpSheet(AppModel& model, const BackupAsk& ask, QWidget* parent = nullptr);

    // The sheet's own state.
    const BackupAsk& ask() const { return ask_; }
    bool askingWhere() const { return askingWhere_; }
    bool sameFolders() const { return sameFolders_; }
    const QString& browse() const { return browse_; }
    // The ticked projects among those listed: a ticked one that has left the
    // list (backed up meanwhile, or being checked again) is neither counted
    // nor queued, and is ticked again should it come back.
    QSet<QString> ticked() const;
    bool keepBoth() const { return keepBoth_; }
    const std::optional<BackupTo::Plan>& preview() const { return preview_; }
    const std::optional<BackupTo::Plan>& wherePreview() const { return wherePreview_; }
    bool previewAhead() const { return previewAhead_; }
    const std::optional<QString>& workingOut() const { return workingOut_; }
    bool aboveOK() const { return aboveOK_; }
    // How many plans the sheet asked the preview for.
    int plansAsked() const { return plansAsked_; }

    // The actions: the where page's main button, the plan page's, and Cancel.
    void useThis();
    void backUp();
    void cancel();

private:
    // Values worked out afresh (BackUpSheet.cpp).
    std::optional<DriveRecord> backupRecord() const;
    QString backupName() const;
    QString workingName() const;
    const Check2Result* check() const;
    std::vector<Check2Result::Project> offered() const;
    std::vector<Check2Result::Project> stillChecking() const;
    QStringList offeredPaths() const;
    QStringList tickedPaths() const;
    QStringList missing() const;
    BackupPreview::Ask previewAsk() const;
    QString identity() const;
    bool hardDrive() const;
    bool canBackUp() const;
    bool workedOutHere() const;
    bool whereTaken() const;

    // The preview task (BackUpSheet.cpp).
    void changed();
    void runPreview();
    // The run's plan could not be worked out: its failure shows instead.
    void previewFailed(const QFuture<BackupTo::Plan>& answer, bool onPlanPage);

    // The pages (BackUpSheetPages.cpp).
    QWidget* buildWhere();
    QWidget* buildPlan();
    // The plan page's question about files changed on the backup, and its status lines.
    QWidget* buildChangedBlock();
    QWidget* buildStatusLines();
    void refresh();
    void refreshWhere();
    void refreshPlan();
    void refreshRows();
    void refreshStatus();
    void showPage();

    AppModel& model_;
    BackupAsk ask_;
    bool askingWhere_;
    bool sameFolders_ = true;
    QString browse_;
    QSet<QString> ticked_;
    bool keepBoth_ = true;
    std::optional<BackupTo::Plan> preview_;
    std::optional<BackupTo::Plan> wherePreview_;
    bool previewAhead_ = false;
    std::optional<QString> workingOut_;
    std::optional<QString> failure_;  // why the latest plan could not be worked out, said in its place
    bool aboveOK_ = false;
    bool queued_ = false;  // the runner took this sheet's backup: it is not offered again

    std::optional<QString> runFor_;
    int64_t generation_ = 0;
    int plansAsked_ = 0;

    // The where page.
    QWidget* where_ = nullptr;
    QLabel* whereHeading_ = nullptr;
    RadioRow* sameRow_ = nullptr;
    QLabel* sameTitle_ = nullptr;
    QLabel* example_ = nullptr;
    QWidget* missingBox_ = nullptr;
    QLabel* missingHeadline_ = nullptr;
    QLabel* missingDetail_ = nullptr;
    RadioRow* insideRow_ = nullptr;
    QLabel* insideTitle_ = nullptr;
    QLabel* insideDetail_ = nullptr;
    BackupFolderBrowser* browser_ = nullptr;
    QLabel* newYear_ = nullptr;
    QLabel* whereProblem_ = nullptr;
    KitButton* whereButton_ = nullptr;
    // The plan page.
    QWidget* plan_ = nullptr;
    QLabel* planHeading_ = nullptr;
    QLabel* planNote_ = nullptr;
    SheetBox* projects_ = nullptr;
    QStringList rowsFor_;
    std::map<QString, QCheckBox*> ticks_;
    std::map<QString, QLabel*> figures_;
    std::map<QString, Spinner*> rowSpinners_;
    QLabel* checkingNote_ = nullptr;
    QWidget* changedBlock_ = nullptr;
    QLabel* changedHeading_ = nullptr;
    RadioRow* keepRow_ = nullptr;
    QLabel* keepLabel_ = nullptr;
    RadioRow* leaveRow_ = nullptr;
    QLabel* unsureNote_ = nullptr;
    QLabel* problem_ = nullptr;
    QWidget* working_ = nullptr;
    QLabel* workingLine_ = nullptr;
    QWidget* counting_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* countLine_ = nullptr;
    QLabel* amountLine_ = nullptr;
    QLabel* timeLine_ = nullptr;
    KitButton* backUpButton_ = nullptr;

};
