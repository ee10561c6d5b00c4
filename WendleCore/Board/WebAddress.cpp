#include "WendleCore/Board/WebAddress.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace wendle::WebAddress {

namespace {

bool hasSpaceInside(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The host in its own script, whatever Qt's list of scripts it shows as such.
QString unicodeHost(const QUrl& address) {
    const QString ascii = address.host(QUrl::EncodeUnicode);
    // An IPv6 address is a number, no name to decode (decoding gives nothing).
    if (ascii.contains(QLatin1Char(':'))) return ascii.toLower();
    return QUrl::fromAce(ascii.toLatin1(), QUrl::IgnoreIDNWhitelist).toLower();
}

// The scripts one label may mix and still read as one writing system:
// Japanese, Chinese and Korean, each with Latin beside it.
bool oneWritingSystem(const QString& label) {
    std::set<QChar::Script> scripts;
    for (const uint c : label.toUcs4()) {
        const QChar::Script script = QChar::script(char32_t(c));
        if (script != QChar::Script_Common && script != QChar::Script_Inherited) scripts.insert(script);
    }
    if (scripts.size() <= 1) return true;
    using S = std::set<QChar::Script>;
    static const std::array<S, 3> mixes{
        S{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana},
        S{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Bopomofo},
        S{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hangul}};
    return std::any_of(mixes.begin(), mixes.end(), [&](const S& mix) {
        return std::includes(mix.begin(), mix.end(), scripts.begin(), scripts.end());
    });
}

// The letters of a script that read as Latin ones in the faces hosts are
// shown in (lower case: hosts are compared so): none for a script without.
std::u32string_view latinLookAlikes(QChar::Script script) {
    switch (script) {
    // а с ԁ е һ і ј ӏ о р ԛ ѕ ԝ х у ү ь ҽ п г ѵ ѡ
    case QChar::Script_Cyrillic:
        return U"\u0430\u0441\u0501\u0435\u04bb\u0456\u0458\u04cf\u043e\u0440\u051b"
               U"\u0455\u051d\u0445\u0443\u04af\u044c\u04bd\u043f\u0433\u0475\u0461";
    // α ι κ ν ο ρ υ χ
    case QChar::Script_Greek: return U"\u03b1\u03b9\u03ba\u03bd\u03bf\u03c1\u03c5\u03c7";
    default: return {};
    }
}

// A label written wholly in one script other than Latin, each of its letters
// one that passes for a Latin letter ("аррӏе" in Cyrillic): one script, yet
// read as a Latin name.
bool latinLookAlike(const QString& label) {
    std::optional<QChar::Script> only;
    for (const uint c : label.toUcs4()) {
        const QChar::Script script = QChar::script(char32_t(c));
        if (script == QChar::Script_Common || script == QChar::Script_Inherited) continue;
        if (script == QChar::Script_Latin || (only && *only != script)) return false;
        if (latinLookAlikes(script).find(char32_t(c)) == std::u32string_view::npos) return false;
        only = script;
    }
    return only.has_value();
}

// A last label that reads as Latin: in Latin letters, as "com" is and "рф"
// is not, or in look-alikes of them (a Cyrillic "соm").
bool latinTopLevel(const QStringList& labels) {
    const auto last = std::find_if(labels.rbegin(), labels.rend(), [](const QString& l) { return !l.isEmpty(); });
    if (last == labels.rend()) return false;
    const QList<uint> points = last->toUcs4();
    return latinLookAlike(*last) || std::all_of(points.begin(), points.end(), [](uint c) {
               return QChar::isLetter(char32_t(c)) && QChar::script(char32_t(c)) == QChar::Script_Latin;
           });
}

// The host as a reader may trust it: in its own script when each label is
// written in one, else in its ASCII form, so that a Cyrillic "а" among Latin
// letters never passes for an "a". So too when, under a top-level name read as
// Latin, a label is all look-alikes of Latin letters: "аррӏе.com" never passes
// for the Latin name it imitates. A Cyrillic name with letters of its own
// ("пример.com"), or under a Cyrillic top-level name ("пример.рф"), stays.
QString shownHost(const QUrl& address) {
    const QString host = unicodeHost(address);
    const QStringList labels = host.split(QLatin1Char('.'));
    const bool mixed = !std::all_of(labels.begin(), labels.end(), oneWritingSystem);
    const bool posing = latinTopLevel(labels) && std::any_of(labels.begin(), labels.end(), latinLookAlike);
    if (!mixed && !posing) return host;
    return address.host(QUrl::EncodeUnicode).toLower();
}

// The last label of a host is at least two letters, in any script.
bool endsInWord(const QString& host) {
    if (!host.contains(QLatin1Char('.'))) return false;
    const QStringList labels = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.isEmpty()) return false;
    // Letters by code point, so a letter outside the basic plane counts too,
    // and counts once.
    const QList<uint> points = labels.back().toUcs4();
    if (points.size() < 2) return false;
    return std::all_of(points.begin(), points.end(), [](uint c) { return QChar::isLetter(char32_t(c)); });
}

// Text without whitespace read as an http or https address with a host.
// Characters not allowed as written in a path or query ("|", "{", "^") are
// taken encoded, as a browser sends them and as text typed without a scheme
// is read.
std::optional<QUrl> webLink(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) url = QUrl(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    if (url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

std::optional<QString> looksLikeWebLink(const QString& text) {
    if (text.isEmpty() || hasSpaceInside(text)) return std::nullopt;
    const std::optional<QUrl> url = webLink(text);
    if (!url) return std::nullopt;
    return displayHost(*url);
}

std::optional<QUrl> from(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || hasSpaceInside(text)) return std::nullopt;
    if (std::optional<QUrl> link = webLink(text)) return link;
    if (text.contains(QLatin1String("://"))) return std::nullopt;
    if (text.startsWith(QLatin1Char('@'))) return std::nullopt;
    const QUrl address(QStringLiteral("https://") + text);
    if (!address.isValid() || address.host().isEmpty()) return std::nullopt;
    if (!endsInWord(unicodeHost(address))) return std::nullopt;
    return address;
}

std::optional<QUrl> of(const FreeCard& card) {
    if (auto address = from(card.detail)) return address;
    return from(card.title);
}

QString displayHost(const QUrl& address) {
    QString host = shownHost(address);
    if (host.startsWith(QLatin1String("www."))) host = host.mid(4);
    return host;
}

QString absolute(const QUrl& address) { return address.toString(QUrl::FullyEncoded); }

}  // namespace wendle::WebAddress
