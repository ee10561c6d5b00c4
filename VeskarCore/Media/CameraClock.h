#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "Common/Date.h"

#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

// Judges capture dates and names the first camera of a card whose clock looks wrong.
namespace CameraClock {

struct Wrong {
    QString camera;
    Date says;  // the date the camera's clock gave
    bool operator==(const Wrong&) const = default;
};

inline constexpr double aheadLimit = 86400;       // a day into the future
inline constexpr double oldLimit = 31536000;      // 365 days back
inline constexpr double newYearLimit = 2592000;   // 1 January more than 30 days back

// Whether a capture time cannot be right; `zone` decides which calendar day it falls on.
bool looksWrong(Date date, Date now, const QTimeZone& zone);
// The earliest file (ties by path) whose capture time looks wrong, or nothing.
std::optional<Wrong> wrong(const std::vector<Check1Result::File>& files, Date now, const QTimeZone& zone);

}  // namespace CameraClock
