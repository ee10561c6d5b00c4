/*
 * Works out when and with which camera a card file was made by asking one source after another.
 * describe() carries a camera and a capture time, both empty at first, past the XML companion, the
 * card's catalogue, the file's own picture or movie facts, a .THM picture and the file name; a
 * later source fills only what is still empty. The raw camera name then goes through
 * friendlyName(), and a time still missing becomes the modification time. The picture and movie
 * readers call back into the date parsers here, so a change to an accepted form reaches them too.
 */
#include "VeskarCore/Media/Metadata.h"

#include "Common/Text.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Media/CardFiles.h"
#include "VeskarCore/Media/MediaRules.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace Metadata {

namespace {

// Keys must be upper case: friendlyName() looks up the upper-cased name.
const QHash<QString, QString>& sonyCodes() {
    static const QHash<QString, QString> table{
        {"ILME-FX6V", "FX6"},     {"ILME-FX6", "FX6"},      {"ILME-FX6T", "FX6"},   {"ILME-FX9", "FX9"},
        {"ILME-FX3", "FX3"},      {"ILME-FX3A", "FX3"},     {"ILME-FX30", "FX30"},  {"ILME-FX2", "FX2"},
        {"ILCE-7SM3", "A7S III"}, {"ILCE-7M4", "A7 IV"},    {"ILCE-7M3", "A7 III"}, {"ILCE-7RM5", "A7R V"},
        {"ILCE-7RM4", "A7R IV"},  {"ILCE-7CM2", "A7C II"},  {"ILCE-1", "A1"},       {"ILCE-1M2", "A1 II"},
        {"ILCE-9M3", "A9 III"},   {"ILCE-6700", "A6700"},   {"ZV-E1", "ZV-E1"},
    };
    return table;
}

// Anything but 2 or 3 comes out as IV, so callers pass only a digit matched by [234].
QString numeral(QStringView digit) {
    if (digit == u"2") return QStringLiteral("II");
    if (digit == u"3") return QStringLiteral("III");
    return QStringLiteral("IV");
}

// Reads clock digits without a zone in the system's zone. Fields no calendar or clock has, such as
// month 13 or 30 February, give nothing.
std::optional<Date> localDateTime(int y, int mo, int d, int h, int mi, int s) {
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime local(date, time, zone);
    if (local.isValid()) return Date::fromQDateTime(local);
    // A camera's clock does not follow summer time, so it writes hours the zone
    // skips: such a time is read with the offset in force before the skip (02:30
    // on the night clocks go from 02:00 to 03:00 is 03:30), as a clock would.
    const QDateTime asUtc(date, time, QTimeZone::utc());
    if (!asUtc.isValid()) return std::nullopt;
    // Offsets stay below 24 hours, so the digits taken as UTC and moved back a day fall before the
    // skip. With +01:00 in force there, 02:30 becomes 01:30 UTC, which the clock after the skip
    // shows as 03:30.
    const int before = zone.offsetFromUtc(asUtc.addSecs(-86400));
    return Date::fromQDateTime(asUtc.addSecs(-before));
}

}  // namespace

namespace {

constexpr int64_t kCompanionLimit = 8'388'608;

// The path without the extension of its last component.
QString pathStem(const QString& path) {
    const QString ext = MediaRules::pathExtension(path);
    return ext.isEmpty() ? path : path.left(path.size() - ext.size() - 1);
}

// A model wins outright. A make alone counts only for DJI, which friendlyName() turns into the
// drone name; any other leaves the camera open for later sources.
std::optional<QString> cameraOf(const std::optional<QString>& model, const std::optional<QString>& make) {
    if (model) return model;
    if (make && make->toUpper() == u"DJI") return QStringLiteral("DJI");
    return std::nullopt;
}

}  // namespace

// Nothing here catches WorkContext::Stopped, so a stop asked of the bound work while a picture or
// movie is read ends the call and reaches the caller.
Result describe(const QString& path, const QString& mountPoint, Date mtime, MediaKind kind,
                const QHash<QString, QString>& cardPaths, const QHash<QString, QString>& sonySystems) {
    std::optional<QString> camera;
    std::optional<Date> capture;
    const QString stem = pathStem(path);
    auto onCard = [&](const QString& relative) { return mountPoint + u'/' + relative; };

    // The XML companion Sony cameras write beside each clip.
    if (auto it = cardPaths.constFind((stem + QStringLiteral("M01.XML")).toLower()); it != cardPaths.constEnd()) {
        if (const auto bytes = CardFiles::readSmall(onCard(*it), kCompanionLimit)) {
            const QString text = CardFiles::text(*bytes);
            static const QRegularExpression model(QStringLiteral("<Device[^>]*modelName=\"([^\"]+)\""));
            static const QRegularExpression created(QStringLiteral("<CreationDate[^>]*value=\"([^\"]+)\""));
            if (const auto m = model.match(text); m.hasMatch()) camera = CardFiles::fact(m.captured(1));
            // A date that does not parse leaves capture empty, so the sources below still get
            // their turn.
            if (const auto m = created.match(text); m.hasMatch()) capture = parseInternetDate(m.captured(1));
        }
    }

    // The system a Sony card's catalogue names, for files under its root. Where
    // roots nest, the deepest one wins.
    if (!camera) {
        const QString lower = path.toLower();
        qsizetype longest = -1;
        for (auto it = sonySystems.constBegin(); it != sonySystems.constEnd(); ++it) {
            // The closing slash keeps a root from claiming a sibling whose name merely begins the
            // same way, as ROOT would ROOT2/clip. Comparing lengths makes the result independent
            // of the hash's order.
            const QString root = it.key().toLower() + u'/';
            if (lower.startsWith(root) && root.size() > longest) {
                longest = root.size();
                camera = it.value();
            }
        }
    }

    if (kind == MediaKind::photo) {
        if (const auto info = ReadOnlyFile::imageInfo(onCard(path))) {
            if (!capture) capture = info->dateOriginal;
            if (!camera) camera = cameraOf(info->model, info->make);
        }
    } else if (kind == MediaKind::video && (!camera || !capture)) {
        if (const auto info = ReadOnlyFile::videoInfo(onCard(path))) {
            if (!capture) capture = info->creationDate;
            if (!camera) camera = cameraOf(info->model, info->make);
        }
        if (!camera || !capture) {
            const auto thm = cardPaths.constFind((stem + QStringLiteral(".THM")).toLower());
            if (thm != cardPaths.constEnd()) {
                if (const auto info = ReadOnlyFile::imageInfo(onCard(*thm))) {
                    if (!camera) camera = info->model;
                    if (!capture) capture = info->dateOriginal;
                }
            }
        }
    }

    // DJI file names: the maker always, the time only from a dated upper-case name.
    const QString name = MediaRules::lastComponent(path);
    if (name.toUpper().startsWith(QStringLiteral("DJI_"))) {
        if (!camera) camera = QStringLiteral("DJI");
        // Digits may be followed by anything: DJI_20240501102030_0001.MP4 gives 10:20:30 on 1 May
        // 2024, while DJI_0001.MP4 has too few and keeps the time open.
        static const QRegularExpression dated(QStringLiteral("^DJI_(\\d{14})"));
        if (!capture) {
            if (const auto m = dated.match(name); m.hasMatch()) capture = parseDJIDigits(m.captured(1));
        }
    }

    return Result{capture.value_or(mtime), friendlyName(camera)};
}

// The firmware suffix has to go first, because the table needs the bare code and the generation
// patterns are tied to the end of the name: "ILCE-7M4 ver. 1.00" becomes "ILCE-7M4", then "A7 IV".
// A name no rule fits is returned with only its white space tidied.
QString friendlyName(const std::optional<QString>& raw) {
    if (!raw) return unknownCamera;
    QString name = Text::trimmed(*raw);
    if (name.isEmpty()) return unknownCamera;

    static const QRegularExpression version(QStringLiteral("\\s+ver\\.?\\s*[0-9.]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = version.match(name); m.hasMatch()) name = name.left(m.capturedStart());
    name = name.simplified();  // splits at every run of white space, line breaks included
    if (name.isEmpty()) return unknownCamera;

    const QString upper = name.toUpper();
    // The length bound keeps longer names that merely begin with FC out of the drone rule; FC3582
    // has six characters.
    if (upper.startsWith(QStringLiteral("DJI")) || (upper.startsWith(QStringLiteral("FC")) && Text::characterCount(name) < 8)) {
        return drone;
    }
    if (auto it = sonyCodes().constFind(upper); it != sonyCodes().constEnd()) return *it;

    if (name.startsWith(QStringLiteral("Canon EOS "))) {
        // "Canon EOS R6m2" becomes "Canon EOS R6 Mark II"; the m must be lower case.
        static const QRegularExpression mark(QStringLiteral("m([234])$"));
        if (const auto m = mark.match(name); m.hasMatch()) {
            return name.left(m.capturedStart()) + QStringLiteral(" Mark ") + numeral(m.capturedView(1));
        }
    }
    if (name.startsWith(QStringLiteral("NIKON "))) {
        // Spaces go before the numeral is split off, or the one put in front of it would be lost:
        // "Z 6_3" becomes "Z6_3", then "Z6 III".
        QString rest = name.mid(6).remove(u' ');
        static const QRegularExpression generation(QStringLiteral("_([234])$"));
        if (const auto m = generation.match(rest); m.hasMatch()) {
            rest = rest.left(m.capturedStart()) + u' ' + numeral(m.capturedView(1));
        }
        return QStringLiteral("Nikon ") + rest;
    }
    if (upper.startsWith(QStringLiteral("DC-"))) {
        QString rest = name.mid(3);
        // "S5M2X" becomes "S5 IIX": the X is caught separately and put back after the numeral.
        static const QRegularExpression generation(QStringLiteral("M([234])(X)?$"));
        if (const auto m = generation.match(rest); m.hasMatch()) {
            rest = rest.left(m.capturedStart()) + u' ' + numeral(m.capturedView(1)) + m.captured(2);
        }
        return QStringLiteral("Lumix ") + rest;
    }
    return name;
}

QString dayKey(Date date) { return dayKey(date, QTimeZone::systemTimeZone()); }

// The zone decides the day: 23:30 UTC on 1 May is already 2 May at +02:00.
QString dayKey(Date date, const QTimeZone& zone) {
    return date.toQDateTime().toTimeZone(zone).date().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<Date> parseInternetDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(\\.\\d+)?(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    const QTime time(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    int offset = 0;
    // Group 8 is the Z; when it is empty the sign, hours and minutes are there. "-05:30" gives
    // -19800.
    if (m.capturedLength(8) == 0) {
        const int hours = m.capturedView(10).toInt(), minutes = m.capturedView(11).toInt();
        if (hours > 23 || minutes > 59) return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    // The digits are first counted as if UTC, then the offset is taken off: 10:20:30+02:00 is
    // 08:20:30 UTC. The system's zone plays no part.
    const QDateTime utc(date, time, QTimeZone::utc());
    double seconds = static_cast<double>(utc.toSecsSinceEpoch() - offset);
    if (m.capturedLength(7) > 0) seconds += (QStringLiteral("0") + m.captured(7)).toDouble();
    return Date::fromUnix(seconds);
}

std::optional<Date> parseDJIDigits(const QString& digits) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})$"));
    const auto m = form.match(digits);
    if (!m.hasMatch()) return std::nullopt;
    return localDateTime(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt(),
                         m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
}

// Strict about the form: a fraction or a zone after the seconds gives nothing, and so does the
// all-zero date "0000:00:00 00:00:00", which fits the pattern but is no calendar day.
std::optional<Date> parseExifDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return localDateTime(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt(),
                         m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
}

}  // namespace Metadata
