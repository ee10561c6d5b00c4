/*
 * Turns a listing into JSON and back through one shared field table, so both directions use the
 * same five key names and the same date form.
 */
#include "WendleSync/HandoffListing.h"

#include "Common/JsonRecord.h"

namespace wendle {

namespace {

// Renaming a key here changes writing and reading together.
constexpr auto handoffListingFields = JsonRecord::fields(
    JsonRecord::field("board", &HandoffListing::board), JsonRecord::field("from", &HandoffListing::from),
    JsonRecord::field("label", &HandoffListing::label), JsonRecord::field("bytes", &HandoffListing::bytes),
    JsonRecord::field("sentAt", &HandoffListing::sentAt));

}  // namespace

JsonKit::Json HandoffListing::toJson() const {
    return JsonRecord::write(*this, handoffListingFields, JsonKit::DateForm::internet);
}

HandoffListing HandoffListing::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<HandoffListing>(j, handoffListingFields, JsonKit::DateForm::internet);
}

}  // namespace wendle
