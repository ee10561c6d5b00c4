#pragma once
#include <QString>
#include <optional>

// Keeps a test program off the desktop's own session bus, where the code under
// test would reach the user's real keyring (and a locked one would ask for its
// password and hold the test). The session bus must be absent, or a private one
// that dbus-run-session started beside the program (tests/CMakeLists.txt wraps
// the suite in one).
namespace PrivateBus {

// Why the session bus the program reaches is not a private one; none when it
// is, or when there is none.
std::optional<QString> whyNot();

}  // namespace PrivateBus
