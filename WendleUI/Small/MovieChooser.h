#pragma once
#include <QString>

class QWidget;

namespace wendle {

// The file chooser a hero video is picked with: the movies cameras and editors
// write, opened over the window. Empty when the user cancels.
namespace MovieChooser {

QString heroMessage();
// The chooser's one filter: each kind in small letters and in capitals, as
// cameras name their files (the desktop's chooser matches letter for letter).
QString filter();
QString ask(QWidget* parent, const QString& message);

}  // namespace MovieChooser
}  // namespace wendle
