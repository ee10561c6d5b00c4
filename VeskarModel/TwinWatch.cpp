/*
 * Each drive's twin key count is kept at construction and compared when asked.
 */
#include "VeskarModel/TwinWatch.h"

#include "VeskarModel/StopFlags.h"

TwinWatch::TwinWatch(const StopFlags& flags, const QStringList& drives) : flags_(&flags) {
    for (const QString& drive : drives) since_.emplace_back(drive, flags.stops(StopFlags::twinKey(drive)));
}

std::optional<QString> TwinWatch::met() const {
    for (const auto& [drive, before] : since_) {
        const QString key = StopFlags::twinKey(drive);
        // A key already in at construction may leave the count unchanged, so shouldStop is asked
        // too.
        if (flags_->shouldStop(key) || flags_->stops(key) != before) return drive;
    }
    return std::nullopt;
}
