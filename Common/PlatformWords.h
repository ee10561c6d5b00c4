#pragma once
#include <QString>

// The names the user-facing sentences give this computer and what runs on it. A
// sentence that speaks of the computer, its file manager or its operating system
// takes the word from this table instead of spelling it out, so all of them follow
// one choice. Each word is written as it stands inside a sentence; the sentence
// brings its own article ("this", "your", "the").
namespace PlatformWords {

// The machine Veskar runs on: "on this computer", "Only on your computer".
inline const QString computer = QStringLiteral("computer");

// The program that shows folders and files: "Make it in your file manager first."
inline const QString fileManager = QStringLiteral("file manager");

// The operating system, where a sentence says what it does: "Linux gives this card
// no ID number".
inline const QString operatingSystem = QStringLiteral("Linux");

// Where Veskar's small status icon lives: "Safe to format in the system tray".
inline const QString systemTray = QStringLiteral("system tray");

// A drive that holds the backup of a whole computer, which Veskar never looks
// inside: "a system backup volume".
inline const QString systemBackup = QStringLiteral("system backup");

}  // namespace PlatformWords
