#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarModel/GlobalKeys.h"
#include "VeskarUI/Settings/SettingsPage.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

// The settings window's sentences and the vendor's addresses, in one place, and
// the pure functions that word a drive, the support e-mail and the opening page.
class SettingsTexts {
public:
    // The vendor's values, as the program was set up when it was installed
    // (the property list's VeskarSupportAddress and VeskarWebSite); each empty
    // where none was given, and then nothing shows it.
    struct Vendor {
        QString supportAddress;
        QString siteName;  // a host name
        QString webMailCompose;  // the web-mail service's compose address
    };
    static Vendor vendor();
    // "Privacy", "Terms", "Refunds" with their pages on the vendor's site, in
    // that order; none without a site.
    static std::vector<std::pair<QString, QUrl>> legalPages();
    // Help's line in place of the support address where none is set up.
    static inline const QString reportProblem = QStringLiteral(
        "This copy of Veskar has no support address. To report a problem, follow \"Reporting a problem\" in "
        "Veskar's README, and add the drive notes below.");

    // The switches of the Options section and the version section.
    static inline const QString xmlSwitch = QStringLiteral("Copy each clip's XML file with it");
    static inline const QString sortSwitch = QStringLiteral("Offer to sort new downloads into projects");
    static inline const QString backupSwitch = QStringLiteral("Show which projects aren't backed up");
    static inline const QString autoUpdateSwitch = QStringLiteral("Install updates automatically");
    static inline const QString xmlHelp = QStringLiteral(
        "Sony and other cameras save a small XML beside each clip, with its timecode, lens and look details. Some "
        "editing apps read them. Veskar copies them into the same folder as their clips. They never change whether a "
        "card is safe to format.");
    // Names Ctrl+Alt+B only while the program holds it.
    static QString sortHelp(bool held);
    static inline const QString backupHelp = QStringLiteral(
        "Your working drives show whether each project is on a backup drive, even with the backup unplugged. Backup "
        "drives are only ever read, unless you back up to one. The same switch is Backup checks, at the top of the "
        "window.");
    static inline const QString noUpdater = QStringLiteral("This build doesn't check for updates.");
    static QString versionHelp(bool updater);
    static QString autoUpdateHelp(bool updater);

    // The start-up warning, shown when the autostart entry is missing, hidden or switched off.
    static inline const QString loginWarningTitle = QStringLiteral("Veskar isn't opening at login");
    static inline const QString loginWarningNote = QStringLiteral(
        "Your desktop has it switched off, so Veskar won't be ready when a card goes in. Turn Veskar on in your "
        "desktop's Settings, under the programs that start when you log in.");

    // The shortcut rows: title, keys as the desktop writes them while the
    // program holds the key (else "Not set"), and help: what the key does, or
    // why it is not held and, where a binding would work, the command a user
    // binds in the desktop's keyboard settings.
    struct Shortcut {
        QString title;
        QString keys;
        QString help;
    };
    static Shortcut openBothShortcut(GlobalKeys::Hold hold);
    static Shortcut sortShortcut(GlobalKeys::Hold hold);
    static inline const QString keyNotHeld = QStringLiteral("Not set");

    // The page to open on: help when asked for, else the given page.
    static SettingsPage openingPage(bool showHelp, const SettingsPage& current);
    // "Veskar <version> · Linux <major>.<minor>[.<patch> when above 0]", from a
    // kernel version such as "6.1.0-18-amd64".
    static QString driveNotesHeader(const QString& version, const QString& kernel);
    // The kernel this process runs on.
    static QString runningKernel();
    // A new message to the support address in the web-mail service: view, fs,
    // to, su, body in that order; the body is three empty lines, an em dash and the header.
    static QUrl webMailLink(const QString& version, const QString& kernel);

    // A drive row's symbol and subtitle; a folder on this computer first, whatever its role.
    static QString driveSymbol(const DriveRecord& drive);
    static QString driveSubtitle(const DriveRecord& drive);
    // The drive line's value. `plugged`: mounted now, or among the other volumes;
    // `root`: the folder's root when the drive is a folder on this computer with one.
    static QString driveDetail(const DriveRecord& drive, bool plugged, bool mounted,
                               const std::optional<ComputerFolders::Root>& root);
    // The note under a drive's rows, or nothing.
    static std::optional<QString> driveNote(const DriveRecord& drive);
    // The removal: its button, question (naming the drive by `name`, its
    // shown name as the question quotes it), confirming button and message.
    static QString removeButton(const DriveRecord& drive);
    static QString removeTitle(const DriveRecord& drive, const QString& name);
    static QString removeConfirm(const DriveRecord& drive);
    static QString removeMessage(const DriveRecord& drive);
    static QString folderSetupHelp(const DriveRecord& drive);
    static QString knowWholeHelp(const DriveRecord& drive);
};
