#pragma once
#include <QString>
#include <optional>

// The intro's sentences that depend on what the model holds.
namespace IntroTexts {

// The drive step's forward button for a drive: "Use " and its name, with
// every "&" doubled, so the name is not read as a keyboard mnemonic.
QString useDrive(const QString& name);
// The folder-on-this-computer option's second line, with the free space when known.
QString computerOptionDetail(const std::optional<int64_t>& freeBytes);
// The access page's privacy line: it changes once the planning area goes online.
QString lockLine(bool online);
// The access page's line under "Sort downloads": it names Ctrl+Alt+B only
// while the program holds that key.
QString sortExplanation(bool keyHeld);
// The access page's answer when no notification server answers on the desktop.
inline const QString noNotificationServer = QStringLiteral(
    "No notification service answers on this desktop, so Veskar can't post alerts. Its window and its system "
    "tray item still show how every card stands.");
// The all-set page's subtitle, with or without a working drive.
QString allSetSubtitle(const std::optional<QString>& driveName);
// The line under the folder name: where the folder will be made.
QString willBeMadeAt(const QString& pathWords);
// The space row of the folder page: "X free of Y".
QString freeOf(int64_t freeBytes, int64_t totalBytes);
// The space note, with the reserve the copies keep free.
QString spaceNote(int64_t reserveBytes);

}  // namespace IntroTexts
