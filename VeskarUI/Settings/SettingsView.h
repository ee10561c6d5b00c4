#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/GlobalKeys.h"
#include "VeskarUI/Settings/SettingsPage.h"

#include <optional>

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

class AppModel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The settings window's content: one page at a time (main, help and support,
// backups, or one drive's page) in a scroll area of grouped sections. Its own
// state is only the page, the two "Copied" flags and the removal question.
// It follows the model: when what a page shows changes, the page is made again
// and the focus goes back to the control that had it. Tab reaches every row,
// Return or Space opens one, Escape and Ctrl+W close the window.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // Without it the view is 500 × 620; with it only the width is fixed.
        bool fullLength = false;
        // Runs `then` after `ms`; none: a single-shot timer of the view.
        std::function<void(int ms, std::function<void()> then)> after;
        // The kernel's version for the drive notes; none: the running kernel's.
        std::function<QString()> kernel;
    };
    static constexpr int windowWidth = 500;
    static constexpr int windowHeight = 620;
    static constexpr int copiedMs = 2000;

    SettingsView(AppModel& model, SettingsPage page, Options options, QWidget* parent = nullptr);
    explicit SettingsView(AppModel& model, QWidget* parent = nullptr);

    const SettingsPage& page() const { return page_; }
    void setPage(const SettingsPage& page);
    // The page on screen: the main page stands in for a drive no longer catalogued.
    SettingsPage shownPage() const { return shown_; }
    bool copiedAddress() const { return copiedAddress_; }
    bool copiedNotes() const { return copiedNotes_; }
    // The removal question while it is open.
    QMessageBox* removeQuestion() const { return removeQuestion_; }
    // Looks at the model now rather than on the next turn of the event loop.
    void refreshNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followModel();
    void rebuild();
    void showMessage();
    QString pageKey();
    std::optional<DriveRecord> pageDrive() const;
    QString kernel() const;
    void after(int ms, std::function<void()> then);

    // Main page (SettingsMainPage.cpp).
    void buildMain(QVBoxLayout* page);
    QString mainKey();
    void addLoginWarning(QVBoxLayout* page);
    void addOptions(QVBoxLayout* page);
    void addNotCounted(QVBoxLayout* page);
    void addDrives(QVBoxLayout* page);
    void addShortcuts(QVBoxLayout* page);
    void addAbout(QVBoxLayout* page);
    bool loginWarningShows();
    GlobalKeys::Hold keyHold(GlobalKeys::Key key);
    // A drive's page (SettingsDrivePage.cpp).
    void buildDrive(const DriveRecord& drive, QVBoxLayout* page);
    QString driveKey(const DriveRecord& drive);
    QString driveDetail(const DriveRecord& drive);
    QWidget* roleRow(const DriveRecord& drive, QWidget* parent);
    void askRemove(const DriveRecord& drive);
    // Help and backups pages (SettingsHelpPage.cpp).
    void buildHelp(QVBoxLayout* page);
    void buildBackups(QVBoxLayout* page);
    void copied(bool& flag, QPushButton* button);

    AppModel& model_;
    Options options_;
    SettingsPage page_;
    SettingsPage shown_;
    bool copiedAddress_ = false;
    bool copiedNotes_ = false;
    QPointer<QMessageBox> removeQuestion_;
    QScrollArea* scroll_;
    QPointer<QWidget> content_;
    // The model's message heading the page, said again in place when it changes.
    QPointer<QLabel> message_;
    QString key_;
    bool pending_ = false;
};
