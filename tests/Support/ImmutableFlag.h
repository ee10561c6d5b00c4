#pragma once
#include <QString>

// The immutable flag of a file or folder: while set, nobody may change it (no
// writing, nothing made in a folder), not even root.
namespace ImmutableFlag {

// Sets or clears it; false, with errno set, when the file system refused.
bool set(const QString& path, bool on);

}  // namespace ImmutableFlag
