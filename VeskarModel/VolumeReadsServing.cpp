#include "VeskarModel/ModelCore.h"
#include "VeskarModel/ModelFailure.h"

#include <QFuture>
#include <QPromise>
#include <QtConcurrent>
#include <exception>
#include <memory>

// What reading a volume reaches of the model (Cards/VolumeReadsHost.h): the
// look at a volume with the drives read beside it, the drive's name and busy
// line, and the card read last. The reads themselves are Cards/VolumeReads'.

namespace {

// The volume id mounted there now; nothing when it cannot be read.
std::optional<QString> volumeIdThere(const VolumeFacts& facts, const QString& mountPoint) {
    try {
        return facts.volumeInfo(mountPoint).uuid;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the volume mounted at ") + mountPoint);
        return std::nullopt;
    }
}

}  // namespace

ModelCore::Task ModelCore::scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly) {
    onModelThread();
    return volumeReads_.scan(drive, mountPoint, role, quietly);
}

QString ModelCore::nameForMessages(const QString& id) const {
    for (const DriveRecord& d : driveList_.all()) {
        if (d.uuid == id) return DriveList::shownNameOpening(d);
    }
    return QStringLiteral("Drive");
}

void ModelCore::setBusy(const QString& drive, const std::optional<QString>& text) {
    if (text)
        driveSession(drive).showBusy(text);
    else if (DriveSession* session = findDriveSession(drive))
        session->showBusy(std::nullopt);
}

void ModelCore::setCountedBusy(const QString& drive, const QString& text, const ModelRecords::FileCount& count) {
    driveSession(drive).showBusy(text, count);
}

QFuture<VolumeLook> ModelCore::lookAtVolume(const QString& mountPoint, bool withDrives) {
    // Its drives count as a read of them, asked now: published, they stand
    // unless a read asked later has landed first.
    const int64_t asked = withDrives ? refresh_.ask() : 0;
    Catalog* catalog = catalog_.get();
    const VolumeFacts* facts = facts_.get();
    // The volumes that count as unplugged are this thread's.
    const WorkContext settings;
    const QFuture<VolumeLook> read =
        QtConcurrent::run(&userInitiated_, [catalog, facts, mountPoint, withDrives, settings] {
            const WorkContext::Binding bound(settings);
            VolumeLook look;
            look.there = volumeIdThere(*facts, mountPoint);
            if (!withDrives) return look;
            try {
                look.drives = DriveRefresh::read(catalog->drives());
            } catch (const std::exception&) {
                // The drives stay as last read; the next refresh reads them again.
                ModelFailure::passedOver(QStringLiteral("reading the drives"));
            }
            return look;
        });
    // Never answered once the model is gone: the future then ends cancelled.
    auto answer = std::make_shared<QPromise<VolumeLook>>();
    answer->start();
    Tasks::whenFinished<VolumeLook>(this, read, [asked, answer](const QFuture<VolumeLook>& f) {
        VolumeLook look = f.resultCount() > 0 ? f.result() : VolumeLook{};
        look.readAt = asked;
        answer->addResult(std::move(look));
        answer->finish();
    });
    return answer->future();
}

void ModelCore::setLastCard(const QString& card) { publish(lastCard_, std::optional(card), Field::lastCard); }
