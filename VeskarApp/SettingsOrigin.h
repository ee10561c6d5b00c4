#pragma once

#include <QString>

class QSettings;

// Where the program's own settings (window frames, the area shown) live:
// ~/.config/Veskar/Veskar.conf. Versions before named no organisation, and
// Qt kept their settings in ~/.config/Unknown Organization/Veskar.conf.
namespace SettingsOrigin {

// Names the organisation and the program, once, before any settings are read.
void nameTheProgram();
// The file the versions before wrote.
QString oldFile();
// Copies the old file's keys that `into` lacks, once: a key marks it done.
// The old file is left as it is.
void adoptOld(QSettings& into, const QString& oldFile);

}  // namespace SettingsOrigin
