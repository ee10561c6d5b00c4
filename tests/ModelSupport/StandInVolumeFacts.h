#pragma once
#include "VeskarModel/SystemVolumeFacts.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Volume facts a test gives the model: a mount the test answers for gets the
// test's facts, every other one (and every mount while no answer is set) the
// computer's own. The model asks on any thread and a test may change its
// answers meanwhile: a call under way finishes with the answer it began with.
class StandInVolumeFacts : public SystemVolumeFacts {
public:
    using VolumeAnswer = std::function<std::optional<ReadOnlyFile::VolumeInfo>(const QString& path)>;
    using HardwareAnswer = std::function<std::optional<VolumeHardware>(const QString& mountPoint)>;

    // Empty answers: the computer's own facts again.
    void answerVolumes(VolumeAnswer answer);
    void answerHardware(HardwareAnswer answer);

    ReadOnlyFile::VolumeInfo volumeInfo(const QString& path) const override;
    VolumeHardware hardware(const QString& mountPoint) const override;

private:
    mutable std::mutex lock_;
    std::shared_ptr<const VolumeAnswer> volumes_;
    std::shared_ptr<const HardwareAnswer> hardware_;
};
