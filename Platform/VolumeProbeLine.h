#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// The lines the program and the media reader say about a volume's identity:
// the reader probes the superblock of a block device with libblkid (a parser
// of the card's own bytes, so it runs in the helper, never in the program)
// and answers with what the file system says of itself.
namespace VolumeProbeLine {

// The media reader's ready line.
QByteArray readyLine();
// How long one probe may take; a superblock is a few reads.
inline constexpr double kTimeLimitSeconds = 10;

// {"volume":"/dev/sdb1"}
QByteArray requestLine(const QString& device);
std::optional<QString> parseRequest(const QByteArray& line);

struct Answer {
    bool opened = false;  // false: the device could not be opened (no right to read it, gone)
    QString uuid;         // each empty when the file system does not say it
    QString label;
    QString type;
    bool operator==(const Answer&) const = default;
};
// {"volume":{"opened":true,"uuid":"…","label":"…","type":"…"}}
QByteArray answerLine(const Answer& answer);
// Nothing when the line is not such an answer, or a field is longer than any
// file system writes it or holds characters none of them uses (control
// characters; a UUID of other than letters, digits and dashes; a type of other
// than lower-case letters, digits and underscores).
std::optional<Answer> parseAnswer(const QByteArray& line);

// The rules every source of a volume's identity is held to, the reader's
// answer, udev's links and blkid's cache alike: a label without control or
// format characters (a damaged or hostile superblock may hold them), and
// whether a UUID is no longer than any file system's and only letters,
// digits and dashes.
QString cleanLabel(const QString& label);
bool isUuid(const QString& uuid);

}  // namespace VolumeProbeLine
