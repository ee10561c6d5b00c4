#include "WendleCore/Board/RichText.h"

#include "Common/Text.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Numerals.h"

#include <charconv>
#include <limits>

namespace wendle {

namespace {

bool on(const std::optional<bool>& flag) { return flag.value_or(false); }

void putFlag(JsonKit::Json& j, const char* key, const std::optional<bool>& flag) {
    if (flag) j[key] = *flag;
}

// Whether `text` begins with `prefix`, character by character (canonically
// equivalent characters match; a space followed by a combining mark does not
// count as a space).
bool beginsWith(const QString& text, const QString& prefix) {
    return Text::same(Text::firstCharacters(text, Text::characterCount(prefix)), prefix);
}

const QString kBullet = QStringLiteral("\u2022 ");
const QString kBox = QStringLiteral("\u2610 ");
const QString kChecked = QStringLiteral("\u2611 ");

}  // namespace

// ---- Run ----

RichText::Run::Run(QString text, std::optional<bool> b, std::optional<bool> i, std::optional<bool> u,
                   std::optional<bool> s, std::optional<QString> colour, std::optional<QString> mark)
    : text(std::move(text)), b(b), i(i), u(u), s(s), colour(std::move(colour)), mark(std::move(mark)) {}

bool RichText::Run::sameLook(const Run& o) const {
    return on(b) == on(o.b) && on(i) == on(o.i) && on(u) == on(o.u) && on(s) == on(o.s) && colour == o.colour &&
           mark == o.mark;
}

JsonKit::Json RichText::Run::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["text"] = JsonKit::text(text);
    putFlag(j, "b", b);
    putFlag(j, "i", i);
    putFlag(j, "u", u);
    putFlag(j, "s", s);
    JsonKit::putOptional(j, "colour", colour);
    JsonKit::putOptional(j, "mark", mark);
    return j;
}

RichText::Run RichText::Run::fromJson(const JsonKit::Json& j) {
    Run r;
    r.text = JsonKit::require<QString>(j, "text");
    r.b = JsonKit::optional<bool>(j, "b");
    r.i = JsonKit::optional<bool>(j, "i");
    r.u = JsonKit::optional<bool>(j, "u");
    r.s = JsonKit::optional<bool>(j, "s");
    r.colour = JsonKit::optional<QString>(j, "colour");
    r.mark = JsonKit::optional<QString>(j, "mark");
    return r;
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

JsonKit::Json RichText::Para::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    if (size) j["size"] = JsonKit::enumValue(sizeNames, *size);
    putFlag(j, "centred", centred);
    j["runs"] = JsonKit::put(runs);
    return j;
}

RichText::Para RichText::Para::fromJson(const JsonKit::Json& j) {
    Para p;
    p.size = JsonKit::optional(j, "size", [](const JsonKit::Json& v) { return JsonKit::readEnum(v, sizeNames); });
    p.centred = JsonKit::optional<bool>(j, "centred");
    p.runs = JsonKit::require<std::vector<Run>>(j, "runs");
    return p;
}

// ---- RichText ----

RichText::RichText() : paras(1) {}

RichText::RichText(std::vector<Para> list) : paras(std::move(list)) {
    if (paras.empty()) paras.emplace_back();
}

RichText RichText::fromPlain(const QString& plain) {
    std::vector<Para> list;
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

bool RichText::isPlain() const {
    for (const Para& p : paras) {
        if (p.size && *p.size != Para::Size::body) return false;
        if (on(p.centred)) return false;
        for (const Run& r : p.runs)
            if (on(r.b) || on(r.i) || on(r.u) || on(r.s) || r.colour || r.mark) return false;
    }
    return true;
}

RichText RichText::tidied() const {
    std::vector<Para> list;
    list.reserve(paras.size());
    for (const Para& p : paras) {
        Para out(p.size, p.centred, {});
        for (const Run& r : p.runs) {
            if (r.text.isEmpty()) continue;
            if (!out.runs.empty() && out.runs.back().sameLook(r)) out.runs.back().text += r.text;
            else out.runs.push_back(r);
        }
        list.push_back(std::move(out));
    }
    return RichText(std::move(list));
}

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

std::optional<std::pair<QString, std::optional<RichText::Para::Size>>> RichText::shortcut(const QString& prefix) {
    struct Rule {
        QString starts;
        QString marker;
        std::optional<Para::Size> size;
    };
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

std::optional<QString> RichText::continuation(const QString& line) {
    const qsizetype length = Text::characterCount(line);
    for (const QString& marker : {kBullet, kBox, kChecked}) {
        if (!beginsWith(line, marker)) continue;
        if (length > Text::characterCount(marker)) return marker == kChecked ? kBox : marker;
        return std::nullopt;
    }

    const QStringList characters = Text::characters(line);
    qsizetype run = 0;
    while (run < characters.size() && isNumeric(characters[run])) ++run;
    if (run == 0) return std::nullopt;
    if (run + 2 > characters.size() || characters[run] != u"." || characters[run + 1] != u" ") return std::nullopt;

    // The numerals must be ASCII digits to be read; others (and numbers beyond
    // 64 bits) end the list.
    const QByteArray digits = characters.mid(0, run).join(QString()).toUtf8();
    std::int64_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (number == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    if (length <= run + 2) return std::nullopt;
    return QString::number(number + 1) + QStringLiteral(". ");
}

JsonKit::Json RichText::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["paras"] = JsonKit::put(paras);
    return j;
}

RichText RichText::fromJson(const JsonKit::Json& j) {
    RichText t;
    t.paras = JsonKit::require<std::vector<Para>>(j, "paras");
    return t;
}

}  // namespace wendle
