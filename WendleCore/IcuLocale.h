#pragma once
#include <QLocale>
#include <string>

namespace wendle {

// The ICU locale id of a QLocale ("de_DE", "en_US"); the C locale is ICU's
// POSIX English.
std::string icuLocaleName(const QLocale& locale);

}  // namespace wendle
