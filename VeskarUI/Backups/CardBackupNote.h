#pragma once
#include "VeskarModel/Backups/BackupRunner.h"

#include <QWidget>
#include <optional>

class KitButton;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// How far a card's follow-on backup has got, in a small rounded panel: running
// (with its progress and pause or resume), its backup drive unplugged, folders
// the user must allow on the backup drive, or done.
class CardBackupNote : public QWidget {
    Q_OBJECT
public:
    CardBackupNote(BackupRunner& runner, QWidget* parent = nullptr);
    // Shows the state; `working` names where the card's files were copied to.
    void present(const BackupRunner::CardState& state, const QString& working);
    const std::optional<BackupRunner::CardState>& shown() const { return state_; }

    // The words of the panel, worked out from the state alone.
    static QString runningTitle(const BackupRunner::CardState& state);
    static QString unpluggedTitle(const BackupRunner::CardState& state);
    static QString foldersTitle(const BackupRunner::CardState& state);
    static QString makeTitle(const BackupRunner::CardState& state);
    static QString doneText(const BackupRunner::CardState& state, const QString& working);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void build(const BackupRunner::CardState& state, const QString& working);
    void follow(const BackupRunner::CardState& state);

    BackupRunner& runner_;
    QVBoxLayout* column_;
    std::optional<BackupRunner::CardState> state_;
    QString working_;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    QProgressBar* bar_ = nullptr;
    KitButton* button_ = nullptr;
};
