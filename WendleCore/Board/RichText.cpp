/*
 * Turns board text between plain strings, styled paragraphs and JSON, and works out the markers
 * and shortcuts of typed list lines. fromPlain makes one paragraph per line and plain joins them
 * with line feeds again, so a string that goes through both comes back unchanged. List markers are
 * ordinary characters of the text, not paragraph properties. continuation and listMarker find them
 * through leading and numberLead, which split only the start of a line. For JSON, one field table
 * per type serves both writing and reading.
 */
#include "WendleCore/Board/RichText.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Numerals.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace wendle {

namespace {

bool richOn(const std::optional<bool>& flag) { return flag.value_or(false); }

// Whether `text` begins with `prefix`, character by character (canonically
// equivalent characters match; a space followed by a combining mark does not
// count as a space).
bool beginsWith(const QString& text, const QString& prefix) {
    // Counting in characters keeps marks attached: "-", a space and a combining accent are two
    // characters, the second of which is not a plain space, so "- " does not match.
    return Text::same(Text::firstCharacters(text, Text::characterCount(prefix)), prefix);
}

// The user-perceived characters at the start of a line, at least `count` of
// them when it has that many, split from no more of the line than that takes:
// a list marker sits at the start of a line, which may run for megabytes.
struct Leading {
    QStringList characters;
    bool whole = false;  // every character of the line
};

// The window is counted in UTF-16 units: at least 32, or four per wanted character, so a count of
// 3 or 8 starts at 32 and 16 starts at 64. It doubles until enough characters are complete.
Leading leading(const QString& line, qsizetype count) {
    for (qsizetype window = std::max<qsizetype>(32, 4 * count);; window *= 2) {
        // This exit ends the loop for any line, and may return fewer than `count` characters;
        // `whole` tells the caller that there are no more.
        if (window >= line.size()) return {Text::characters(line), true};
        // The line is longer than the window here, so the piece is not empty and there is a last
        // character to remove.
        QStringList characters = Text::characters(line.left(window));
        characters.removeLast();  // it may go on past the window (a letter and its marks)
        if (characters.size() >= count) return {std::move(characters), false};
    }
}

// The start of a line that decides its number marker: its run of numerals,
// the two characters after it and one more, when the line has them.
Leading numberLead(const QString& line, qsizetype& run) {
    // In a long line of ASCII letters and digits the first pass already gives 31 characters, which
    // settles a run of up to 28 numerals. Longer runs go round again with a doubled count.
    for (qsizetype count = 8;; count *= 2) {
        Leading lead = leading(line, count);
        // Each pass splits the line afresh, so the run is counted from the start again.
        run = 0;
        while (run < lead.characters.size() && isNumeric(lead.characters[run])) ++run;
        // The third character past the run is what lets continuation tell "3. eggs" from a bare
        // "3. ".
        if (lead.whole || run + 3 <= lead.characters.size()) return lead;
    }
}

// Each marker is a sign and a space, two characters; continuation relies on that length when it
// joins the first two characters of a line.
const QString kBullet = QStringLiteral("\u2022 ");
const QString kBox = QStringLiteral("\u2610 ");
const QString kChecked = QStringLiteral("\u2611 ");

}  // namespace

// ---- Run ----

RichText::Run::Run(QString text, std::optional<bool> b, std::optional<bool> i, std::optional<bool> u,
                   std::optional<bool> s, std::optional<QString> colour, std::optional<QString> mark)
    : text(std::move(text)), b(b), i(i), u(u), s(s), colour(std::move(colour)), mark(std::move(mark)) {}

// Colours are compared as stored, so a palette key and the hex it stands for are different looks.
bool RichText::Run::sameLook(const Run& o) const {
    return richOn(b) == richOn(o.b) && richOn(i) == richOn(o.i) && richOn(u) == richOn(o.u) && richOn(s) == richOn(o.s) &&
           colour == o.colour && mark == o.mark;
}

// toJson and fromJson both use this table, so a member added to Run must be added here too, and
// changing a quoted name changes the stored format.
constexpr auto runFields = JsonRecord::fields(
    JsonRecord::field("text", &RichText::Run::text),
    JsonRecord::field("b", &RichText::Run::b),
    JsonRecord::field("i", &RichText::Run::i),
    JsonRecord::field("u", &RichText::Run::u),
    JsonRecord::field("s", &RichText::Run::s),
    JsonRecord::field("colour", &RichText::Run::colour),
    JsonRecord::field("mark", &RichText::Run::mark));

JsonKit::Json RichText::Run::toJson() const {
    return JsonRecord::write(*this, runFields);
}

RichText::Run RichText::Run::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<RichText::Run>(j, runFields);
}

// ---- Para ----

QString RichText::Para::name(Size size) { return QString::fromLatin1(JsonKit::nameOf(sizeNames, size)); }

std::optional<RichText::Para::Size> RichText::Para::sizeFromName(const QString& name) {
    return JsonKit::fromName(sizeNames, name.toStdString());
}

RichText::Para::Para(std::optional<Size> size, std::optional<bool> centred, std::vector<Run> runs)
    : size(size), centred(centred), runs(std::move(runs)) {}

QString RichText::Para::plain() const {
    QString out;
    for (const Run& r : runs) out += r.text;
    return out;
}

// The size goes through sizeNames, so it is stored as a word such as "heading".
constexpr auto paraFields = JsonRecord::fields(
    JsonRecord::field("size", &RichText::Para::size, RichText::Para::sizeNames),
    JsonRecord::field("centred", &RichText::Para::centred),
    JsonRecord::field("runs", &RichText::Para::runs));

JsonKit::Json RichText::Para::toJson() const {
    return JsonRecord::write(*this, paraFields);
}

RichText::Para RichText::Para::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<RichText::Para>(j, paraFields);
}

// ---- RichText ----

RichText::RichText() : paras(1) {}

RichText::RichText(std::vector<Para> list) : paras(std::move(list)) {
    // Tests the member, as `list` has already been moved from.
    if (paras.empty()) paras.emplace_back();
}

RichText RichText::fromPlain(const QString& plain) {
    std::vector<Para> list;
    // split keeps empty parts: "a\n\nb" gives three paragraphs, the middle one without runs, and
    // an empty string gives one.
    for (const QString& line : plain.split(u'\n')) {
        Para p;
        if (!line.isEmpty()) p.runs.push_back(Run(line, {}, {}, {}, {}, {}, {}));
        list.push_back(std::move(p));
    }
    return RichText(std::move(list));
}

QString RichText::plain() const {
    QStringList lines;
    for (const Para& p : paras) lines.push_back(p.plain());
    return lines.join(u'\n');
}

// Flags set to false and an explicit body size count as plain. A run without text still counts if
// it is styled, so an untidied text can be reported as styled though nothing in it shows.
bool RichText::isPlain() const {
    for (const Para& p : paras) {
        if (p.size && *p.size != Para::Size::body) return false;
        if (richOn(p.centred)) return false;
        for (const Run& r : p.runs)
            if (richOn(r.b) || richOn(r.i) || richOn(r.u) || richOn(r.s) || r.colour || r.mark) return false;
    }
    return true;
}

// Paragraphs are kept even when they end up without runs, so plain() gives the same string before
// and after.
RichText RichText::tidied() const {
    std::vector<Para> list;
    list.reserve(paras.size());
    for (const Para& p : paras) {
        Para out(p.size, p.centred, {});
        for (const Run& r : p.runs) {
            if (r.text.isEmpty()) continue;
            // The comparison is with the last run kept, so bold "ab", an empty italic run and bold
            // "c" become one bold "abc". The merged run keeps the first one's flags, so a false in
            // the later run may become unset.
            if (!out.runs.empty() && out.runs.back().sameLook(r)) out.runs.back().text += r.text;
            else out.runs.push_back(r);
        }
        list.push_back(std::move(out));
    }
    return RichText(std::move(list));
}

// A value for which Palette finds no swatch stays as it is.
RichText RichText::withHexColours() const {
    std::vector<Para> list = paras;
    for (Para& p : list) {
        for (Run& r : p.runs) {
            if (r.colour)
                if (auto swatch = Palette::word(r.colour)) r.colour = swatch->hex;
            if (r.mark)
                if (auto swatch = Palette::mark(r.mark)) r.mark = swatch->hex;
        }
    }
    return RichText(std::move(list));
}

// "- milk" gives "• milk" with no size, and "# Plan" gives "Plan" with the title size.
std::optional<std::pair<QString, std::optional<RichText::Para::Size>>> RichText::shortcut(const QString& prefix) {
    struct Rule {
        QString starts;
        QString marker;
        std::optional<Para::Size> size;
    };
    // No prefix can match two of these rules ("## " has "#" where "# " needs a space), so their
    // order does not matter.
    static const Rule rules[] = {
        {QStringLiteral("## "), QString(), Para::Size::heading},
        {QStringLiteral("# "), QString(), Para::Size::title},
        {QStringLiteral("- "), kBullet, std::nullopt},
        {QStringLiteral("* "), kBullet, std::nullopt},
        {QStringLiteral("[] "), kBox, std::nullopt},
        {QStringLiteral("[ ] "), kBox, std::nullopt},
    };
    for (const Rule& rule : rules) {
        if (!beginsWith(prefix, rule.starts)) continue;
        return std::pair{rule.marker + Text::droppingFirst(prefix, Text::characterCount(rule.starts)), rule.size};
    }
    return std::nullopt;
}

// "• milk" gives "• ", "☑ done" gives an unticked "☐ ", and "9. eggs" gives "10. ". A marker with
// nothing after it ends the list.
std::optional<QString> RichText::continuation(const QString& line) {
    // Two characters for the marker and a third that shows whether anything follows it.
    const Leading start = leading(line, 3);
    for (const QString& marker : {kBullet, kBox, kChecked}) {
        if (!beginsWith(start.characters.mid(0, 2).join(QString()), marker)) continue;
        if (start.characters.size() > Text::characterCount(marker)) return marker == kChecked ? kBox : marker;
        return std::nullopt;
    }

    qsizetype run = 0;
    const QStringList characters = numberLead(line, run).characters;
    const qsizetype length = characters.size();
    if (run == 0) return std::nullopt;
    if (run + 2 > characters.size() || characters[run] != u"." || characters[run + 1] != u" ") return std::nullopt;

    // The numerals must be ASCII digits to be read; others (and numbers beyond
    // 64 bits) end the list.
    const QByteArray digits = characters.mid(0, run).join(QString()).toUtf8();
    std::int64_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Both tests are needed: from_chars reports success when it stops early at a character that is
    // not an ASCII digit. Leading zeros are read but not kept, so "007. x" continues with "8. ".
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Adding one to the largest value would overflow.
    if (number == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    if (length <= run + 2) return std::nullopt;
    return QString::number(number + 1) + QStringLiteral(". ");
}

// Unlike continuation, this accepts a marker with nothing after it, and numerals of any length:
// "12. eggs" gives "12. ".
std::optional<QString> RichText::listMarker(const QString& line) {
    for (const QString& marker : {kBullet, kBox, kChecked})
        if (line.startsWith(marker)) return marker;
    qsizetype run = 0;
    const QStringList characters = numberLead(line, run).characters;
    if (run == 0 || run + 2 > characters.size() || characters[run] != u"." || characters[run + 1] != u" ")
        return std::nullopt;
    return characters.mid(0, run + 2).join(QString());
}

constexpr auto richTextFields = JsonRecord::fields(
    JsonRecord::field("paras", &RichText::paras));

JsonKit::Json RichText::toJson() const {
    return JsonRecord::write(*this, richTextFields);
}

RichText RichText::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<RichText>(j, richTextFields);
}

}  // namespace wendle
