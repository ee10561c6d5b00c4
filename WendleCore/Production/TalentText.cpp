#include "WendleCore/Production/TalentText.h"

#include <QRegularExpression>
#include <QStringList>

namespace wendle::TalentText {

namespace {

const QString kSite = QStringLiteral("www.instagram.com");

bool isHandle(const QString& name) {
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9._]{1,30}$"));
    return shape.match(name).hasMatch();
}

// The first step of a link to one of the site's own pages (a post, a reel, a
// story, a search), which names no profile.
bool isSitePage(const QString& step) {
    static const QStringList pages{QStringLiteral("p"),       QStringLiteral("reel"),    QStringLiteral("reels"),
                                   QStringLiteral("tv"),      QStringLiteral("stories"), QStringLiteral("explore"),
                                   QStringLiteral("accounts")};
    return pages.contains(step, Qt::CaseInsensitive);
}

// A step after a profile's name that is one of the profile's own pages: its
// reels, the posts it is tagged in, and the like. Anything else after a first
// step is one of the site's pages ("/direct/inbox/", "/legal/privacy/").
bool isProfilePage(const QString& step) {
    static const QStringList pages{QStringLiteral("reels"),    QStringLiteral("tagged"),    QStringLiteral("saved"),
                                   QStringLiteral("guides"),   QStringLiteral("channel"),   QStringLiteral("feed"),
                                   QStringLiteral("followers"), QStringLiteral("following")};
    return pages.contains(step, Qt::CaseInsensitive);
}

// A size word, or several ("Shoe size", "Size UK"), then a number with a unit
// or fit letter of its own ("32in", "40R", "34B") or a pair of them ("30/32"),
// or a letter size; a letter size or a number alone, or a few of them ("S/M",
// "8-10", "34-26-36"); a waist and leg ("32W 34L"). A size word runs on into no
// letter ("Hats" and "Shoes" are things, not sizes), and a number runs on into
// no word ("UK 2nd unit" is no size).
bool isSize(const QString& part) {
    static const QString number = QStringLiteral("\\d+(?:[.,]\\d+)?");
    static const QString measure = number + QStringLiteral("(?:\\s*(?:in|cm|mm|\"|[a-h]{1,2}|r|l|s|w))?(?![a-z0-9])");
    static const QString letters = QStringLiteral("(?:xxs|xs|s|m|l|xl|xxl|xxxl)");
    static const QRegularExpression size(
        QStringLiteral("^(?:(?:(?:size|shoe|shoes|dress|suit|jacket|shirt|collar|waist|inseam|chest|hat|bust|hips?|neck|"
                       "sleeve|inside|leg|trousers|jeans|bra|cup|glove|ring|eu|uk|us)(?![a-z])\\s*:?\\s*)+"
                       "(?:%1(?:\\s*[/-]\\s*%1)?|%2\\b)"
                       "|%2(?:\\s*[/-]\\s*%2)?"
                       "|%3(?:\\s*[/-]\\s*%3){0,2}"
                       "|%3\\s*w\\s*%3\\s*l|w\\s*%3\\s*l\\s*%3)$")
            .arg(measure, letters, number),
        QRegularExpression::CaseInsensitiveOption);
    return size.match(part.trimmed()).hasMatch();
}

// One line of the detail without its size parts; nothing when every part of it was a size.
std::optional<QString> lineWithoutSizes(const QString& line) {
    QStringList kept;
    bool dropped = false;
    for (const QString& part : line.split(QStringLiteral("·"))) {
        if (isSize(part)) {
            dropped = true;
            continue;
        }
        kept.push_back(part.trimmed());
    }
    kept.removeAll(QString());
    if (kept.isEmpty() && dropped) return std::nullopt;
    return kept.join(QStringLiteral(" · "));
}

// The name without the "@" signs and blanks around it.
QString withoutAtSigns(const QString& name) {
    qsizetype start = 0, end = name.size();
    while (start < end && (name[start] == QLatin1Char('@') || name[start].isSpace())) ++start;
    while (end > start && (name[end - 1] == QLatin1Char('@') || name[end - 1].isSpace())) --end;
    return name.mid(start, end - start);
}

}  // namespace

std::optional<QString> handle(const QString& text) {
    const QString t = text.trimmed();
    // A bare handle, with or without its "@" ("studio_one", "@@studio").
    const QString name = withoutAtSigns(t);
    if (isHandle(name)) return QLatin1Char('@') + name;
    if (t.startsWith(QLatin1Char('@'))) return std::nullopt;
    QUrl url = QUrl::fromUserInput(t);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) return std::nullopt;
    const QString host = url.host().toLower();
    if (host != kSite && host != kSite.mid(4)) return std::nullopt;
    // The profile's name is the link's first step; what follows it is one of
    // the profile's own pages ("/ana.m/reels/", "/ana.m/tagged").
    const QStringList path = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.isEmpty() || isSitePage(path.front())) return std::nullopt;
    if (path.size() > 1 && !isProfilePage(path[1])) return std::nullopt;
    const QString profile = withoutAtSigns(path.front());
    if (!isHandle(profile)) return std::nullopt;
    return QLatin1Char('@') + profile;
}

std::optional<QUrl> profileUrl(const QString& text) {
    const std::optional<QString> found = handle(text);
    if (!found) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(kSite);
    url.setPath(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(found->mid(1))) + QLatin1Char('/'),
                QUrl::StrictMode);
    return url;
}

QString withoutSizes(const QString& detail) {
    // Line by line: a size on a line of its own is a part too.
    QStringList lines;
    for (const QString& line : detail.split(QLatin1Char('\n')))
        if (std::optional<QString> kept = lineWithoutSizes(line)) lines.push_back(*kept);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace wendle::TalentText
