#pragma once
#include "VeskarModel/Backups/BackupPreview.h"

#include <QWidget>
#include <optional>

class AppModel;
class BrowsePick;
class KitButton;
class QTimer;

// The working drive page's back-up button: it names what a click backs up
// (the picked project or folder, or every project) and to which backup drive,
// and raises the back-up sheet for exactly that. While it shows, a second after
// its inputs settle, it has the shared preview work out the plan the sheet will
// show.
class BackUpButton : public QWidget {
    Q_OBJECT
public:
    // What the button shows, worked out from the model, the runner and the pick.
    struct Face {
        bool shown = false;
        QString label;
        bool enabled = false;
        QString folder;  // "" for the whole drive
        QString target;  // the backup drive's uuid
        std::optional<BackupPreview::Ask> preview;
        bool operator==(const Face&) const = default;
    };
    static Face face(AppModel& model, const QString& drive, const std::optional<QString>& picked);
    // Seconds the inputs must stay unchanged before the preview is asked for.
    static inline double warmUpSeconds = 1.0;

    BackUpButton(AppModel& model, const QString& drive, BrowsePick* pick, QWidget* parent = nullptr);
    KitButton* button() const { return button_; }
    const Face& shown() const { return face_; }
    // How many previews the button asked for.
    int previewsAsked() const { return previewsAsked_; }

private:
    void refresh();
    void warmUp();

    AppModel& model_;
    QString drive_;
    BrowsePick* pick_;
    KitButton* button_;
    QTimer* warm_;
    Face face_;
    bool applied_ = false;
    QString previewKey_;
    int previewsAsked_ = 0;
};
