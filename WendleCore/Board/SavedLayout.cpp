#include "WendleCore/Board/SavedLayout.h"

#include "Common/Text.h"

namespace wendle {

bool SavedLayout::operator==(const SavedLayout& o) const {
    return id == o.id && Text::same(name, o.name) && created == o.created && base == o.base &&
           sections == o.sections && free == o.free && lines == o.lines;
}

JsonKit::Json SavedLayout::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["id"] = JsonKit::uuid(id);
    j["name"] = JsonKit::text(name);
    j["created"] = JsonKit::date(created);
    j["base"] = JsonKit::enumValue(layoutKindNames, base);
    j["sections"] = JsonKit::put(sections);
    j["free"] = JsonKit::put(free);
    j["lines"] = JsonKit::put(lines);
    return j;
}

SavedLayout SavedLayout::fromJson(const JsonKit::Json& j) {
    SavedLayout l;
    l.id = JsonKit::require<QUuid>(j, "id");
    l.name = JsonKit::require<QString>(j, "name");
    l.created = JsonKit::require<Date>(j, "created");
    l.base = JsonKit::require(j, "base", [](const JsonKit::Json& v) { return JsonKit::readEnum(v, layoutKindNames); });
    l.sections = JsonKit::require<std::vector<BoardSection>>(j, "sections");
    l.free = JsonKit::require<std::vector<FreeCard>>(j, "free");
    l.lines = JsonKit::require<std::vector<Line>>(j, "lines");
    return l;
}

}  // namespace wendle
