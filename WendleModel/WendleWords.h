#pragma once
#include "WendleCore/Store/Storage.h"

#include <QString>
#include <exception>

namespace wendle {

// Every sentence the planning model shows the user.
namespace WendleWords {

// What the store's last board load has to report.
QString loadProblem(const Storage::LoadProblem& problem);
// The store's folder could not be made: the boards live in a temporary one.
QString folderNotMade();
// Not even a temporary folder could be made: the planning area stays empty.
QString noFolderAtAll();
// boards.json is there but could not be read.
QString boardsUnread();
// A save of boards.json failed for `reason`.
QString couldNotSave(const QString& reason);
// The reason a store operation failed, for the user.
QString reason(const std::exception& error);

// Taking files into a board.
QString documentNotKept();
QString photosUnreadable();
QString photoUnreadable();
QString webLinkDropped();
QString nothingToTake();

}  // namespace WendleWords
}  // namespace wendle
