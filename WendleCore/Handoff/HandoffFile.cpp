/*
 * One table of keys and members drives both writing and reading, so a key changed there changes in
 * both directions at once, and files written with the old key no longer match it.
 */
#include "WendleCore/Handoff/HandoffFile.h"

#include "Common/JsonRecord.h"

namespace wendle {

namespace {

constexpr auto handoffFileFields = JsonRecord::fields(
    JsonRecord::field("kind", &HandoffFile::kind, HandoffFile::kindNames), JsonRecord::field("name", &HandoffFile::name),
    JsonRecord::field("copy", &HandoffFile::copy), JsonRecord::field("size", &HandoffFile::size),
    JsonRecord::field("parts", &HandoffFile::parts));

}  // namespace

JsonKit::Json HandoffFile::toJson() const { return JsonRecord::write(*this, handoffFileFields); }

HandoffFile HandoffFile::fromJson(const JsonKit::Json& j) { return JsonRecord::read<HandoffFile>(j, handoffFileFields); }

}  // namespace wendle
