#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The planning area's picker for the "Image" tool and "Add Image…": picture
// files only (the image types this program reads, by their MIME types),
// several at once, with the model's message as the title. Answers the chosen
// files, or none when cancelled.
namespace PhotoChooser {

// The MIME types offered, those the picture reader knows.
QStringList imageTypes();
QStringList choose(QWidget* parent, const QString& start, const QString& message);

}  // namespace PhotoChooser
