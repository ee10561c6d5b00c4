#pragma once
#include "VeskarModel/AppModel.h"
#include "VeskarUI/ShootSheets/NewShootDraft.h"

#include <QWidget>
#include <optional>

class ClientField;
class FolderTree;
class KitButton;
class LinkButton;
class ProjectField;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QStackedLayout;
class QTimer;
class QVBoxLayout;
class Spinner;

// The new-project form of a card: client, project name, date, several days,
// the camera folders and a preview of the folders that would be made. It plans
// while the user types (off the GUI thread, the latest inputs winning) and
// hands the plan it shows to the model to create, or, while the working drive
// is unplugged, keeps the request until it is plugged in.
class NewShootSheet : public QWidget {
    Q_OBJECT
public:
    // Where the sheet plans: against the drive, against the placeholder mount, or not at all.
    enum class Situation { live, offline, noDrive };
    struct Planned {
        NewShoot::Request request;
        NewShoot::Plan plan;
        struct Key {
            QString client, shootName;
            Date date;
            QStringList names;
            std::optional<QString> mount;
            bool offline = false;
            std::optional<QString> mediaDay;
            bool clientsLoaded = false;
            NewShoot::DateStyle style = NewShoot::DateStyle::ddmmyy;
            bool multiDay = false;
            // The drive's folder setup as the form shows it: one saved meanwhile plans again.
            std::optional<FolderTemplate> layout;
            bool operator==(const Key&) const = default;
        } key;
    };
    // How long a change waits before it plans again (the first plan does not wait).
    static inline int waitMs = 150;

    NewShootSheet(AppModel& model, const std::optional<QString>& card, const QString& client = {},
                  const QString& shootName = {}, const std::optional<CardMedia>& media = std::nullopt,
                  bool clientMenuOpen = false, bool multiDay = false, bool projectMenuOpen = false,
                  QWidget* parent = nullptr);

    const NewShootDraft& draft() const { return draft_; }
    Situation situation() const;
    // The plan shown now: none while the plan held was made for another mount.
    const Planned* shownPlan() const;
    // How many plans were asked of the model (a burst of typing asks once).
    int plansAsked() const { return plansAsked_; }
    bool loaded() const { return loaded_; }
    bool clientsLoaded() const { return allClients_.has_value(); }
    // The client folders the client field suggests from.
    std::vector<NewShoot::ClientEntry> clientsOffered() const { return allClients_.value_or(std::vector<NewShoot::ClientEntry>{}); }

    // The actions.
    void create();
    void keepForLater();
    void cancel();
    void addToSameDate();
    void pickProject(const NewShoot::ProjectEntry& project);
    void useCardDate();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Construction of the form's sections (NewShootForm.cpp).
    void buildHeader(QVBoxLayout* column);
    void buildNames(QVBoxLayout* column);
    void buildClock(QVBoxLayout* column);
    void buildFolders(QVBoxLayout* column);
    void buildTail(QVBoxLayout* column);
    // Redrawing from the state and the model (NewShootForm.cpp).
    void refresh();
    void refreshNames();
    void refreshClock();
    void refreshPreview();
    void refreshTakes();
    void refreshCameras();
    void refreshTail();
    // The tasks (NewShootTasks.cpp).
    void appear();
    void restoreWhenReady();
    void restoreAndDate();
    void askFacts();
    void factsLanded();
    void runTasks();
    void runClients();
    void runProjects();
    void runPlan();
    // Derived values, worked out on every redraw.
    std::optional<DriveRecord> target() const;
    std::optional<QString> mount() const;
    bool offline() const;
    NewShoot::DateStyle style() const;
    // The target's folder layout; none until the model's read of it landed.
    std::optional<FolderTemplate> knownLayout() const;
    FolderTemplate layout() const;
    // The camera names, the layout and the card's media have landed: the form can be worked out.
    bool factsReady() const;
    Planned::Key planKey() const;
    QString planMount() const;
    NewShoot::Request currentRequest() const;
    std::vector<NewShoot::PlanProblem> shownProblems() const;
    bool problemsBlock() const;
    // Offline, the request may be kept for the drive: its names were checked as they are now.
    bool keepable() const;
    int year() const;
    QString clientHint() const;
    void changed();

    AppModel& model_;
    std::optional<QString> card_;
    NewShootDraft draft_;
    std::optional<CardMedia> initialMedia_;
    bool loaded_ = false;
    bool mediaReady_ = false, restored_ = false;
    // The card's media could not be read: nothing can be made from it.
    bool mediaUnread_ = false;
    bool factsAsked_ = false;
    // The user picked a date: the card's day, landing later, does not replace it.
    bool dateChosen_ = false;
    // A project asked of the model is being made.
    bool creating_ = false;
    std::optional<QString> factsFor_;
    bool clientMenuOpen_ = false;
    bool projectMenuOpen_ = false;
    std::optional<std::vector<NewShoot::ClientEntry>> allClients_;
    std::optional<Planned> planned_;
    std::vector<NewShoot::ProjectEntry> projects_;
    QHash<QString, QString> overrides_;

    // The keys the tasks last ran for and their generations: an older result is dropped.
    // Both lists are read by the drive's folder setup: one saved meanwhile reads them again.
    std::optional<std::tuple<std::optional<QString>, bool, std::optional<FolderTemplate>>> clientsKey_;
    std::optional<std::tuple<QString, std::optional<QString>, QDate, std::optional<FolderTemplate>>> projectsKey_;
    std::optional<Planned::Key> planKey_;
    int64_t clientsRun_ = 0, projectsRun_ = 0, planRun_ = 0;
    int plansAsked_ = 0;
    QTimer* projectsWait_;
    QTimer* planWait_;

    // The form.
    QLabel* headerLine_ = nullptr;
    QWidget* clientColumn_ = nullptr;
    QLabel* clientHeading_ = nullptr;
    ClientField* clientField_ = nullptr;
    ProjectField* projectField_ = nullptr;
    QLabel* topFolderLine_ = nullptr;
    QFrame* dateRing_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    QLabel* dateNote_ = nullptr;
    QCheckBox* multiDayBox_ = nullptr;
    QLabel* multiDayNote_ = nullptr;
    QWidget* clockRow_ = nullptr;
    QLabel* clockText_ = nullptr;
    LinkButton* useCardDate_ = nullptr;
    QStackedLayout* previewStack_ = nullptr;
    QLabel* previewMessage_ = nullptr;
    FolderTree* tree_ = nullptr;
    Spinner* spinner_ = nullptr;
    QLabel* previewNote_ = nullptr;
    QLabel* takesNote_ = nullptr;
    QWidget* cameras_ = nullptr;
    QVBoxLayout* problems_ = nullptr;
    LinkButton* addInstead_ = nullptr;
    KitButton* cancelButton_ = nullptr;
    KitButton* createButton_ = nullptr;
    KitButton* keepButton_ = nullptr;
    QStringList problemsShown_;
    std::optional<CardMedia> camerasShownFor_;
    QStringList cameraNamesShown_;
};
