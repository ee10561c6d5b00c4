/*
 * Runs catalog work on a pool held to one thread, which is what keeps the jobs in order. A failed
 * write is logged and its task still ends normally, while a failure in driveNotes() travels in the
 * returned future.
 */
#include "VeskarModel/Settings/SettingWrites.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarModel/ModelFailure.h"

#include <QtConcurrent>
#include <utility>

SettingWrites::SettingWrites() { pool_.setMaxThreadCount(1); }

SettingWrites::~SettingWrites() { pool_.waitForDone(); }

Tasks::Task SettingWrites::write(std::function<void(Catalog&)> write) {
    // open() must have come before, as the pointer is copied when the job is queued.
    Q_ASSERT_X(catalog_, "SettingWrites", "a setting written before start-up opened the catalog");
    return QtConcurrent::run(&pool_, [catalog = catalog_, write = std::move(write)] {
        try {
            write(*catalog);
        } catch (...) {
            // The kept choice stands for this run either way.
            ModelFailure::passedOver(QStringLiteral("writing a setting to the catalog"));
        }
    });
}

QFuture<QString> SettingWrites::driveNotes() {
    return QtConcurrent::run(&pool_, [catalog = catalog_] { return PlugInNotes::text(*catalog); });
}
