#pragma once
#include <QByteArray>
#include <sys/resource.h>

// What the helper programs (veskar-media-reader, veskar-picture-words) do
// alike on their side of the pipe.
namespace HelperSide {

// Sets the soft limit of `resource` to `value`, or to the hard limit when that is lower.
void limit(int resource, rlim_t value);
// Writes all the bytes to `out`; false when it closed or failed.
bool writeAll(int out, const QByteArray& bytes);

}  // namespace HelperSide
