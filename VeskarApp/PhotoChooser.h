#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The planning area's picker for the "Image" tool and "Add Image…": picture
// files only (the kinds the photo intake takes in, never a drawing or a kind
// only an image-format package reads), several at once, with the model's
// message as the title. Answers the chosen files, or none when cancelled.
namespace PhotoChooser {

QStringList choose(QWidget* parent, const QString& start, const QString& message);

}  // namespace PhotoChooser
