#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Share/ShootDay.h"

#include <QUuid>
#include <cstdint>
#include <map>

namespace wendle {

// What the store keeps of the crew phones' ticks between runs (phone-ticks.json):
// the ticks made here that the share service has not taken yet, by board and
// shot, and when each shot of each board was last ticked here, so that after
// a restart an older tick from a phone still loses to a newer one made here.
// Shots are told apart by board too: a project that came back as a copy holds
// the ids of the shots of the project it was copied from.
struct PhoneTickFile {
    std::map<QUuid, std::map<QUuid, PhoneTick>> queued;    // board -> shot -> tick
    std::map<QUuid, std::map<QUuid, std::int64_t>> local;  // board -> shot -> milliseconds since 1970
    // A file written before the times were kept by board names no board for
    // them: they are read under the null id, for whichever board holds the shot.

    bool operator==(const PhoneTickFile&) const = default;
    JsonKit::Json toJson() const;
    // Strict: a tick or a time out of range fails.
    static PhoneTickFile fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
