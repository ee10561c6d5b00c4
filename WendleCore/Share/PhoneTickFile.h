#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Share/ShootDay.h"

#include <QUuid>
#include <cstdint>
#include <map>

namespace wendle {

// What the store keeps of the crew phones' ticks between runs (phone-ticks.json):
// the ticks made here that the share service has not taken yet, by board and
// shot, and when each shot was last ticked here, so that after a restart an
// older tick from a phone still loses to a newer one made here.
struct PhoneTickFile {
    std::map<QUuid, std::map<QUuid, PhoneTick>> queued;  // board -> shot -> tick
    std::map<QUuid, std::int64_t> local;                 // shot -> milliseconds since 1970

    bool operator==(const PhoneTickFile&) const = default;
    JsonKit::Json toJson() const;
    // Strict: a tick or a time out of range fails.
    static PhoneTickFile fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
