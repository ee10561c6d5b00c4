#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Status/ReleaseNotes.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/ModelParts.h"
#include "VeskarModel/Drives/VolumeEvents.h"
#include "VeskarModel/VolumeFacts.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct StartUpRead;

// The texts of the alert shown when the catalog cannot be opened.
struct CatalogAlert {
    QString message;
    QString informative;
    QString quit;  // the first button, the default
    QString show;  // the second: reveals the application-support folder
};

// Shows the catalog alert and answers whether the second button was chosen.
// Empty: the texts go to the standard error and nothing is revealed. The
// program sets a critical message box.
using CatalogAlertShow = std::function<bool(const CatalogAlert&)>;

// What the app model's start-up may be given besides the catalog path
// (AppModel::Setup); tests give the rest. Every field is read once, as the
// model starts; the paces are functions the model asks each time.
struct ModelSetup {
    std::optional<QString> catalogPath;   // used whatever the scope
    // The scope, the catalog and the first state as read before the model was
    // made, off its thread (StartUpRead); none: read as the model starts, on
    // its thread, from catalogPath.
    std::shared_ptr<StartUpRead> readAhead;
    std::unique_ptr<ModelParts> parts;    // none: the default that does nothing
    std::unique_ptr<VolumeEvents> events; // none: SystemVolumeEvents (mount table, udisks2)
    std::function<Date()> clock;          // none: Date::now
    std::optional<QString> sortHome;      // the home whose Downloads the fake scope sorts and watches
    std::shared_ptr<const VolumeFacts> facts;  // none: SystemVolumeFacts (mount table, statvfs, sysfs)
    std::function<Date()> knowToday;           // the day getting to know counts back from; none: Date::now
    double ejectFollowUpSeconds = 10;          // how long the eject follow-up waits before it takes back a volume that stayed
    std::function<void()> ejectFollowedUp;     // told on the model's thread once an eject's follow-up has ended
    double letGoReadsWait = 3;                 // how long a let-go waits for the volume's open reads to end
    double watchMinInterval = 30;              // the least seconds between two reads of a watched drive
    CatalogAlertShow catalogAlert;             // none: the alert's texts go to the standard error
    double popUpGrace = 1.5;                   // seconds a new card's listing waits before the popover shows it
    // Seconds each copied file (a card's or a sort's) and each file a settle
    // reads waits, asked as each one starts; none: no wait. Tests slow the
    // work down to watch it. copyPace is asked on the copy's thread at each
    // report of file `file` (from 1), so a test may also hold a copy there.
    std::function<double(int file)> copyPace;
    std::function<double()> settlePace;
    // Told on the read's thread once a card's read has walked the card and
    // before it writes anything; what it throws ends the read. Tests hold a
    // card read there, or make it fail. None: nothing.
    std::function<void(const QString& card)> cardWalked;
    // Told off the GUI thread once a card's read has listed the card, before
    // it checks it. Tests hold a card read there. None: nothing.
    std::function<void(const QString& card)> cardListed;
    // Told on a card read's thread once its walk has read each folder of the
    // card ("" for its top), while the walk holds the card open. Tests hold a
    // card read there. None: nothing.
    std::function<void(const QString& card, const QString& folder)> cardFolderRead;
    // Told off the GUI thread as a card's quiet check starts, before it reads
    // the catalog; what it throws fails the check. Tests fail a quiet check
    // there. None: nothing.
    std::function<void(const QString& card)> quietCheckStarts;
    UpdateNotes::Table updateNotesExtra;        // extra release notes by version
    std::function<bool()> otherWorkRunning;     // whether the planning area is busy; none: never
    std::vector<ModelRecords::IntroLastPage> introLastPages;  // extra last pages of the intro
    // Whether checks can be switched off at all (ChecksOff): the program sets
    // it, as the planning area comes with it.
    bool canSleep = false;
    // The Downloads watch's second look at a file too young to offer.
    int downloadsRecheckMs = 700;
    // Seconds between two looks at the backup gate while a backup copy stands
    // still, and between two refreshes of the card-work flag.
    double backupGateSeconds = 0.5;
    // Seconds each progress report of a backup copy is held, asked on the
    // backup's thread as each one comes, with the file it is on (from 1; 0
    // before the first); none: no wait. Tests slow backups down with it, or
    // hold one at a file.
    std::function<double(int file)> backupPace;
    // Told on a backup's thread as its plan is begun; what it throws fails the
    // plan. None: nothing. Tests fail a plan there.
    std::function<void(const QString& backup)> backupPlanning;
    // Told on a backup's thread once its plan is made and before its folders
    // are made; none: nothing. Tests hold a backup there.
    std::function<void(const QString& backup)> backupPlanned;
    // Told on the planning thread once a card's copy has its plan (the one held
    // found to fit the drive still, or one made again) and before the copy is
    // accepted; none: nothing. Tests hold a copy there.
    std::function<void(const QString& card)> cardPlanned;
    // Told on the read's thread once a backup drive's read has walked the
    // drive and before it writes anything; what it throws ends the read.
    // Tests hold a backup read there. None: nothing.
    std::function<void(const QString& drive)> backupWalked;
    // Told on the read's thread once a working drive's read has walked the
    // drive and before it writes anything; what it throws ends the read.
    // Tests make a working drive's read fail there. None: nothing.
    std::function<void(const QString& drive)> workingWalked;
    // Told off the GUI thread once taking up a drive in a role (the answer to
    // the role question) has read the drive's record and before it writes it;
    // what it throws fails the read. Tests hold a take-up there, or make its
    // read fail. None: nothing.
    std::function<void(const QString& drive)> takeUpRead;
    // Told on the model's thread as it starts, once the drives and mounts
    // first read are published and before the volume notices are listened to;
    // none: nothing. Tests mount a volume there.
    std::function<void()> beforeListening;
    // Asked on the model's thread as each load of the sort window starts: the
    // load lists nothing until the task given has finished, and fails when it
    // failed; none: nothing. Tests count the loads there, and hold or fail one
    // without taking a pool thread.
    std::function<Tasks::Task()> sortLoading;
};
