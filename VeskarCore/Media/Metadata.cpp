#include "VeskarCore/Media/Metadata.h"

#include "VeskarCore/Common/Text.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace Metadata {

namespace {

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

QString numeral(QStringView digit) {
    if (digit == u"2") return QStringLiteral("II");
    if (digit == u"3") return QStringLiteral("III");
    return QStringLiteral("IV");
}

std::optional<Date> localDateTime(int y, int mo, int d, int h, int mi, int s) {
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QDateTime local(date, time, QTimeZone::systemTimeZone());
    if (!local.isValid()) return std::nullopt;
    return Date::fromQDateTime(local);
}

}  // namespace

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
    if (upper.startsWith(QStringLiteral("DJI")) || (upper.startsWith(QStringLiteral("FC")) && Text::characterCount(name) < 8)) {
        return drone;
    }
    if (auto it = sonyCodes().constFind(upper); it != sonyCodes().constEnd()) return *it;

    if (name.startsWith(QStringLiteral("Canon EOS "))) {
        static const QRegularExpression mark(QStringLiteral("m([234])$"));
        if (const auto m = mark.match(name); m.hasMatch()) {
            return name.left(m.capturedStart()) + QStringLiteral(" Mark ") + numeral(m.capturedView(1));
        }
    }
    if (name.startsWith(QStringLiteral("NIKON "))) {
        QString rest = name.mid(6).remove(u' ');
        static const QRegularExpression generation(QStringLiteral("_([234])$"));
        if (const auto m = generation.match(rest); m.hasMatch()) {
            rest = rest.left(m.capturedStart()) + u' ' + numeral(m.capturedView(1));
        }
        return QStringLiteral("Nikon ") + rest;
    }
    if (upper.startsWith(QStringLiteral("DC-"))) {
        QString rest = name.mid(3);
        static const QRegularExpression generation(QStringLiteral("M([234])(X)?$"));
        if (const auto m = generation.match(rest); m.hasMatch()) {
            rest = rest.left(m.capturedStart()) + u' ' + numeral(m.capturedView(1)) + m.captured(2);
        }
        return QStringLiteral("Lumix ") + rest;
    }
    return name;
}

QString dayKey(Date date) { return dayKey(date, QTimeZone::systemTimeZone()); }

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
    if (m.capturedLength(8) == 0) {
        const int hours = m.capturedView(10).toInt(), minutes = m.capturedView(11).toInt();
        if (hours > 23 || minutes > 59) return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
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

std::optional<Date> parseExifDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return localDateTime(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt(),
                         m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
}

}  // namespace Metadata
