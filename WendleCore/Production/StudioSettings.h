#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/MediaItem.h"

#include <QString>
#include <optional>

namespace wendle {

// The one settings record of the planning area, shared by all boards. Its reader
// is the only one that gives defaults: a missing or null key takes the value
// below, but a value of the wrong type fails the whole record.
struct StudioSettings {
    QString studioName;
    bool askToApprove = true;      // first share options of a board
    bool allowPDF = true;          // first share options of a board
    bool showShootDays = true;     // on shared pages
    bool showTalentSizes = false;  // on shared pages
    bool passwordNewLinks = false;  // kept with the settings; nothing consults it
    QString voiceSamples;
    bool learnFromBoards = true;
    QString avoidWords;
    std::optional<MediaItem> logo;
    bool showStudioName = true;

    // Whether the studio's name heads shared pages: always without a logo.
    bool namesStudio() const { return !logo || showStudioName; }

    bool operator==(const StudioSettings&) const = default;

    JsonKit::Json toJson() const;
    static StudioSettings fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
