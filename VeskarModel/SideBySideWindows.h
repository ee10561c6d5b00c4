#pragma once
#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/FolderQuestion.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CardSessions;
class DriveList;
class KnownDrives;
class SideBySideWindowsHost;

// Pointing a card's files at a folder of its working drive (the open panel),
// and the file-manager windows side by side: a project beside its backup
// copy, the nearest existing folder of a path, and the system-wide key that
// picks what to open (a card beside where its files go is the card's
// session's: CardSession::openBoth, which comes here to open the windows).
// The model owns one (AppModel::sideBySide()), made with the cards' sessions,
// the drive list and what is kept of each drive; it reaches the rest only
// through SideBySideWindowsHost. It keeps no state but the stop key of its
// arrangements: what it opens is told by the hooks, what went wrong by the
// model's message.
class SideBySideWindows final : public QObject {
    Q_OBJECT

public:
    SideBySideWindows(SideBySideWindowsHost& host, CardSessions& cards, const DriveList& drives,
                      const KnownDrives& known, QObject* parent = nullptr);
    ~SideBySideWindows() override;
    SideBySideWindows(const SideBySideWindows&) = delete;
    SideBySideWindows& operator=(const SideBySideWindows&) = delete;

    // Opens the panel where the drive's projects of that year are and judges
    // the answer off the GUI thread; a folder inside a project becomes the
    // groups' destination, else the message says why not.
    void askFolder(const FolderQuestion& asked, const FolderTemplate& layout);
    // The drive's folder layout as the model holds it: as last read or saved for
    // the drive, else as read with the card's facts; none before either landed.
    std::optional<FolderTemplate> heldLayout(const QString& drive, const std::optional<QString>& card) const;
    // Runs `then` with the drive's held layout: at once when it is held, else
    // once it was read off the GUI thread (a tracked job; never when it could not be read).
    void withLayout(const QString& drive, const std::optional<QString>& card,
                    std::function<void(const FolderTemplate&)> then);
    // Screens are names; empty: the screen of the program's window. The windows
    // are arranged off the GUI thread (a tracked job: the model's idle() waits
    // for it); what is said of the opening lands once they are in.
    void openSideBySide(const OpenBoth::Plan& plan, const QString& screen = {});
    // The drives a plan is made for, by id, each with its mount when the plan
    // was asked for (none: not plugged in).
    using DrivesInPlay = std::vector<std::pair<QString, std::optional<QString>>>;
    // The same with the plan made off the GUI thread (it looks at which
    // folders are there); opens once it lands (the model's idle() waits for it),
    // and only while each drive in play is still mounted where it was.
    void planSideBySide(std::function<OpenBoth::Plan()> plan, const QString& screen = {}, DrivesInPlay drives = {});
    // A project of a working drive (path relative to its root) beside its copy on a backup drive.
    void openBoth(const QString& projectPath, const QString& drive);
    void openBoth(const Check2Result::Project& project, const QString& drive);
    // The card the side-by-side key opens.
    std::optional<DriveRecord> shortcutCard() const;
    // The system-wide side-by-side key: the sort window's downloads beside
    // their project, else a card beside its destination, else the working
    // drive beside a card.
    void openBothShortcut();
    // The nearest existing folder of a path (relative to the drive's root) in the file manager.
    void openNearestFolder(const QString& path, const DriveRecord& drive);

private:
    void onThread() const;

    SideBySideWindowsHost& host_;
    CardSessions& cards_;
    const DriveList& drives_;
    const KnownDrives& known_;
    // The stop key of the arrangements under way: asked to stop when this goes.
    WorkContext arranging_;
};
