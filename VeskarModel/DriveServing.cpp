#include "VeskarModel/AppModel.h"

// What a plugged-in drive's work reaches of the model (Drives/DriveServices.h):
// the model's pools, and what of a drive changed.

QThreadPool& AppModel::backgroundPool() { return background_; }

QThreadPool& AppModel::readPool() { return utility_; }

void AppModel::drivePartChanged(const QString& drive, DrivePart part) {
    if (DriveSession* session = findDriveSession(drive)) emit session->changed(part);
    switch (part) {
    case DrivePart::busy: return announce(Field::busy);
    case DrivePart::gettingToKnow: return announce(Field::gettingToKnow);
    case DrivePart::fingerprinting: return announce(Field::fingerprinting);
    case DrivePart::settling: return announce(Field::settlingBackups);
    }
}
