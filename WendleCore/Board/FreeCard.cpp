/*
 * Gives free cards, lines and trash items their sizes, equality and JSON form. Each record has one
 * field table that both toJson and fromJson go through, so writing and reading use the same names.
 * Equality is written out by hand apart from the table and has to cover the same fields: a field
 * added to the table alone would be stored, yet two records differing in it would count as equal.
 * A card's width is fixed when it is constructed, while its estimated height is looked up by kind.
 */
#include "WendleCore/Board/FreeCard.h"

#include "Common/JsonRecord.h"
#include "WendleCore/ComposedText.h"

namespace wendle {

namespace {

// None and an empty text differ here; two nones are equal without any text being read.
bool sameOptionalText(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

}  // namespace

std::optional<FreeKind> freeKindFromName(const QString& name) {
    return JsonKit::fromName(freeKindNames, name.toStdString());
}

// A change here reaches cards constructed without a width; a card already made carries its own.
// The return after the switch serves only a value that is none of the named kinds.
double defaultWidth(FreeKind kind) {
    switch (kind) {
    case FreeKind::note: return 240;
    case FreeKind::heading: return 460;
    case FreeKind::image: return 200;
    case FreeKind::video: return 420;
    case FreeKind::link: return 260;
    case FreeKind::column: return 260;
    case FreeKind::board: return 200;
    case FreeKind::list: return 260;
    case FreeKind::place: return 260;
    case FreeKind::talent: return 200;
    case FreeKind::shot: return 260;
    case FreeKind::swatch: return 140;
    case FreeKind::file: return 240;
    }
    return 240;
}

// Depends on the kind alone, not on the card's text or its own height. CardMaking takes it for the
// room a card needs: a video card at y 100 counts as reaching down to 336.
double estimatedHeight(FreeKind kind) {
    switch (kind) {
    case FreeKind::heading: return 60;
    case FreeKind::image:
    case FreeKind::column:
    case FreeKind::board: return 160;
    case FreeKind::video: return 236;
    case FreeKind::place:
    case FreeKind::shot: return 230;
    case FreeKind::talent: return 300;
    case FreeKind::note:
    case FreeKind::link:
    case FreeKind::list:
    case FreeKind::swatch:
    case FreeKind::file: return 120;
    }
    return 120;
}

bool ListItem::operator==(const ListItem& o) const { return sameText(text, o.text) && done == o.done; }

constexpr auto listItemFields = JsonRecord::fields(
    JsonRecord::field("text", &ListItem::text),
    JsonRecord::field("done", &ListItem::done));

JsonKit::Json ListItem::toJson() const {
    return JsonRecord::write(*this, listItemFields);
}

ListItem ListItem::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<ListItem>(j, listItemFields);
}

// Only an absent width takes the kind's default; a width of 0 is kept as given. z, fill, rich,
// height and fetched are no parameters and have to be set afterwards, as CardMaking does with z.
FreeCard::FreeCard(QUuid id, FreeKind kind, double x, double y, std::optional<double> width, QString text,
                   QString title, QString detail, std::vector<ListItem> items, std::optional<MediaItem> media,
                   std::optional<HeroVideo> video, std::optional<QUuid> parent, std::optional<QUuid> shot,
                   std::optional<QUuid> link)
    : id(id), kind(kind), x(x), y(y), width(width.value_or(defaultWidth(kind))), text(std::move(text)),
      title(std::move(title)), detail(std::move(detail)), items(std::move(items)), media(std::move(media)),
      video(std::move(video)), parent(parent), shot(shot), link(link) {}

bool FreeCard::operator==(const FreeCard& o) const {
    if (this == &o) return true;  // one card shared by two boards
    // Places and sizes are compared exactly, so even the smallest shift makes two cards differ.
    return id == o.id && kind == o.kind && x == o.x && y == o.y && width == o.width && sameText(text, o.text) &&
           sameText(title, o.title) && sameText(detail, o.detail) && items == o.items && media == o.media &&
           video == o.video && parent == o.parent && shot == o.shot && link == o.link && z == o.z &&
           sameOptionalText(fill, o.fill) && rich == o.rich && height == o.height &&
           sameOptionalText(fetched, o.fetched);
}

// The strings are the names in the stored form: renaming one changes both what is written and what
// is looked for when reading. The kind goes through freeKindNames, the same table that
// freeKindFromName searches.
constexpr auto freeCardFields = JsonRecord::fields(
    JsonRecord::field("id", &FreeCard::id),
    JsonRecord::field("kind", &FreeCard::kind, freeKindNames),
    JsonRecord::field("x", &FreeCard::x),
    JsonRecord::field("y", &FreeCard::y),
    JsonRecord::field("width", &FreeCard::width),
    JsonRecord::field("text", &FreeCard::text),
    JsonRecord::field("title", &FreeCard::title),
    JsonRecord::field("detail", &FreeCard::detail),
    JsonRecord::field("items", &FreeCard::items),
    JsonRecord::field("media", &FreeCard::media),
    JsonRecord::field("video", &FreeCard::video),
    JsonRecord::field("parent", &FreeCard::parent),
    JsonRecord::field("shot", &FreeCard::shot),
    JsonRecord::field("link", &FreeCard::link),
    JsonRecord::field("z", &FreeCard::z),
    JsonRecord::field("fill", &FreeCard::fill),
    JsonRecord::field("rich", &FreeCard::rich),
    JsonRecord::field("height", &FreeCard::height),
    JsonRecord::field("fetched", &FreeCard::fetched));

JsonKit::Json FreeCard::toJson() const {
    return JsonRecord::write(*this, freeCardFields);
}

FreeCard FreeCard::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<FreeCard>(j, freeCardFields);
}

// Absent arrows mean an arrow at the end only, and so does any text other than "none" and "both".
bool Line::arrowAtEnd() const { return !arrows || *arrows != QStringLiteral("none"); }
bool Line::arrowAtStart() const { return arrows && *arrows == QStringLiteral("both"); }

// Any weight other than 1 and 3 gives the middle width, so an unknown value still yields a line
// that can be drawn.
double Line::strokeWidth() const {
    if (weight == 1) return 1.2;
    if (weight == 3) return 3.5;
    return 2;
}

bool Line::operator==(const Line& o) const {
    if (this == &o) return true;
    return id == o.id && from == o.from && to == o.to && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 &&
           sameOptionalText(arrows, o.arrows) && dashed == o.dashed && weight == o.weight &&
           sameOptionalText(colour, o.colour) && curve == o.curve && sameOptionalText(label, o.label);
}

constexpr auto lineFields = JsonRecord::fields(
    JsonRecord::field("id", &Line::id),
    JsonRecord::field("from", &Line::from),
    JsonRecord::field("to", &Line::to),
    JsonRecord::field("x1", &Line::x1),
    JsonRecord::field("y1", &Line::y1),
    JsonRecord::field("x2", &Line::x2),
    JsonRecord::field("y2", &Line::y2),
    JsonRecord::field("arrows", &Line::arrows),
    JsonRecord::field("dashed", &Line::dashed),
    JsonRecord::field("weight", &Line::weight),
    JsonRecord::field("colour", &Line::colour),
    JsonRecord::field("curve", &Line::curve),
    JsonRecord::field("label", &Line::label));

JsonKit::Json Line::toJson() const {
    return JsonRecord::write(*this, lineFields);
}

Line Line::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<Line>(j, lineFields);
}

// The order is the card's picture, the loose picture, then the shot's frame. A file that two of
// them use is listed twice.
std::vector<QString> TrashItem::files() const {
    std::vector<QString> out;
    if (card && card->media) out.push_back(card->media->file);
    if (picture) out.push_back(picture->file);
    if (shot && shot->frame) out.push_back(shot->frame->file);
    return out;
}

// A day counts as 86400 seconds, whatever the calendar says, and an item exactly `days` old has
// not yet expired.
bool TrashItem::expired(Date now) const { return now.secondsSince(deleted) > days * 86400.0; }

// The card is compared through its own operator, so its texts are matched by sameText here as
// well.
bool TrashItem::operator==(const TrashItem& o) const {
    return id == o.id && deleted == o.deleted && card == o.card && lines == o.lines && picture == o.picture &&
           section == o.section && index == o.index && shot == o.shot && scene == o.scene;
}

constexpr auto trashItemFields = JsonRecord::fields(
    JsonRecord::field("id", &TrashItem::id),
    JsonRecord::field("deleted", &TrashItem::deleted),
    JsonRecord::field("card", &TrashItem::card),
    JsonRecord::field("lines", &TrashItem::lines),
    JsonRecord::field("picture", &TrashItem::picture),
    JsonRecord::field("section", &TrashItem::section),
    JsonRecord::field("index", &TrashItem::index),
    JsonRecord::field("shot", &TrashItem::shot),
    JsonRecord::field("scene", &TrashItem::scene));

JsonKit::Json TrashItem::toJson() const {
    return JsonRecord::write(*this, trashItemFields);
}

TrashItem TrashItem::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<TrashItem>(j, trashItemFields);
}

}  // namespace wendle
