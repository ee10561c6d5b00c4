#include "WendleCore/Board/WebAddress.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <set>

namespace wendle::WebAddress {

namespace {

bool hasSpaceInside(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// The host in its own script, whatever Qt's list of scripts it shows as such.
QString unicodeHost(const QUrl& address) {
    const QString ascii = address.host(QUrl::EncodeUnicode);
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

// The host as a reader may trust it: in its own script when each label is
// written in one, else in its ASCII form, so that a Cyrillic "а" among Latin
// letters never passes for an "a".
QString shownHost(const QUrl& address) {
    const QString host = unicodeHost(address);
    const QStringList labels = host.split(QLatin1Char('.'));
    if (std::all_of(labels.begin(), labels.end(), oneWritingSystem)) return host;
    return address.host(QUrl::EncodeUnicode).toLower();
}

// The last label of a host is at least two letters, in any script.
bool endsInWord(const QString& host) {
    if (!host.contains(QLatin1Char('.'))) return false;
    const QStringList labels = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.isEmpty()) return false;
    const QString& last = labels.back();
    if (last.size() < 2) return false;
    // Letters by code point, so a letter outside the basic plane counts too.
    const QList<uint> points = last.toUcs4();
    return std::all_of(points.begin(), points.end(), [](uint c) { return QChar::isLetter(char32_t(c)); });
}

// Text without whitespace read as an http or https address with a host.
std::optional<QUrl> webLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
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
