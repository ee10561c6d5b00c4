#pragma once

#include <QString>
#include <optional>

class QWidget;

// The one folder picker the model asks through its hooks: folders only, one at
// a time, starting in `start`, with the model's own button text and message
// above the list. It makes, renames and deletes nothing (the user's drives are
// only read here). Answers the chosen folder, or none when cancelled.
namespace FolderChooser {

std::optional<QString> choose(QWidget* parent, const QString& start, const QString& button, const QString& message);

}  // namespace FolderChooser
