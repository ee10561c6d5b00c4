#pragma once
#include "WendleMedia/LoopShared.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace wendle {

// The body of a player's decoding thread: opens the movie, fills the queue
// with pictures scaled to the size they are drawn at, loops at the end by
// seeking back to the start while the last pictures still show, answers seeks
// by decoding forward to the exact frame, and decodes sound only while it is
// wanted. `reading`, when given, is called once the header is read (with 0),
// then after each packet read (with how many so far). Ends when told to stop;
// never throws.
void runLoopDecoder(const QString& path, std::chrono::milliseconds openLimit, std::shared_ptr<LoopShared> shared,
                    std::function<void(long)> reading);

}  // namespace wendle
