#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Drives/PlugInNotes.h"

#include <QtConcurrent>

// The one queue of setting writes off the GUI thread (settingWrites_, one
// thread): writes run in the order they were asked for, and reads put on the
// same queue see every write asked for before them.

AppModel::Task AppModel::writeSettingsLater(std::function<void(Catalog&)> write) {
    Catalog* catalog = catalog_.get();
    // A write that fails is logged once with its kind (one that tells the user
    // catches its own first); the kept choice stands for this run either way.
    const Task written = QtConcurrent::run(&settingWrites_, [catalog, write = std::move(write)] {
        try {
            write(*catalog);
        } catch (...) {
            ModelFailure::passedOver(QStringLiteral("writing a setting to the catalog"));
        }
    });
    jobs_.keep(written);
    return written;
}

QFuture<QString> AppModel::driveNotes() {
    onModelThread();
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&settingWrites_, [catalog] { return PlugInNotes::text(*catalog); });
}
