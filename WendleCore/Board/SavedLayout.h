#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Board/Section.h"
#include "WendleCore/Board/SharedList.h"

#include <QString>
#include <QUuid>
#include <vector>

namespace wendle {

// The user's own board layout, kept under a name so new boards can start from
// it. Every field is required; the name is not a key.
struct SavedLayout {
    QUuid id;
    QString name;
    Date created;
    LayoutKind base = LayoutKind::blank;
    std::vector<BoardSection> sections;
    SharedList<FreeCard> free;
    SharedList<Line> lines;

    bool operator==(const SavedLayout& o) const;
    JsonKit::Json toJson() const;
    static SavedLayout fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
