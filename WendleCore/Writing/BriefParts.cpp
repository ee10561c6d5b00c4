#include "WendleCore/Writing/BriefParts.h"

#include "WendleCore/Writing/WritingChars.h"
#include "WendleCore/Writing/WritingRegex.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <set>

namespace wendle::HouseStyle {

namespace {

const std::set<QString>& mediaWords() {
    static const std::set<QString> words = [] {
        static const char* const table[] = {
            "video", "videos", "film", "films", "downs", "cuts", "cutdown", "cutdowns", "edit", "edits", "reel",
            "reels", "stills", "photo", "photos", "photograph", "photographs", "photography", "image", "images",
            "imagery", "picture", "pictures", "shot", "shots", "clip", "clips", "teaser", "teasers", "trailer",
            "trailers", "ad", "ads", "advert", "adverts", "advertisement", "advertisements", "commercial",
            "commercials", "tvc", "tvcs", "stories", "post", "posts", "carousel", "carousels", "gif", "gifs",
            "animation", "animations", "motion", "bts", "footage", "content", "social", "socials", "tiktok",
            "tiktoks", "instagram", "youtube", "portrait", "portraits", "headshot", "headshots", "lookbook", "banner",
            "banners", "poster", "posters", "billboard", "billboards", "thumbnail", "thumbnails", "sizzle", "montage",
            "documentary", "doco", "interview", "interviews", "testimonial", "testimonials", "vlog", "livestream",
            "broadcast", "version", "versions", "retouched", "selects", "frames", "vertical", "horizontal", "4k",
            "1080p"};
        std::set<QString> out;
        for (const char* w : table) out.insert(QString::fromUtf8(w));
        return out;
    }();
    return words;
}

bool isAlphanumeric(char32_t c) {
    const QChar::Category k = QChar::category(c);
    return (k >= QChar::Mark_NonSpacing && k <= QChar::Mark_Enclosing) || k == QChar::Number_DecimalDigit ||
           (k >= QChar::Letter_Uppercase && k <= QChar::Letter_Other);
}

// A line of the brief with the UTF-16 positions of its character boundaries
// (0 first, the line's end last once all are found), so cuts fall only
// between whole characters. Boundaries are found as far as they are needed:
// a long line is looked at only up to the last part kept.
struct BriefLine {
    QString text;
    std::vector<qsizetype> edges{0};
    QTextBoundaryFinder finder;
    bool allFound = false;

    explicit BriefLine(QString line) : text(std::move(line)), finder(QTextBoundaryFinder::Grapheme, text) {
        allFound = text.isEmpty();
    }

    // Whether the line has a boundary of index `i`, found now if not yet.
    bool reaches(std::size_t i) {
        while (edges.size() <= i && !allFound) {
            const qsizetype at = finder.toNextBoundary();
            if (at == -1) allFound = true;
            else edges.push_back(at);
        }
        return edges.size() > i;
    }

    bool isEdge(qsizetype at) const { return std::binary_search(edges.begin(), edges.end(), at); }

    // Where a window of the line that starts at `from` and ends at `to` is cut:
    // just after its last ". ", else after its last blank, else at its end.
    // Only the window is searched.
    qsizetype cutIn(qsizetype from, qsizetype to) const {
        const QStringView head = QStringView(text).mid(from, to - from);
        const QLatin1String stop(". ");
        for (qsizetype at = head.size() >= 2 ? head.lastIndexOf(stop, head.size() - 2) : -1; at >= 0;
             at = at > 0 ? head.lastIndexOf(stop, at - 1) : -1) {
            if (isEdge(from + at + 2)) return from + at + 2;
        }
        for (qsizetype at = head.lastIndexOf(QLatin1Char(' ')); at >= 0;
             at = at > 0 ? head.lastIndexOf(QLatin1Char(' '), at - 1) : -1) {
            if (isEdge(from + at + 1)) return from + at + 1;
        }
        return to;
    }
};

class PartCollector {
public:
    PartCollector(qsizetype limit, qsizetype maxParts) : limit_(limit), maxParts_(maxParts) {}

    // Every part kept is made: nothing that follows can be kept.
    bool full() const { return kept_ >= maxParts_; }

    void addLine(const QString& raw) {
        BriefLine line(raw);
        std::size_t first = 0;  // index into line.edges of where the rest of the line starts
        const std::size_t over = static_cast<std::size_t>(limit_) + 1;
        while (line.reaches(first + over)) {
            const qsizetype from = line.edges[first];
            const qsizetype to = line.edges[first + static_cast<std::size_t>(limit_)];
            const qsizetype cut = line.cutIn(from, to);
            flush();
            add(line.text.mid(from, cut - from));
            if (full()) return;
            first = static_cast<std::size_t>(std::lower_bound(line.edges.begin(), line.edges.end(), cut) - line.edges.begin());
        }
        const qsizetype length = static_cast<qsizetype>(line.edges.size() - 1 - first);
        if (!current_.isEmpty() && currentLength_ + 1 + length > limit_) flush();
        if (full()) return;
        if (!current_.isEmpty()) {
            current_ += QLatin1Char('\n');
            ++currentLength_;
        }
        current_ += QStringView(line.text).mid(line.edges[first]);
        currentLength_ += length;
    }

    QStringList finish() {
        if (!full()) add(current_);
        return parts_;
    }

private:
    // A part, trimmed, kept unless it is then empty.
    void add(const QString& part) {
        QString t = WritingChars::trimSpaceAndBreaks(part);
        if (t.isEmpty() || full()) return;
        parts_.push_back(std::move(t));
        ++kept_;
    }

    void flush() {
        if (current_.isEmpty()) return;
        add(current_);
        current_.clear();
        currentLength_ = 0;
    }

    qsizetype limit_;
    qsizetype maxParts_;
    QStringList parts_;
    qsizetype kept_ = 0;
    QString current_;
    qsizetype currentLength_ = 0;
};

// Whether the text has at most `limit` characters, counted no further than that.
bool fitsIn(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count > limit) return false;
    }
    return true;
}

}  // namespace

QStringList briefParts(const QString& brief, qsizetype limit, qsizetype maxParts) {
    const QString text = WritingChars::trimSpaceAndBreaks(brief);
    if (text.isEmpty()) return {};
    if (fitsIn(text, limit)) return {text};
    PartCollector parts(std::max<qsizetype>(limit, 1), maxParts);
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        if (parts.full()) break;
        parts.addLine(line.toString());
    }
    return parts.finish();
}

BoxAnswers merge(const std::vector<BoxAnswers>& answers, const std::vector<Field>& fields) {
    BoxAnswers out;
    for (const Field& field : fields) {
        QStringList said;
        for (const BoxAnswers& answer : answers) {
            const auto found = answer.find(field.key);
            if (found != answer.end() && !WritingChars::trimSpaceAndBreaks(found->second).isEmpty())
                said.push_back(found->second);
        }
        if (said.isEmpty()) continue;
        if (!field.isList) {
            out[field.key] = said.front();
            continue;
        }
        const bool deliverables = field.key == QLatin1String("deliverables");
        QStringList kept;
        QSet<QString> seen;
        for (const QString& text : said) {
            for (const QString& raw : text.split(QLatin1Char('\n'))) {
                const QString line = WritingChars::trimSpace(raw);
                if (line.isEmpty() || (deliverables && !isMediaDeliverable(line))) continue;
                const QString lower = line.toLower();
                if (seen.contains(lower)) continue;
                seen.insert(lower);
                kept.push_back(line);
            }
        }
        if (!kept.isEmpty()) out[field.key] = kept.join(QLatin1Char('\n'));
    }
    return out;
}

bool isMediaDeliverable(const QString& line) {
    // "\d+\s*(s|sec|...)\b" found anywhere, tried only where a run of digits
    // starts and never given back digits or blanks (neither can be part of
    // the unit): a run of digits is then read once, where the plain pattern
    // reads it again from every digit in it.
    static const WritingRegex duration(
        QStringLiteral(R"((?<!\d)\d++\s*+(s|sec|secs|second|seconds|min|mins|minute|minutes)\b)"));
    static const WritingRegex aspect(QStringLiteral("\\b\\d{1,2}\\s*[:x\u00D7]\\s*\\d{1,2}\\b"));
    const QString lower = line.toLower();
    const QList<uint> chars = lower.toUcs4();
    QString piece;
    for (qsizetype i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && isAlphanumeric(chars[i])) {
            piece.append(QChar::fromUcs4(chars[i]));
            continue;
        }
        if (!piece.isEmpty() && mediaWords().count(piece)) return true;
        piece.clear();
    }
    return duration.foundIn(lower) || aspect.foundIn(lower);
}

}  // namespace wendle::HouseStyle
