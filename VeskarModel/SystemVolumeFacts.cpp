/*
 * Answers each volume question by a direct lookup, keeping no result between calls.
 */
#include "VeskarModel/SystemVolumeFacts.h"

ReadOnlyFile::VolumeInfo SystemVolumeFacts::volumeInfo(const QString& path) const {
    return ReadOnlyFile::volumeInfo(path);
}

VolumeHardware SystemVolumeFacts::hardware(const QString& mountPoint) const {
    return VolumeHardware::lookup(mountPoint);
}
