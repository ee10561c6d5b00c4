#include "WendleCore/Writing/BriefParts.h"

#include "Common/Text.h"
#include "WendleCore/Writing/WritingChars.h"
#include "WendleCore/Writing/WritingRegex.h"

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
// (0 first, the line's end last), so cuts fall only between whole characters.
struct BriefLine {
    QString text;
    std::vector<qsizetype> edges;

    explicit BriefLine(QString line) : text(std::move(line)) {
        edges.push_back(0);
        if (text.isEmpty()) return;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        while (finder.toNextBoundary() != -1) edges.push_back(finder.position());
    }

    bool isEdge(qsizetype at) const { return std::binary_search(edges.begin(), edges.end(), at); }

    // Where a window of the line that starts at `from` and ends at `to` is cut:
    // just after its last ". ", else after its last blank, else at its end.
    qsizetype cutIn(qsizetype from, qsizetype to) const {
        for (qsizetype at = text.lastIndexOf(QLatin1String(". "), to - 2); at >= from && to - from >= 2;
             at = at > from ? text.lastIndexOf(QLatin1String(". "), at - 1) : -1) {
            if (isEdge(at + 2)) return at + 2;
        }
        for (qsizetype at = text.lastIndexOf(QLatin1Char(' '), to - 1); at >= from;
             at = at > from ? text.lastIndexOf(QLatin1Char(' '), at - 1) : -1) {
            if (isEdge(at + 1)) return at + 1;
        }
        return to;
    }
};

class PartCollector {
public:
    explicit PartCollector(qsizetype limit) : limit_(limit) {}

    void addLine(const QString& raw) {
        const BriefLine line(raw);
        std::size_t first = 0;  // index into line.edges of where the rest of the line starts
        const auto restLength = [&] { return static_cast<qsizetype>(line.edges.size() - 1 - first); };
        while (restLength() > limit_) {
            const qsizetype from = line.edges[first];
            const qsizetype to = line.edges[first + static_cast<std::size_t>(limit_)];
            const qsizetype cut = line.cutIn(from, to);
            flush();
            parts_.push_back(line.text.mid(from, cut - from));
            first = static_cast<std::size_t>(std::lower_bound(line.edges.begin(), line.edges.end(), cut) - line.edges.begin());
        }
        const qsizetype length = restLength();
        if (!current_.isEmpty() && currentLength_ + 1 + length > limit_) flush();
        if (!current_.isEmpty()) {
            current_ += QLatin1Char('\n');
            ++currentLength_;
        }
        current_ += QStringView(line.text).mid(line.edges[first]);
        currentLength_ += length;
    }

    QStringList finish(qsizetype maxParts) {
        if (!WritingChars::trimSpaceAndBreaks(current_).isEmpty()) parts_.push_back(current_);
        QStringList out;
        for (const QString& p : parts_) {
            if (static_cast<qsizetype>(out.size()) >= maxParts) break;
            QString t = WritingChars::trimSpaceAndBreaks(p);
            if (!t.isEmpty()) out.push_back(std::move(t));
        }
        return out;
    }

private:
    void flush() {
        if (current_.isEmpty()) return;
        parts_.push_back(current_);
        current_.clear();
        currentLength_ = 0;
    }

    qsizetype limit_;
    QStringList parts_;
    QString current_;
    qsizetype currentLength_ = 0;
};

}  // namespace

QStringList briefParts(const QString& brief, qsizetype limit, qsizetype maxParts) {
    const QString text = WritingChars::trimSpaceAndBreaks(brief);
    if (text.isEmpty()) return {};
    if (Text::characterCount(text) <= limit) return {text};
    PartCollector parts(std::max<qsizetype>(limit, 1));
    for (const QString& line : text.split(QLatin1Char('\n'))) parts.addLine(line);
    return parts.finish(maxParts);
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
        QStringList kept, seen;
        for (const QString& text : said) {
            for (const QString& raw : text.split(QLatin1Char('\n'))) {
                const QString line = WritingChars::trimSpace(raw);
                if (line.isEmpty() || (deliverables && !isMediaDeliverable(line))) continue;
                const QString lower = line.toLower();
                if (seen.contains(lower)) continue;
                seen.push_back(lower);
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
