#include "VeskarApp/StartUpOffload.h"

#include "VeskarApp/OffTheGuiThread.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QThread>
#include <exception>

namespace StartUpOffload {

std::shared_ptr<StartUpRead> read(const std::optional<QString>& catalogPath, const std::function<void()>& beforeRead) {
    auto read = std::make_shared<StartUpRead>();
    QThread* const modelThread = QThread::currentThread();
    // The mounts are read with this thread's settings (the volumes that count as unplugged).
    const WorkContext settings;
    // What else fails there is thrown again here, as it was when this thread read.
    std::exception_ptr failed;
    runOffTheGuiThread(QStringLiteral("catalog reader"), [&] {
        const WorkContext::Binding bound(settings);
        try {
            if (beforeRead) beforeRead();
            *read = StartUpRead::read(catalogPath, modelThread);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    if (failed) std::rethrow_exception(failed);
    return read;
}

}  // namespace StartUpOffload
