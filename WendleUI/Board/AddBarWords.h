#pragma once
#include <QString>

// Every sentence of the add bar and the presets panel.
namespace wendle::AddBarWords {

// A tool's name by its tag ("note" … "board", "video", "line").
QString toolName(const QString& tag);
QString toolHelp();
QString lineHelp();
QString presets();
QString presetsHelp();
// "Trash", or "Trash (3)".
QString trash(long long n);
QString trashHelp();
QString chooseAVideo();

// The presets panel.
QString presetsLead();
QString alreadyOnBoard();
QString presetHelp();
QString oneOnABoard(const QString& title);

}  // namespace wendle::AddBarWords
