#pragma once
#include <optional>

// The desktop's privacy settings as this test program's views read them. The
// settings library chooses its schema list and its store once in a process,
// at its first question; so before the first test the program gets a privacy
// schema of its own (the Bin kept by default) and a store in memory, and a
// test changes the stored answer through the same library, whatever ran before
// it in the process.
namespace DesktopPrivacy {

// Sets whether the desktop empties the Bin by itself, after how many days;
// nothing: it keeps what is in it.
void setBinEmptiesAfterDays(std::optional<int> days);

}  // namespace DesktopPrivacy
