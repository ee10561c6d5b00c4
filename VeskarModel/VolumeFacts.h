#pragma once
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/VolumeHardware.h"

#include <QString>

// What the model asks about a mounted volume: its volume facts (id, name,
// size, free space, …) and the hardware behind it. The model asks on any
// thread, so an answer reads nothing the model owns.
//
// SystemVolumeFacts answers from the computer itself; tests give the model a
// stand-in through AppModel::Setup.
class VolumeFacts {
public:
    virtual ~VolumeFacts() = default;

    // The facts of the volume whose top folder is `path`; throws as
    // ReadOnlyFile::volumeInfo does when they cannot be read.
    virtual ReadOnlyFile::VolumeInfo volumeInfo(const QString& path) const = 0;
    // The hardware behind the volume mounted there (the empty facts when none is known).
    virtual VolumeHardware hardware(const QString& mountPoint) const = 0;
};
