#pragma once
#include "VeskarModel/AppModel.h"

#include <QMetaType>
#include <QString>
#include <optional>

// What a drive row shows, worked out from the model.
struct DriveRowFacts {
    enum class Indicator { none, busy, dot, backup };
    QString name;
    QString symbol;          // "laptopcomputer", "sdcard" or "externaldrive"
    bool dimmed = false;     // unplugged and not a card
    bool notReadYet = false; // a backup drive never read and not busy
    Indicator indicator = Indicator::none;
    Status status = Status::grey;
    bool eject = false;      // a plugged-in backup drive
    std::optional<double> backupDone;  // backup: the share of the running backup done; none before its total
};
Q_DECLARE_METATYPE(DriveRowFacts)

DriveRowFacts driveRowFacts(AppModel& model, const DriveRecord& drive);
