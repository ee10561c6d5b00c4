#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QString>
#include <QUuid>
#include <functional>

class QMenu;

namespace wendle {

class WendleModel;

// The choices for one shot's picture: from the board (the pick sheet), a new
// photo file, and, for a framed shot, its crop and its removal. The content
// of the "Change" button over a frame and of a frame's context menu.
namespace ShotImageMenu {

// Asks for a photo file with the message as the dialog's caption; empty: cancelled.
using AskForPhoto = std::function<QString(const QString& message)>;

QString chooseFromBoard();  // "Choose Image from the Board…"
QString uploadNew();        // "Upload a New Image…"
QString crop();             // "Crop Image…"
QString remove();           // "Remove Image"
QString askMessage();       // the file dialog's caption

void fill(QMenu& menu, WendleModel& model, const QUuid& board, const Shot& shot, double shape, AskForPhoto ask);
// Asks for a photo and makes it the shot's frame, with the starting crop.
void uploadShotImage(WendleModel& model, const QUuid& board, const QUuid& shot, double shape, const AskForPhoto& ask);

}  // namespace ShotImageMenu
}  // namespace wendle
