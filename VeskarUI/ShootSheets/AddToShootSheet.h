#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>
#include <map>
#include <optional>

class FolderTree;
class KitButton;
class QComboBox;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// The form that files a card's media into a project already on the working
// drive: which project, where each camera's clips and the photos go, which
// day folder, the folders that will be made, the engine's problems, and Add.
// Both plans (without and with the user's choices) are made off the GUI
// thread, as they list the project's folders on the drive, from what the model
// read for the project, and made again only when one of their inputs changed;
// a plan asked for older inputs is dropped when it lands, and Add waits for the
// plan of the inputs shown.
class AddToShootSheet : public QWidget {
    Q_OBJECT
public:
    AddToShootSheet(AppModel& model, const QString& card, const std::optional<CardMedia>& media = std::nullopt,
                    QWidget* parent = nullptr);

    const std::optional<AddToShoot::Plan>& currentPlan() const { return current_; }
    const std::map<QString, QString>& choices() const { return choices_; }
    int shootIndex() const { return shootIndex_; }
    // How many times the plans were asked for.
    int plansMade() const { return plansMade_; }
    // The plans of the inputs shown are still being made.
    bool planning() const { return plannedFor_ != landedFor_; }

    void add();
    void cancel();
    void newProjectInstead();
    void choose(const QString& key, const QString& folder);
    void setShootIndex(int index);

private:
    struct Inputs {
        std::optional<QString> drive, mount;
        std::optional<AddToShoot::Shoot> shoot;
        std::optional<CardMedia> media;
        std::map<QString, QString> choices;
        int64_t notice = 0;
        std::optional<AddToFacts> facts;
        std::optional<QHash<QString, QString>> cameraNames;
        bool operator==(const Inputs&) const = default;
    };
    void plan();
    // The projects of the card's day on its working drive, as its session last found them.
    std::vector<AddToShoot::Shoot> sameDayShoots() const;
    // The projects offered: the preferred one first, then the rest of the card's day.
    std::vector<AddToShoot::Shoot> offered() const;
    void refresh();
    void refreshHeader(const std::vector<AddToShoot::Shoot>& shoots, const std::optional<AddToShoot::Shoot>& chosen);
    void refreshRows();
    void refreshFolders();

    AppModel& model_;
    QString card_;
    std::optional<CardMedia> media_;
    // The card's files could not be read: nothing can be added from it.
    bool mediaUnread_ = false;
    int shootIndex_ = 0;
    // The project the user picked: the index follows it when the day's list changes around it.
    std::optional<AddToShoot::Shoot> picked_;
    std::map<QString, QString> choices_;
    bool loaded_ = false;
    int64_t notice_ = 0;
    std::optional<Inputs> plannedFor_, landedFor_;
    int64_t planRun_ = 0;
    std::optional<std::tuple<QString, QString, int64_t>> factsAsked_;
    std::optional<AddToShoot::Plan> default_, current_;
    int plansMade_ = 0;

    QLabel* title_;
    QLabel* subtitle_;
    QWidget* pickerRow_;
    QComboBox* picker_;
    QVBoxLayout* rows_;
    QLabel* dayNote_;
    QStackedLayout* folderStack_;
    QLabel* folderMessage_;
    FolderTree* tree_;
    QVBoxLayout* problems_;
    KitButton* add_;
    std::optional<AddToShoot::Plan> rowsShownFor_;
    std::map<QString, QString> rowsChoices_;
    QStringList problemsShown_;
};
