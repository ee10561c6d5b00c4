#include "WendleCore/Production/StudioSettings.h"

namespace wendle {

JsonKit::Json StudioSettings::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["studioName"] = JsonKit::text(studioName);
    j["askToApprove"] = askToApprove;
    j["allowPDF"] = allowPDF;
    j["showShootDays"] = showShootDays;
    j["showTalentSizes"] = showTalentSizes;
    j["passwordNewLinks"] = passwordNewLinks;
    j["voiceSamples"] = JsonKit::text(voiceSamples);
    j["learnFromBoards"] = learnFromBoards;
    j["avoidWords"] = JsonKit::text(avoidWords);
    JsonKit::putOptional(j, "logo", logo);
    j["showStudioName"] = showStudioName;
    return j;
}

StudioSettings StudioSettings::fromJson(const JsonKit::Json& j) {
    const StudioSettings d;
    StudioSettings s;
    s.studioName = JsonKit::optional<QString>(j, "studioName").value_or(d.studioName);
    s.askToApprove = JsonKit::optional<bool>(j, "askToApprove").value_or(d.askToApprove);
    s.allowPDF = JsonKit::optional<bool>(j, "allowPDF").value_or(d.allowPDF);
    s.showShootDays = JsonKit::optional<bool>(j, "showShootDays").value_or(d.showShootDays);
    s.showTalentSizes = JsonKit::optional<bool>(j, "showTalentSizes").value_or(d.showTalentSizes);
    s.passwordNewLinks = JsonKit::optional<bool>(j, "passwordNewLinks").value_or(d.passwordNewLinks);
    s.voiceSamples = JsonKit::optional<QString>(j, "voiceSamples").value_or(d.voiceSamples);
    s.learnFromBoards = JsonKit::optional<bool>(j, "learnFromBoards").value_or(d.learnFromBoards);
    s.avoidWords = JsonKit::optional<QString>(j, "avoidWords").value_or(d.avoidWords);
    s.logo = JsonKit::optional<MediaItem>(j, "logo");
    s.showStudioName = JsonKit::optional<bool>(j, "showStudioName").value_or(d.showStudioName);
    return s;
}

}  // namespace wendle
