/*
 * Looks up a section's texts and fills by key, never adding an entry for a missing one.
 */
#include "WendleCore/Board/SectionText.h"

namespace wendle {

QString sectionText(const BoardSection& section, const QString& key) {
    const auto found = section.text.find(key);
    return found == section.text.end() ? QString() : found->second;
}

std::optional<QString> sectionFill(const BoardSection& section, const QString& key) {
    // The fill map itself may be absent, so this test must precede the lookup.
    if (!section.fills) return std::nullopt;
    const auto found = section.fills->find(key);
    if (found == section.fills->end()) return std::nullopt;
    return found->second;
}

}  // namespace wendle
