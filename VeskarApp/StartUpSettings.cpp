#include "VeskarApp/StartUpSettings.h"

#include "Common/ProgramSettings.h"
#include "VeskarApp/SettingsOrigin.h"

#include <QEventLoop>
#include <QSettings>
#include <QThread>
#include <memory>

namespace StartUpSettings {

void read(const std::function<void()>& beforeRead) {
    ProgramSettings::Copy copy;
    const std::unique_ptr<QThread> reader(QThread::create([&copy, &beforeRead] {
        if (beforeRead) beforeRead();
        {
            QSettings settings;
            SettingsOrigin::adoptOld(settings, SettingsOrigin::oldFile());
        }
        copy = ProgramSettings::readFile();
    }));
    reader->setObjectName(QStringLiteral("settings reader"));
    QEventLoop waiting;
    QObject::connect(reader.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    reader->start();
    waiting.exec();
    reader->wait();
    ProgramSettings::hold(std::move(copy));
}

}  // namespace StartUpSettings
