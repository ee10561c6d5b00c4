#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/VolumeFacts.h"

#include <QObject>
#include <memory>

class DriveServices;

// Whether a plugged-in volume that was not judged when it was seen (a folder
// on this computer, a volume met again after its judgement went) looks like a
// card: its hardware, its top folders and its saved layout are read off the
// GUI thread after each refresh and kept in its session
// (DriveSession::looksLikeCardBecause), so the drive menus never look at a
// volume themselves. The model owns one (cardLooks()); it reaches the rest
// only through DriveServices and the volume facts it is handed.
class CardLooks final : public QObject {
    Q_OBJECT

public:
    CardLooks(DriveServices& services, DriveSessions& sessions, std::shared_ptr<const VolumeFacts> facts,
              QObject* parent = nullptr);
    CardLooks(const CardLooks&) = delete;
    CardLooks& operator=(const CardLooks&) = delete;

    // Reads the plugged-in volumes without a classification, and not read at
    // the place they have now, off the GUI thread; the task ends once each
    // look is kept in its session.
    Tasks::Task read();

private:
    DriveServices& services_;
    DriveSessions& sessions_;
    std::shared_ptr<const VolumeFacts> facts_;
};
