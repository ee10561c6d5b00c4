#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Catalog;

// What the catalog and the card's copy target say about a card: the folders
// its suggested destinations still lack, whether the target needs a folder
// set-up first, the target's folder layout and how many of the card's files
// the catalog holds. Read off the GUI thread and kept in the card's session,
// so the views that redraw the card read the kept facts, never the catalog or
// the disk.
struct CardFacts {
    // What a read is made from, taken on the GUI thread.
    struct Inputs {
        QString card;
        std::optional<Check1Result> check;   // the card's finished check, if any
        std::optional<DriveRecord> working;  // its copy target, when plugged in
        QString workingMount;
        int setupYear = 0;  // the year a new project on the target is filed under
        std::vector<std::pair<QString, QString>> plugged;  // the plugged-in working drives: id, mount
    };
    // A suggested destination of the card's red groups with folders missing.
    struct Missing {
        QString suggest;
        AddToShoot::MissingFolders folders;
        bool operator==(const Missing&) const = default;
    };
    // The room on a plugged-in working drive, and its folder layout.
    struct Room {
        QString drive;
        QString mount;
        int64_t free = 0;  // 0 when unknown or mounted read-only: never room enough
        std::optional<FolderTemplate> layout;  // none when it was unreadable
        bool operator==(const Room&) const = default;
    };

    QString working;  // the copy target the facts were read for; empty: none was plugged in
    QString workingMount;
    std::vector<Missing> missing;
    bool needsSetup = false;
    QString layoutDrive;                   // the drive the check copies to, whose layout follows
    std::optional<FolderTemplate> layout;  // none when the check names no drive or it was unreadable
    std::optional<int64_t> catalogued;     // the card's files in the catalog; none when unreadable
    std::vector<Room> room;                // for each of Inputs::plugged
    bool operator==(const CardFacts&) const = default;

    // Reads the facts; runs on any thread. What the catalog cannot tell is
    // logged and left out.
    static CardFacts read(const Inputs& inputs, Catalog& catalog);
};
