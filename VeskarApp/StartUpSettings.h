#pragma once
#include <functional>

// The program's settings at start-up, before any model is made: the file of
// the versions before adopted, then the settings read whole, both on a
// thread of their own while the GUI thread goes on turning its events; the
// copy is then held for the run (ProgramSettings). No window is open yet, so
// none shows blank while it waits.
namespace StartUpSettings {

// `beforeRead` runs on the reading thread first (tests hold the read open with it).
void read(const std::function<void()>& beforeRead = {});

}  // namespace StartUpSettings
