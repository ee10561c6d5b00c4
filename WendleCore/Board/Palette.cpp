/*
 * Holds the colour tables and turns stored keys or hex text into swatches, colour fractions and a
 * dark-or-light answer. fill(), word() and backdrop() share lookUp(), which tries a custom "#"
 * colour before the table, while mark() goes to its table alone. rgb() is the one parser of hex
 * text: lookUp() uses it to accept a custom colour and darkColour() to weigh a swatch. hex() goes
 * the other way, from fractions to text.
 */
#include "WendleCore/Board/Palette.h"

#include "Common/NumberText.h"
#include "Common/Text.h"

#include <algorithm>
#include <cmath>

namespace wendle::Palette {

// Built on the first call and kept until the program ends, so the reference stays valid; the
// lookups hand out copies of its entries. The keys are what boards store, so changing one leaves
// cards that hold the old key without a swatch.
const std::vector<Swatch>& fills() {
    static const std::vector<Swatch> table{
        {"sand", "Sand", "#F3EBDD"},   {"butter", "Butter", "#F6EFCF"}, {"sage", "Sage", "#E3EBDF"},
        {"mist", "Mist", "#E1E9EF"},   {"lilac", "Lilac", "#E8E3EF"},   {"blush", "Blush", "#F2E3E1"},
        {"stone", "Stone", "#E7E5E0"}, {"slate", "Slate", "#D9DDE2"},
    };
    return table;
}

const std::vector<Swatch>& words() {
    static const std::vector<Swatch> table{
        {"rust", "Rust", "#B5543B"},       {"amber", "Amber", "#A8721A"}, {"olive", "Olive", "#64733A"},
        {"teal", "Teal", "#2F7A78"},       {"slate", "Slate blue", "#48668A"}, {"plum", "Plum", "#7D4E7A"},
        {"grey", "Grey", "#7A7A7A"},
    };
    return table;
}

const std::vector<Swatch>& marks() {
    static const std::vector<Swatch> table{
        {"yellow", "Yellow", "#F7E9A0"},
        {"pink", "Pink", "#F6D3D3"},
        {"green", "Green", "#D6EBCF"},
        {"blue", "Blue", "#D3E3F3"},
    };
    return table;
}

const std::vector<Swatch>& backdrops() {
    static const std::vector<Swatch> table{
        {"white", "White", "#FFFFFF"},       {"paper", "Paper", "#F4F1EA"},    {"light", "Light grey", "#E9E9EB"},
        {"mid", "Mid grey", "#8E8E93"},      {"charcoal", "Charcoal", "#2C2C2E"}, {"black", "Black", "#111112"},
        {"cream", "Cream", "#F7F1E3"},       {"sand", "Sand", "#E9DFCC"},      {"sage", "Sage", "#DDE5D8"},
        {"mist", "Mist", "#DCE4EA"},         {"blush", "Blush", "#EFDCD8"},    {"lilac", "Lilac", "#E3DEEC"},
        {"forest", "Forest", "#2F3B33"},     {"navy", "Navy", "#1F2A3A"},      {"oxblood", "Oxblood", "#3A1F22"},
        {"slate", "Slate", "#4A535C"},
    };
    return table;
}

namespace {

std::optional<Swatch> inTable(const std::vector<Swatch>& table, const QString& key) {
    for (const Swatch& s : table)
        if (s.key == key) return s;
    return std::nullopt;
}

// A "#" key that does not parse, such as "#12", falls through to the table and finds nothing, as
// no key there begins with "#". A custom swatch keeps the text exactly as stored, in both its key
// and its hex.
std::optional<Swatch> lookUp(const std::vector<Swatch>& table, const std::optional<QString>& key) {
    if (!key) return std::nullopt;
    // The "#" is looked for on the key as stored; rgb() then trims.
    if (key->startsWith(u'#') && rgb(*key)) return Swatch{*key, QStringLiteral("Your colour"), *key};
    return inTable(table, *key);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

int component(double fraction) {
    if (!std::isfinite(fraction)) return 0;
    // Clamped while still a double, so no out-of-range value is ever converted.
    return static_cast<int>(std::clamp(std::round(fraction * 255), 0.0, 255.0));
}

// Weighs the fractions by how bright each channel looks, green the most, with no gamma correction.
// Backdrop "mid" (#8E8E93) comes to about 0.56 and is light; backdrop "slate" (#4A535C) comes to
// about 0.32 and is dark. No swatch, or one that does not parse, counts as light.
bool darkColour(const std::optional<Swatch>& swatch) {
    if (!swatch) return false;
    const auto c = rgb(swatch->hex);
    if (!c) return false;
    return 0.2126 * c->r + 0.7152 * c->g + 0.0722 * c->b < 0.5;
}

}  // namespace

std::optional<Swatch> fill(const std::optional<QString>& key) { return lookUp(fills(), key); }
std::optional<Swatch> word(const std::optional<QString>& key) { return lookUp(words(), key); }
std::optional<Swatch> backdrop(const std::optional<QString>& key) { return lookUp(backdrops(), key); }

std::optional<Swatch> mark(const std::optional<QString>& key) {
    if (!key) return std::nullopt;
    return inTable(marks(), *key);
}

std::optional<Rgb> rgb(const QString& text) {
    QString s = Text::trimmed(text);
    if (s.startsWith(u'#')) s.remove(0, 1);
    if (Text::characterCount(s) != 6) return std::nullopt;
    // Six characters read as one base-16 number: an optional sign, then digits.
    // A "-" only reads when the value is zero.
    qsizetype i = 0;
    bool negative = false;
    // A sign takes up one of the six characters: "+12345" reads as 0x012345, "-00000" is black and
    // "-00001" is no colour.
    if (s[0] == u'+' || s[0] == u'-') {
        negative = s[0] == u'-';
        i = 1;
    }
    if (i == s.size()) return std::nullopt;
    // Six hex digits fill at most 24 bits, so the value cannot overflow.
    std::uint32_t value = 0;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    if (negative && value != 0) return std::nullopt;
    // Red is the top byte: "#F3EBDD" gives 243, 235 and 221, each over 255.
    return Rgb{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

QString hex(double r, double g, double b) {
    return QStringLiteral("#") + NumberText::upperHex(component(r), 2) + NumberText::upperHex(component(g), 2) +
           NumberText::upperHex(component(b), 2);
}

// The two differ only in their table, and that matters for shared keys: "slate" is dark as a
// backdrop but light as a fill.
bool isDark(const std::optional<QString>& key) { return darkColour(backdrop(key)); }
bool isDarkFill(const std::optional<QString>& key) { return darkColour(fill(key)); }

QString name(Grid g) { return QString::fromLatin1(JsonKit::nameOf(gridNames, g)); }

std::optional<Grid> gridFromName(const QString& name) { return JsonKit::fromName(gridNames, name.toStdString()); }

JsonKit::Json toJson(Grid g) { return JsonKit::enumValue(gridNames, g); }

Grid gridFromJson(const JsonKit::Json& j) { return JsonKit::readEnum(j, gridNames); }

}  // namespace wendle::Palette
