#pragma once
#include <QString>
#include <optional>
#include <string>

// A text as GoogleTest compares and prints it, shared by the view tests (each
// kept its own copy once, which clashed when the files compile together).
inline std::string s(const QString& t) { return t.toStdString(); }
inline std::string s(const std::optional<QString>& t) { return t ? t->toStdString() : "<none>"; }
