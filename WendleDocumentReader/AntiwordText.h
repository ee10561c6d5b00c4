#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The plain text of an old Word document (.doc), by the antiword program run
// from this helper: an argument vector (never a shell), the document's bytes
// as a file of memory named /proc/self/fd/3, its input closed, ended after
// kTimeLimitSeconds or with the helper, its output cut at kLongestOutput
// bytes. $VESKAR_ANTIWORD names another program (for tests).
namespace AntiwordText {

constexpr int kTimeLimitSeconds = 10;
constexpr qint64 kLongestOutput = 8LL * 1024 * 1024;

QString program();
// None when the program could not be run, failed, ran too long or said nothing.
std::optional<QString> read(const QByteArray& document);

}  // namespace AntiwordText
