/*
 * Turns the set-up window's plain values into what its pages and the layout need: page titles,
 * folder levels, intro steps and trimmed names.
 */
#include "VeskarModel/SetupRecords.h"

#include "VeskarCore/Folders/DateStyle.h"

namespace ModelRecords {

QString FolderSetup::title(Page page) {
    switch (page) {
    case Page::place: return QStringLiteral("Where");
    case Page::grouping: return QStringLiteral("Grouping");
    case Page::name: return QStringLiteral("Project name");
    case Page::inside: return QStringLiteral("Inside");
    case Page::review: return QStringLiteral("Check & save");
    }
    return {};
}

// An existing place with an empty path gives no levels, just as the top does.
std::vector<FolderTemplate::Level> FolderSetup::placeLevels() const {
    std::vector<FolderTemplate::Level> levels;
    switch (place.kind) {
    case Place::Kind::existing:
        for (const QString& folder : place.path) {
            levels.push_back(yearFolders && NewShoot::isYearName(folder) ? FolderTemplate::Level::year()
                                                                          : FolderTemplate::Level::fixed(folder));
        }
        break;
    case Place::Kind::newFolder: levels.push_back(FolderTemplate::Level::fixed(trimSpacesAndTabs(place.name))); break;
    case Place::Kind::top: break;
    }
    return levels;
}

// The range is checked before the cast, which relies on the steps being numbered without gaps: 0
// and 7 give none. A step added after the last one must also move the upper bound.
std::optional<IntroStep> introStep(int raw) {
    if (raw < static_cast<int>(IntroStep::welcome) || raw > static_cast<int>(IntroStep::more)) return std::nullopt;
    return static_cast<IntroStep>(raw);
}

// For space, tab, "Jobs", space, from stops at 2 and to at 6, so mid(2, 4) is "Jobs". Text of
// blanks alone gives an empty string.
QString trimSpacesAndTabs(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

}  // namespace ModelRecords
