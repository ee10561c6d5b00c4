#pragma once
#include "VeskarModel/StartUpRead.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The offload area at start-up, before its model is made: the drive scope
// chosen, the catalog opened (and migrated) and the model's first state read
// from it and from the mount table (StartUpRead), on a thread of their own
// while the GUI thread goes on turning its events. The model then starts with
// what was read: a catalog that could not be opened is told as ever, by the
// model as it starts. No window is open yet, so none shows blank while it
// waits.
namespace StartUpOffload {

// What the model is given (AppModel::Setup::readAhead). `beforeRead` runs on
// the reading thread first (tests hold the read open with it).
std::shared_ptr<StartUpRead> read(const std::optional<QString>& catalogPath,
                                  const std::function<void()>& beforeRead = {});

}  // namespace StartUpOffload
