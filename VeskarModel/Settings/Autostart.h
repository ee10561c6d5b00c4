#pragma once
#include <QString>

// Open at login, as the desktop's autostart entry: the file "veskar.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when that is not an absolute
// path), starting the program with "--login". The program's path goes into the
// Exec line quoted and escaped as desktop entries require, so no character of
// the path (spaces, quotes, "$", "%", a line break) can change what is started.
namespace Autostart {

QString folder();
QString filePath();

// The Exec value that starts `program` at login.
QString execValue(const QString& program);
// The whole entry for `program`.
QString entry(const QString& program);

// The entry is there, starts this program, and is neither hidden nor switched off.
bool isOn(const QString& program);
// Writes or removes the entry when that changes something; false when it could not.
bool set(bool on, const QString& program);

}  // namespace Autostart
