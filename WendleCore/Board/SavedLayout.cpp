/*
 * Compares saved board layouts and carries them to and from JSON through one field table.
 */
#include "WendleCore/Board/SavedLayout.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"

namespace wendle {

bool SavedLayout::operator==(const SavedLayout& o) const {
    // Only the name is compared through Text::same. The id counts as well, so two layouts with
    // equal contents but different ids are not equal.
    return id == o.id && Text::same(name, o.name) && created == o.created && base == o.base &&
           sections == o.sections && free == o.free && lines == o.lines;
}

// The base is stored by its name from layoutKindNames. A new member needs a line here and in
// operator==.
constexpr auto savedLayoutFields = JsonRecord::fields(
    JsonRecord::field("id", &SavedLayout::id),
    JsonRecord::field("name", &SavedLayout::name),
    JsonRecord::field("created", &SavedLayout::created),
    JsonRecord::field("base", &SavedLayout::base, layoutKindNames),
    JsonRecord::field("sections", &SavedLayout::sections),
    JsonRecord::field("free", &SavedLayout::free),
    JsonRecord::field("lines", &SavedLayout::lines));

JsonKit::Json SavedLayout::toJson() const {
    return JsonRecord::write(*this, savedLayoutFields);
}

SavedLayout SavedLayout::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<SavedLayout>(j, savedLayoutFields);
}

}  // namespace wendle
