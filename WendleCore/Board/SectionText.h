#pragma once
#include "WendleCore/Board/Section.h"

#include <QString>
#include <optional>

namespace wendle {

// A section's text under a key ("body", "goal", "days" ...), "" when it has none.
QString sectionText(const BoardSection& section, const QString& key);
// The fill key stored for one of a section's boxes; none when it has none.
std::optional<QString> sectionFill(const BoardSection& section, const QString& key);

}  // namespace wendle
