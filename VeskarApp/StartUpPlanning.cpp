/*
 * Opens the planning store on a reader thread and returns the result, relying on
 * runOffTheGuiThread to come back only when the work has ended.
 */
#include "VeskarApp/StartUpPlanning.h"

#include "VeskarApp/OffTheGuiThread.h"

namespace StartUpPlanning {

wendle::WendleModel::OpenedStore open(const QString& folder, const std::function<void()>& beforeRead) {
    wendle::WendleModel::OpenedStore opened;
    runOffTheGuiThread(QStringLiteral("planning store reader"), [&opened, &folder, &beforeRead] {
        if (beforeRead) beforeRead();
        opened = wendle::WendleModel::openStore(folder);
    });
    return opened;
}

}  // namespace StartUpPlanning
