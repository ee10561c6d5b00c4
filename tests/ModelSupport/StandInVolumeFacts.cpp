/*
 * Each setter swaps in a shared pointer to the test's function, and each query copies that
 * pointer, asks the function, and falls back to SystemVolumeFacts when it returns nothing.
 */
#include "StandInVolumeFacts.h"

void StandInVolumeFacts::answerVolumes(VolumeAnswer answer) {
    // An empty function becomes a null pointer, since calling it in volumeInfo would throw
    // std::bad_function_call.
    auto given = answer ? std::make_shared<const VolumeAnswer>(std::move(answer)) : nullptr;
    const std::lock_guard guard(lock_);
    volumes_ = std::move(given);
}

void StandInVolumeFacts::answerHardware(HardwareAnswer answer) {
    auto given = answer ? std::make_shared<const HardwareAnswer>(std::move(answer)) : nullptr;
    const std::lock_guard guard(lock_);
    hardware_ = std::move(given);
}

ReadOnlyFile::VolumeInfo StandInVolumeFacts::volumeInfo(const QString& path) const {
    std::shared_ptr<const VolumeAnswer> answer;
    {
        const std::lock_guard guard(lock_);
        answer = volumes_;
    }
    if (answer) {
        if (std::optional<ReadOnlyFile::VolumeInfo> given = (*answer)(path)) return *given;
    }
    return SystemVolumeFacts::volumeInfo(path);
}

VolumeHardware StandInVolumeFacts::hardware(const QString& mountPoint) const {
    std::shared_ptr<const HardwareAnswer> answer;
    {
        // Held only for the pointer copy: an answer that itself sets a new one would otherwise
        // deadlock on this non-recursive mutex.
        const std::lock_guard guard(lock_);
        answer = hardware_;
    }
    if (answer) {
        if (std::optional<VolumeHardware> given = (*answer)(mountPoint)) return *given;
    }
    return SystemVolumeFacts::hardware(mountPoint);
}
