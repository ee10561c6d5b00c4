#include "WendleCore/Board/FreeCard.h"

#include "Common/Text.h"

namespace wendle {

namespace {

bool sameOptionalText(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || Text::same(*a, *b));
}

}  // namespace

std::optional<FreeKind> freeKindFromName(const QString& name) {
    return JsonKit::fromName(freeKindNames, name.toStdString());
}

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

bool ListItem::operator==(const ListItem& o) const { return Text::same(text, o.text) && done == o.done; }

JsonKit::Json ListItem::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["text"] = JsonKit::text(text);
    j["done"] = done;
    return j;
}

ListItem ListItem::fromJson(const JsonKit::Json& j) {
    ListItem i;
    i.text = JsonKit::require<QString>(j, "text");
    i.done = JsonKit::require<bool>(j, "done");
    return i;
}

FreeCard::FreeCard(QUuid id, FreeKind kind, double x, double y, std::optional<double> width, QString text,
                   QString title, QString detail, std::vector<ListItem> items, std::optional<MediaItem> media,
                   std::optional<HeroVideo> video, std::optional<QUuid> parent, std::optional<QUuid> shot,
                   std::optional<QUuid> link)
    : id(id), kind(kind), x(x), y(y), width(width.value_or(defaultWidth(kind))), text(std::move(text)),
      title(std::move(title)), detail(std::move(detail)), items(std::move(items)), media(std::move(media)),
      video(std::move(video)), parent(parent), shot(shot), link(link) {}

bool FreeCard::operator==(const FreeCard& o) const {
    return id == o.id && kind == o.kind && x == o.x && y == o.y && width == o.width && Text::same(text, o.text) &&
           Text::same(title, o.title) && Text::same(detail, o.detail) && items == o.items && media == o.media &&
           video == o.video && parent == o.parent && shot == o.shot && link == o.link && z == o.z &&
           sameOptionalText(fill, o.fill) && rich == o.rich && height == o.height &&
           sameOptionalText(fetched, o.fetched);
}

JsonKit::Json FreeCard::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["id"] = JsonKit::uuid(id);
    j["kind"] = JsonKit::enumValue(freeKindNames, kind);
    j["x"] = x;
    j["y"] = y;
    j["width"] = width;
    j["text"] = JsonKit::text(text);
    j["title"] = JsonKit::text(title);
    j["detail"] = JsonKit::text(detail);
    j["items"] = JsonKit::put(items);
    JsonKit::putOptional(j, "media", media);
    JsonKit::putOptional(j, "video", video);
    JsonKit::putOptional(j, "parent", parent);
    JsonKit::putOptional(j, "shot", shot);
    JsonKit::putOptional(j, "link", link);
    JsonKit::putOptional(j, "z", z);
    JsonKit::putOptional(j, "fill", fill);
    JsonKit::putOptional(j, "rich", rich);
    JsonKit::putOptional(j, "height", height);
    JsonKit::putOptional(j, "fetched", fetched);
    return j;
}

FreeCard FreeCard::fromJson(const JsonKit::Json& j) {
    FreeCard c;
    c.id = JsonKit::require<QUuid>(j, "id");
    c.kind = JsonKit::require(j, "kind", [](const JsonKit::Json& v) { return JsonKit::readEnum(v, freeKindNames); });
    c.x = JsonKit::require<double>(j, "x");
    c.y = JsonKit::require<double>(j, "y");
    c.width = JsonKit::require<double>(j, "width");
    c.text = JsonKit::require<QString>(j, "text");
    c.title = JsonKit::require<QString>(j, "title");
    c.detail = JsonKit::require<QString>(j, "detail");
    c.items = JsonKit::require<std::vector<ListItem>>(j, "items");
    c.media = JsonKit::optional<MediaItem>(j, "media");
    c.video = JsonKit::optional<HeroVideo>(j, "video");
    c.parent = JsonKit::optional<QUuid>(j, "parent");
    c.shot = JsonKit::optional<QUuid>(j, "shot");
    c.link = JsonKit::optional<QUuid>(j, "link");
    c.z = JsonKit::optional<double>(j, "z");
    c.fill = JsonKit::optional<QString>(j, "fill");
    c.rich = JsonKit::optional<RichText>(j, "rich");
    c.height = JsonKit::optional<double>(j, "height");
    c.fetched = JsonKit::optional<QString>(j, "fetched");
    return c;
}

bool Line::arrowAtEnd() const { return !arrows || *arrows != QStringLiteral("none"); }
bool Line::arrowAtStart() const { return arrows && *arrows == QStringLiteral("both"); }

double Line::strokeWidth() const {
    if (weight == 1) return 1.2;
    if (weight == 3) return 3.5;
    return 2;
}

bool Line::operator==(const Line& o) const {
    return id == o.id && from == o.from && to == o.to && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 &&
           sameOptionalText(arrows, o.arrows) && dashed == o.dashed && weight == o.weight &&
           sameOptionalText(colour, o.colour) && curve == o.curve && sameOptionalText(label, o.label);
}

JsonKit::Json Line::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["id"] = JsonKit::uuid(id);
    JsonKit::putOptional(j, "from", from);
    JsonKit::putOptional(j, "to", to);
    j["x1"] = x1;
    j["y1"] = y1;
    j["x2"] = x2;
    j["y2"] = y2;
    JsonKit::putOptional(j, "arrows", arrows);
    JsonKit::putOptional(j, "dashed", dashed);
    JsonKit::putOptional(j, "weight", weight);
    JsonKit::putOptional(j, "colour", colour);
    JsonKit::putOptional(j, "curve", curve);
    JsonKit::putOptional(j, "label", label);
    return j;
}

Line Line::fromJson(const JsonKit::Json& j) {
    Line l;
    l.id = JsonKit::require<QUuid>(j, "id");
    l.from = JsonKit::optional<QUuid>(j, "from");
    l.to = JsonKit::optional<QUuid>(j, "to");
    l.x1 = JsonKit::require<double>(j, "x1");
    l.y1 = JsonKit::require<double>(j, "y1");
    l.x2 = JsonKit::require<double>(j, "x2");
    l.y2 = JsonKit::require<double>(j, "y2");
    l.arrows = JsonKit::optional<QString>(j, "arrows");
    l.dashed = JsonKit::optional<bool>(j, "dashed");
    l.weight = JsonKit::optional<std::int64_t>(j, "weight");
    l.colour = JsonKit::optional<QString>(j, "colour");
    l.curve = JsonKit::optional<double>(j, "curve");
    l.label = JsonKit::optional<QString>(j, "label");
    return l;
}

std::vector<QString> TrashItem::files() const {
    std::vector<QString> out;
    if (card && card->media) out.push_back(card->media->file);
    if (picture) out.push_back(picture->file);
    if (shot && shot->frame) out.push_back(shot->frame->file);
    return out;
}

bool TrashItem::expired(Date now) const { return now.secondsSince(deleted) > days * 86400.0; }

bool TrashItem::operator==(const TrashItem& o) const {
    return id == o.id && deleted == o.deleted && card == o.card && lines == o.lines && picture == o.picture &&
           section == o.section && index == o.index && shot == o.shot && scene == o.scene;
}

JsonKit::Json TrashItem::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["id"] = JsonKit::uuid(id);
    j["deleted"] = JsonKit::date(deleted);
    JsonKit::putOptional(j, "card", card);
    j["lines"] = JsonKit::put(lines);
    JsonKit::putOptional(j, "picture", picture);
    JsonKit::putOptional(j, "section", section);
    JsonKit::putOptional(j, "index", index);
    JsonKit::putOptional(j, "shot", shot);
    JsonKit::putOptional(j, "scene", scene);
    return j;
}

TrashItem TrashItem::fromJson(const JsonKit::Json& j) {
    TrashItem t;
    t.id = JsonKit::require<QUuid>(j, "id");
    t.deleted = JsonKit::require<Date>(j, "deleted");
    t.card = JsonKit::optional<FreeCard>(j, "card");
    t.lines = JsonKit::require<std::vector<Line>>(j, "lines");
    t.picture = JsonKit::optional<MediaItem>(j, "picture");
    t.section = JsonKit::optional<QUuid>(j, "section");
    t.index = JsonKit::optional<std::int64_t>(j, "index");
    t.shot = JsonKit::optional<Shot>(j, "shot");
    t.scene = JsonKit::optional<std::int64_t>(j, "scene");
    return t;
}

}  // namespace wendle
