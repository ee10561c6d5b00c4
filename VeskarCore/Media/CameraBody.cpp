/*
 * Works out which physical camera made a file, using the file's name, an XML companion beside it
 * and, for photos, the image's own metadata. The companion is found through the folder's listing
 * and read whole, and regular expressions then pick single attributes out of its text. Whatever is
 * missing or unreadable gives nothing rather than an error. No companion is kept between calls, so
 * asking for a clip's serial, model and recording span reads it three times.
 */
#include "VeskarCore/Media/CameraBody.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Media/CardFiles.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int64_t kCompanionLimit = 1'048'576;

// The "M01.XML" companion beside a clip, as text; nothing when there is none or
// it cannot be read whole within the limit.
std::optional<QString> companion(const QString& name, const QString& folder, const FolderNames& names) {
    // For "C0001.MP4" this looks for "C0001M01.XML". The path is then built from the listing's own
    // spelling, which matters where the file system tells upper and lower case apart.
    const auto found = names.firstIgnoringCase(MediaRules::stemOfName(name) + QStringLiteral("M01.XML"));
    if (!found) return std::nullopt;
    const auto bytes = CardFiles::readSmall(folder + u'/' + *found, kCompanionLimit);
    if (!bytes) return std::nullopt;
    return CardFiles::text(*bytes);
}

// Nothing means no match at all; a group that matched no characters comes back as an empty string.
// serialOf() depends on that difference.
std::optional<QString> firstGroup(const QString& text, const QRegularExpression& re) {
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1);
}

}  // namespace

// Bodies of one model without a serial share a key: "FX3" for both, against "FX3|1234" when the
// serial is known.
QString CameraBody::key() const { return serial ? model + u'|' + *serial : model; }

QString CameraBody::label() const {
    if (!serial) return model;
    return model + QStringLiteral(" \u00B7 serial \u2026") + Text::lastCharacters(*serial, 4);
}

// Takes the last run of digits in the stem as the number and keeps the rest as the prefix:
// "A001_C012" gives "a001_c#" and 12. Clips compare as one series only when their prefixes are
// equal.
std::optional<CameraBody::ClipNumber> CameraBody::clipNumber(const QString& fileName) {
    const QString stem = MediaRules::stemOfName(fileName);
    if (stem.toUpper().startsWith(QStringLiteral("DJI_"))) {
        // Here the 14 digits of date and time change from clip to clip. Under the general rule
        // they would land in the prefix and no two clips would share a series;
        // "DJI_20240101120000_0042_D" gives "dji_" and 42 instead. A plain "DJI_0042" goes on to
        // the general rule and gets "dji_#".
        static const QRegularExpression dated(QStringLiteral("^DJI_\\d{14}_(\\d{3,5})"));
        if (const auto m = dated.match(stem); m.hasMatch()) {
            bool ok = false;
            const qlonglong n = m.capturedView(1).toLongLong(&ok);
            if (ok) return ClipNumber{QStringLiteral("dji_"), n};
        }
    }
    static const QRegularExpression general(QStringLiteral("^(.*?)(\\d+)([^\\d]*)$"));
    const auto m = general.match(stem);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    // A run of digits too long for 64 bits fails to convert, and the name then counts as having no
    // number.
    const qlonglong n = m.capturedView(2).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return ClipNumber{(m.captured(1) + u'#' + m.captured(3)).toLower(), n};
}

std::optional<QString> CameraBody::realSerial(const std::optional<QString>& serial) {
    if (!serial) return std::nullopt;
    const QString s = Text::trimmed(*serial);
    if (s.isEmpty() || s == u"4294967295") return std::nullopt;
    // "0000" is refused, while "0012" is kept with its leading zeros.
    if (std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0'; })) return std::nullopt;
    return s;
}

std::optional<QString> CameraBody::modelOf(const QString& name, const QString& folder, const FolderNames& names) {
    const auto text = companion(name, folder, names);
    if (!text) return std::nullopt;
    static const QRegularExpression re(QStringLiteral("<Device[^>]*modelName=\"([^\"]+)\""));
    const auto raw = firstGroup(*text, re);
    if (!raw) return std::nullopt;
    // An overlong value is dropped before it can become a camera name.
    const auto model = CardFiles::fact(*raw);
    if (!model) return std::nullopt;
    return Metadata::friendlyName(model);
}

std::optional<CameraBody::Span> CameraBody::recording(const QString& name, const QString& folder,
                                                      const FolderNames& names) {
    const auto text = companion(name, folder, names);
    if (!text) return std::nullopt;
    return recordingFromCompanion(*text);
}

// Only the creation date is required. A duration of 500 frames at a captureFps of "25p" gives a
// span of 20 seconds from that date; the pattern stops at the "p", so the rate converts as a plain
// number.
std::optional<CameraBody::Span> CameraBody::recordingFromCompanion(const QString& text) {
    static const QRegularExpression creation(QStringLiteral("<CreationDate[^>]*value=\"([^\"]+)\""));
    static const QRegularExpression duration(QStringLiteral("<Duration[^>]*value=\"(\\d+)\""));
    static const QRegularExpression fps(QStringLiteral("captureFps=\"([\\d.]+)"));
    const auto startText = firstGroup(text, creation);
    if (!startText) return std::nullopt;
    const auto start = Metadata::parseInternetDate(*startText);
    if (!start) return std::nullopt;
    bool ok = false;
    // A missing duration counts as 0 frames, which ends up as the half-second minimum below.
    double frames = 0;
    if (const auto d = firstGroup(text, duration)) {
        frames = d->toDouble(&ok);
        if (!ok) frames = 0;
    }
    double rate = 25;
    if (const auto r = firstGroup(text, fps)) {
        rate = r->toDouble(&ok);
        if (!ok) rate = 25;
    }
    // Dividing only by rates above 1 also rules out a division by zero; otherwise the frame count
    // itself is taken as seconds. The span is never shorter than half a second, so its end is
    // after its start.
    const double seconds = rate > 1 ? frames / rate : frames;
    return Span{*start, start->addingSeconds(std::max(0.5, seconds))};
}

// Whether there is a serial is hashed too, because equality tells a missing serial from an empty
// one.
size_t qHash(const CameraBody& b, size_t seed) {
    return qHashMulti(seed, b.model, b.serial.has_value(), b.serial.value_or(QString()));
}

size_t qHash(const CameraBody::ClipNumber& c, size_t seed) { return qHashMulti(seed, c.prefix, c.number); }

namespace {
using JsonRecord::field;

// One table serves both writing and reading, so the two directions use the same keys.
constexpr auto bodyFields = JsonRecord::fields(field("model", &CameraBody::model), field("serial", &CameraBody::serial));

constexpr auto clipFields = JsonRecord::fields(field("prefix", &CameraBody::ClipNumber::prefix),
                                               field("number", &CameraBody::ClipNumber::number));
}  // namespace

void to_json(Json& j, const CameraBody& b) { JsonRecord::write(j, b, bodyFields); }
void from_json(const Json& j, CameraBody& b) { b = JsonRecord::read<CameraBody>(j, bodyFields); }
void to_json(Json& j, const CameraBody::ClipNumber& c) { JsonRecord::write(j, c, clipFields); }
void from_json(const Json& j, CameraBody::ClipNumber& c) { c = JsonRecord::read<CameraBody::ClipNumber>(j, clipFields); }

// The companion comes first, and a serialNo attribute in it settles the matter: if its value is
// empty or all zeros the answer is nothing, and the photo's own metadata isn't consulted.
std::optional<QString> CameraBody::serialOf(const QString& name, const QString& folder, const FolderNames& names,
                                            MediaKind kind) {
    if (const auto text = companion(name, folder, names)) {
        static const QRegularExpression re(QStringLiteral("<Device[^>]*serialNo=\"([^\"]*)\""));
        if (const auto raw = firstGroup(*text, re)) return realSerial(CardFiles::fact(*raw));
    }
    if (kind != MediaKind::photo) return std::nullopt;
    // This reads the photo itself, a cost CardMedia::from() spares photos that continue a numbered
    // run.
    const auto info = ReadOnlyFile::imageInfo(folder + u'/' + name);
    return info ? realSerial(info->serial) : std::nullopt;
}
