#pragma once
#include <QByteArray>

namespace wendle {

// The hidden names under which the store writes a file before it gets its
// real name: a dot, the real name, a dot, what the writer does ("saving" for
// the store's JSON files, "part" for new files) and a random tail of twelve
// lower-case hexadecimal digits.
namespace HiddenNames {

QByteArray make(const QByteArray& name, const char* what);
// Whether `name` is one of these (as a file left by a writer that ended could be).
bool isOurs(const QByteArray& name);

}  // namespace HiddenNames

}  // namespace wendle
