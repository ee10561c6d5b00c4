/*
 * Writes the studio's settings to JSON and reads them back through one table of keys that both
 * directions share.
 */
#include "WendleCore/Production/StudioSettings.h"

#include "Common/JsonRecord.h"

namespace wendle {

// The key texts are the stored form: rename one, and records already written read as the default
// for that field. A member missing from this table would be lost on a round trip, although
// operator== still compares it.
constexpr auto settingsFields = JsonRecord::fields(
    JsonRecord::field("studioName", &StudioSettings::studioName),
    JsonRecord::field("askToApprove", &StudioSettings::askToApprove),
    JsonRecord::field("allowPDF", &StudioSettings::allowPDF),
    JsonRecord::field("showShootDays", &StudioSettings::showShootDays),
    JsonRecord::field("showTalentSizes", &StudioSettings::showTalentSizes),
    JsonRecord::field("passwordNewLinks", &StudioSettings::passwordNewLinks),
    JsonRecord::field("voiceSamples", &StudioSettings::voiceSamples),
    JsonRecord::field("learnFromBoards", &StudioSettings::learnFromBoards),
    JsonRecord::field("avoidWords", &StudioSettings::avoidWords), JsonRecord::field("logo", &StudioSettings::logo),
    JsonRecord::field("showStudioName", &StudioSettings::showStudioName));

JsonKit::Json StudioSettings::toJson() const { return JsonRecord::write(*this, settingsFields); }

// A missing or null key takes the value of new settings.
StudioSettings StudioSettings::fromJson(const JsonKit::Json& j) {
    // The defaults are the header's member initialisers: {"allowPDF": false} gives allowPDF false
    // and leaves askToApprove true.
    return JsonRecord::readOver(StudioSettings(), j, settingsFields);
}

}  // namespace wendle
