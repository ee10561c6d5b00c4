#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class StopFlags;

// Whether another volume carried the id of one of a copy's drives at any
// moment since the copy began. The model puts a drive's twin key in while a
// clone of it is plugged in and takes it out once the clone went
// (StopFlags::twinKey); a clone plugged in and out again between two looks of
// the copy's still shows, as the key was put in since. Made on the model's
// thread as the copy begins, asked from any thread; the stop keys outlive it.
class TwinWatch {
public:
    TwinWatch(const StopFlags& flags, const QStringList& drives);

    // The first of the drives, in their order, that met a twin since; none while none did.
    std::optional<QString> met() const;

private:
    const StopFlags* flags_;
    std::vector<std::pair<QString, int64_t>> since_;  // each drive and the times its twin key was put in before
};
