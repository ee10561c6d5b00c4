#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <optional>
#include <vector>

namespace wendle {

// The fixed colour swatches of the planning area and the small colour
// operations around them. Fills, text colours, highlights and backdrops are
// stored as keys of these tables, or (fills, text colours, backdrops) as a
// "#RRGGBB" value the user picked. A key is only ever looked up in the table of
// its use: "slate" is a fill, a text colour and a backdrop, each different.
namespace Palette {

struct Swatch {
    QString key;
    QString name;
    QString hex;
    bool operator==(const Swatch&) const = default;
};

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

const std::vector<Swatch>& fills();
const std::vector<Swatch>& words();
const std::vector<Swatch>& marks();
const std::vector<Swatch>& backdrops();

// A free card whose fill is this key is drawn bare; it is no swatch.
inline const QString noCard = QStringLiteral("none");

// Table swatch, or a custom swatch ("Your colour") for a valid hex value that
// begins with "#", or nothing.
std::optional<Swatch> fill(const std::optional<QString>& key);
std::optional<Swatch> word(const std::optional<QString>& key);
std::optional<Swatch> backdrop(const std::optional<QString>& key);
// Highlights have no custom colours.
std::optional<Swatch> mark(const std::optional<QString>& key);

// "#RRGGBB" or "RRGGBB", spaces and tabs around it allowed; fractions 0...1.
std::optional<Rgb> rgb(const QString& text);
// Each component times 255, rounded (halves away from zero) and clamped to
// 0...255; a component that is not a finite number counts as 0.
QString hex(double r, double g, double b);

bool isDark(const std::optional<QString>& backdropKey);
bool isDarkFill(const std::optional<QString>& fillKey);

// The board's canvas grid.
enum class Grid { dots, lines, none };
inline constexpr JsonKit::NameTable<Grid, 3> gridNames{{{Grid::dots, "dots"}, {Grid::lines, "lines"}, {Grid::none, "none"}}};
inline constexpr std::array<Grid, 3> allGrids{Grid::dots, Grid::lines, Grid::none};
QString name(Grid g);
std::optional<Grid> gridFromName(const QString& name);
JsonKit::Json toJson(Grid g);
Grid gridFromJson(const JsonKit::Json& j);

}  // namespace Palette
}  // namespace wendle
