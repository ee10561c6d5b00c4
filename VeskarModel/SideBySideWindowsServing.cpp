#include "VeskarModel/AppModel.h"

#include <utility>

// What the folder question and the windows side by side reach of the model
// (SideBySideWindowsHost) are members it has for the rest; a card's session
// and the sort come to them here.

SideBySideWindows& AppModel::sideBySide() {
    onModelThread();
    return sideBySide_;
}

void AppModel::askFolder(const FolderQuestion& asked, const FolderTemplate& layout) {
    sideBySide_.askFolder(asked, layout);
}

void AppModel::withLayout(const QString& drive, const std::optional<QString>& card,
                          std::function<void(const FolderTemplate&)> then) {
    sideBySide_.withLayout(drive, card, std::move(then));
}

void AppModel::openSideBySide(const OpenBoth::Plan& plan, const QString& screen) {
    sideBySide_.openSideBySide(plan, screen);
}

void AppModel::planSideBySide(std::function<OpenBoth::Plan()> plan, const QString& screen) {
    sideBySide_.planSideBySide(std::move(plan), screen);
}
