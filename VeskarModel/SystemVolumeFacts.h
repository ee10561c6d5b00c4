#pragma once
#include "VeskarModel/VolumeFacts.h"

// The computer's own volume facts: ReadOnlyFile::volumeInfo (the mount table
// and statvfs) and VolumeHardware::lookup (sysfs).
class SystemVolumeFacts : public VolumeFacts {
public:
    ReadOnlyFile::VolumeInfo volumeInfo(const QString& path) const override;
    VolumeHardware hardware(const QString& mountPoint) const override;
};
