#pragma once
#include <QByteArray>
#include <sys/resource.h>

// Defined where the program runs under AddressSanitizer, whichever compiler
// built it: GCC says so with __SANITIZE_ADDRESS__, Clang through __has_feature.
// The sanitizer reserves terabytes of address space, so a helper's limits
// differ there.
#if defined(__SANITIZE_ADDRESS__)
#define VESKAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESKAR_ADDRESS_SANITIZER 1
#endif
#endif

// What the helper programs (veskar-media-reader, veskar-picture-words) do
// alike on their side of the pipe.
namespace HelperSide {

// Sets the soft limit of `resource` to `value`, or to the hard limit when that is lower.
void limit(int resource, rlim_t value);
// Writes all the bytes to `out`; false when it closed or failed.
bool writeAll(int out, const QByteArray& bytes);
// Ends this helper, whatever it is doing, soon after the program that started
// it is gone (quit, crashed or killed). Its closed input alone would not end a
// helper busy in a library that never returns from a hostile file.
void endWithParent();

}  // namespace HelperSide
