#pragma once
#include <QIODevice>
#include <QtGlobal>
#include <optional>

namespace wendle {

// What decoding a JPEG holds in memory besides the picture it gives, told by
// its markers alone. A JPEG that comes in one pass is decoded a band at a
// time. One whose picture comes in several scans (progressive, or its
// components scanned one after another) keeps every coefficient of the whole
// picture, two bytes each, for as long as it is decoded, whatever size it is
// read at: a few hundred bytes can ask for gigabytes that way.
namespace JpegDecodeCost {

// The bytes the decoder keeps for the JPEG on `device` (open for reading;
// only peeked at, so left where it was): 0 for one that decodes in one
// pass; none when its markers cannot be followed up to its first scan.
std::optional<qint64> bufferBytes(QIODevice* device);

// The blocks the decoder goes over for the JPEG on `device` (peeked at as
// above, the whole of it): every block of the picture once for each of its
// scans, for one in several scans, however small each scan is; 0 for one that
// decodes in one pass; none when its markers cannot be followed up to its
// first scan. Thousands of scans of a few bytes each can keep it busy for minutes.
std::optional<qint64> scanBlocks(QIODevice* device);

}  // namespace JpegDecodeCost
}  // namespace wendle
