#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Board/RichText.h"
#include "WendleCore/Board/Section.h"
#include "WendleCore/Production/ShotList.h"

#include <QString>
#include <QUuid>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace wendle {

// What a free card is. Raw strings are the case names.
enum class FreeKind { note, heading, image, video, link, column, board, list, place, talent, shot, swatch, file };
inline constexpr JsonKit::NameTable<FreeKind, 13> freeKindNames{{
    {FreeKind::note, "note"},     {FreeKind::heading, "heading"}, {FreeKind::image, "image"},
    {FreeKind::video, "video"},   {FreeKind::link, "link"},       {FreeKind::column, "column"},
    {FreeKind::board, "board"},   {FreeKind::list, "list"},       {FreeKind::place, "place"},
    {FreeKind::talent, "talent"}, {FreeKind::shot, "shot"},       {FreeKind::swatch, "swatch"},
    {FreeKind::file, "file"},
}};
inline constexpr std::array<FreeKind, 13> allFreeKinds{
    FreeKind::note, FreeKind::heading, FreeKind::image,  FreeKind::video, FreeKind::link,
    FreeKind::column, FreeKind::board, FreeKind::list,   FreeKind::place, FreeKind::talent,
    FreeKind::shot, FreeKind::swatch,  FreeKind::file};
std::optional<FreeKind> freeKindFromName(const QString& name);
// The width of a new card of the kind, in points.
double defaultWidth(FreeKind kind);
// The height a card of the kind is taken to have until its view has measured
// it, in points.
double estimatedHeight(FreeKind kind);

// One entry of a list card.
struct ListItem {
    QString text;
    bool done = false;

    bool operator==(const ListItem& o) const;
    JsonKit::Json toJson() const;
    static ListItem fromJson(const JsonKit::Json& j);
};

// A card placed anywhere on the canvas. Positions and sizes are board points.
struct FreeCard {
    QUuid id;
    FreeKind kind = FreeKind::note;
    double x = 0, y = 0, width = 0;
    QString text, title, detail;
    std::vector<ListItem> items;
    std::optional<MediaItem> media;
    std::optional<HeroVideo> video;
    std::optional<QUuid> parent;  // the column card it sits in
    std::optional<QUuid> shot;
    std::optional<QUuid> link;    // the board a board card opens
    std::optional<double> z;
    std::optional<QString> fill;
    std::optional<RichText> rich;
    std::optional<double> height;
    std::optional<QString> fetched;

    FreeCard() = default;
    // No width: the kind's default width.
    FreeCard(QUuid id, FreeKind kind, double x, double y, std::optional<double> width = std::nullopt,
             QString text = {}, QString title = {}, QString detail = {}, std::vector<ListItem> items = {},
             std::optional<MediaItem> media = std::nullopt, std::optional<HeroVideo> video = std::nullopt,
             std::optional<QUuid> parent = std::nullopt, std::optional<QUuid> shot = std::nullopt,
             std::optional<QUuid> link = std::nullopt);

    bool operator==(const FreeCard& o) const;
    JsonKit::Json toJson() const;
    static FreeCard fromJson(const JsonKit::Json& j);
};

// A line or arrow, joining two cards or with free ends.
struct Line {
    QUuid id;
    std::optional<QUuid> from, to;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::optional<QString> arrows;  // "none", "end" (also when absent or unknown), "both"
    std::optional<bool> dashed;
    std::optional<std::int64_t> weight;  // 1 thin, 2 usual (also absent or other), 3 bold
    std::optional<QString> colour;
    std::optional<double> curve;
    std::optional<QString> label;

    Line() = default;
    Line(QUuid id, std::optional<QUuid> from, std::optional<QUuid> to, double x1, double y1, double x2, double y2)
        : id(id), from(from), to(to), x1(x1), y1(y1), x2(x2), y2(y2) {}

    bool arrowAtEnd() const;
    bool arrowAtStart() const;
    // 1.2, 2 or 3.5 points.
    double strokeWidth() const;

    bool operator==(const Line& o) const;
    JsonKit::Json toJson() const;
    static Line fromJson(const JsonKit::Json& j);
};

// One deleted thing in a board's trash: a card with its lines (and a shot
// card's shot), or a picture taken out of a section.
struct TrashItem {
    static constexpr int days = 30;

    QUuid id;
    Date deleted;
    std::optional<FreeCard> card;
    std::vector<Line> lines;
    std::optional<MediaItem> picture;
    std::optional<QUuid> section;
    std::optional<std::int64_t> index;
    std::optional<Shot> shot;
    std::optional<std::int64_t> scene;

    // The media files it holds: the card's picture, the picture, the shot's frame.
    std::vector<QString> files() const;
    // Older than `days` days at `now`.
    bool expired(Date now) const;

    bool operator==(const TrashItem& o) const;
    JsonKit::Json toJson() const;
    static TrashItem fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
