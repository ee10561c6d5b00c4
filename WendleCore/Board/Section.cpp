/*
 * Compares board sections, carries them to and from JSON, and holds the plans of the built-in
 * layouts. The equality operators are written by hand where text is involved, so that it is
 * compared through sameText while numbers and map keys must match exactly. In Layouts, sections()
 * is the source for the rest: presets() pairs production's plans with their explanations,
 * allPresets() adds the budget, and width() searches the same plans. A change to production's list
 * therefore also changes the presets and the fallback widths of other layouts.
 */
#include "WendleCore/Board/Section.h"

#include "Common/JsonRecord.h"
#include "WendleCore/ComposedText.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// Unset equals only unset, not an empty string. Once both are known to agree on that, testing `a`
// alone guards both dereferences.
bool sameSectionText(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

}  // namespace

bool sameTexts(const TextMap& a, const TextMap& b) {
    // The loop below watches only the end of `a`, so the sizes must be equal for `k` to stay
    // within `b`. Maps are sorted by key, so walking both in step pairs up equal keys.
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k)
        if (i->first != k->first || !sameText(i->second, k->second)) return false;
    return true;
}

std::optional<SectionKind> sectionKindFromName(const QString& name) {
    return JsonKit::fromName(sectionKindNames, name.toStdString());
}

// Kinds not listed, such as cover and brief, fall to the default; a new text kind has to be added
// here by hand.
bool isTextPanel(SectionKind kind) {
    switch (kind) {
    case SectionKind::idea:
    case SectionKind::approach:
    case SectionKind::nextSteps:
    case SectionKind::words:
    case SectionKind::beats:
    case SectionKind::hooks:
    case SectionKind::captions: return true;
    default: return false;
    }
}

bool isMosaic(SectionKind kind) {
    return kind == SectionKind::references || kind == SectionKind::moodboard || kind == SectionKind::cutdowns;
}

constexpr auto boxFrameFields = JsonRecord::fields(
    JsonRecord::field("x", &BoxFrame::x),
    JsonRecord::field("y", &BoxFrame::y),
    JsonRecord::field("width", &BoxFrame::width),
    JsonRecord::field("height", &BoxFrame::height),
    JsonRecord::field("z", &BoxFrame::z));

JsonKit::Json BoxFrame::toJson() const {
    return JsonRecord::write(*this, boxFrameFields);
}

BoxFrame BoxFrame::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<BoxFrame>(j, boxFrameFields);
}

double HeroVideo::shownAspect() const { return heldAspect(aspect, 16.0 / 9.0); }

// Compares path strings and does not look at the disk. `videosFolder` has to be absolute and the
// entries of `otherNames` absolute and already cleaned, since they are matched against a cleaned
// absolute folder.
QString HeroVideo::fileWithin(const QString& videosFolder, const std::set<QString>& otherNames) const {
    if (!copy || copy->isEmpty() || videosFolder.isEmpty()) return path;
    const QString folder = QDir::cleanPath(videosFolder);
    // Cleaning resolves ".." before the folder is taken: with /store/videos as the folder, a copy
    // named /store/videos/../x.mp4 lies in /store, so `path` is returned.
    const QString kept = QDir::cleanPath(*copy);
    const QString keptIn = QFileInfo(kept).absolutePath();
    // Only the direct parent counts, so a copy in a subfolder gives `path` too. The accepted copy
    // is returned in its cleaned spelling, which may differ from the stored one.
    return keptIn == folder || otherNames.count(keptIn) ? kept : path;
}

// Duration and aspect are compared exactly, so a video whose aspect is NaN does not equal even
// itself.
bool HeroVideo::operator==(const HeroVideo& o) const {
    return sameText(path, o.path) && sameText(name, o.name) && duration == o.duration && aspect == o.aspect &&
           sameSectionText(copy, o.copy);
}

constexpr auto heroVideoFields = JsonRecord::fields(
    JsonRecord::field("path", &HeroVideo::path),
    JsonRecord::field("name", &HeroVideo::name),
    JsonRecord::field("duration", &HeroVideo::duration),
    JsonRecord::field("aspect", &HeroVideo::aspect),
    JsonRecord::field("copy", &HeroVideo::copy));

JsonKit::Json HeroVideo::toJson() const {
    return JsonRecord::write(*this, heroVideoFields);
}

HeroVideo HeroVideo::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<HeroVideo>(j, heroVideoFields);
}

bool BoardSection::operator==(const BoardSection& o) const {
    // A section without fills differs from one with an empty map of fills; removed rows and the
    // other optional members follow the same rule.
    const auto sameFills = fills.has_value() == o.fills.has_value() && (!fills || sameTexts(*fills, *o.fills));
    const auto sameRows = [&] {
        if (removedRows.has_value() != o.removedRows.has_value()) return false;
        if (!removedRows) return true;
        // The form of std::equal with both ends gives false for lists of different lengths. Order
        // counts, so the same rows removed in another order make the sections unequal.
        return std::equal(removedRows->begin(), removedRows->end(), o.removedRows->begin(), o.removedRows->end(),
                          [](const QString& a, const QString& b) { return sameText(a, b); });
    };
    return id == o.id && kind == o.kind && sameText(title, o.title) && items == o.items &&
           sameTexts(text, o.text) && x == o.x && y == o.y && width == o.width && height == o.height &&
           boxes == o.boxes && sameFills && sameRows() && budget == o.budget;
}

// A member added to BoardSection needs a line here to be stored and a comparison in operator== to
// be noticed as a change.
constexpr auto boardSectionFields = JsonRecord::fields(
    JsonRecord::field("id", &BoardSection::id),
    JsonRecord::field("kind", &BoardSection::kind, sectionKindNames),
    JsonRecord::field("title", &BoardSection::title),
    JsonRecord::field("items", &BoardSection::items),
    JsonRecord::field("text", &BoardSection::text),
    JsonRecord::field("x", &BoardSection::x),
    JsonRecord::field("y", &BoardSection::y),
    JsonRecord::field("width", &BoardSection::width),
    JsonRecord::field("height", &BoardSection::height),
    JsonRecord::field("boxes", &BoardSection::boxes),
    JsonRecord::field("fills", &BoardSection::fills),
    JsonRecord::field("removedRows", &BoardSection::removedRows),
    JsonRecord::field("budget", &BoardSection::budget));

JsonKit::Json BoardSection::toJson() const {
    return JsonRecord::write(*this, boardSectionFields);
}

BoardSection BoardSection::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<BoardSection>(j, boardSectionFields);
}

std::optional<LayoutKind> layoutKindFromName(const QString& name) {
    return JsonKit::fromName(layoutKindNames, name.toStdString());
}

namespace Layouts {

QString title(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::production: return QStringLiteral("Production");
    case LayoutKind::pitch: return QStringLiteral("Pitch");
    case LayoutKind::moodboard: return QStringLiteral("Moodboard");
    case LayoutKind::story: return QStringLiteral("Story");
    case LayoutKind::social: return QStringLiteral("Vertical social");
    case LayoutKind::blank: return QStringLiteral("Blank");
    }
    // Every kind has its case above, so only a value outside the enum gets here.
    return {};
}

QString summary(LayoutKind kind) {
    switch (kind) {
    case LayoutKind::production:
        return QStringLiteral("Hero video with the goal and deliverables under it, references, a call sheet, a "
                              "moodboard and a shot list.");
    case LayoutKind::pitch:
        return QStringLiteral("Win the job: a cover, the idea, references, your approach and next steps. No logistics.");
    case LayoutKind::moodboard: return QStringLiteral("Just the look: references, photos and a few words.");
    case LayoutKind::story:
        return QStringLiteral("Music videos and narrative: the story in beats, performance, looks and logistics.");
    case LayoutKind::social: return QStringLiteral("Hooks, 9:16 cut-downs and captions for social content.");
    case LayoutKind::blank: return QStringLiteral("An empty canvas. Drop anything on it.");
    }
    return {};
}

// A kind appears at most once in a layout, but its title and width depend on the layout:
// references is "Performance" at 560 in story and "References" at 760 in moodboard.
std::vector<SectionPlan> sections(LayoutKind kind) {
    using K = SectionKind;
    switch (kind) {
    case LayoutKind::production:
        return {{K::hero, "Hero references", 560},
                {K::references, "Visual references", 560},
                {K::logistics, "Logistics", 600},
                {K::moodboard, "Moodboard", 460},
                {K::shots, "Shot list", 640}};
    case LayoutKind::pitch:
        return {{K::cover, "Cover", 640},
                {K::idea, "The idea", 360},
                {K::references, "References", 560},
                {K::approach, "Approach", 480},
                {K::nextSteps, "Next steps", 340}};
    case LayoutKind::moodboard:
        return {{K::references, "References", 760}, {K::moodboard, "Photos", 560}, {K::words, "Words", 320}};
    case LayoutKind::story:
        return {{K::beats, "Story beats", 480},
                {K::references, "Performance", 560},
                {K::moodboard, "Looks", 460},
                {K::shots, "Shot list", 640},
                {K::logistics, "Logistics", 600}};
    case LayoutKind::social:
        return {{K::hooks, "Hooks", 360},
                {K::cutdowns, QString::fromUtf8("Cut-downs \u00B7 9:16"), 620},
                {K::captions, "Captions", 340},
                {K::moodboard, "References", 420},
                {K::shots, "Shot list", 640}};
    case LayoutKind::blank: return {};
    }
    return {};
}

// True for exactly the layouts whose plan in sections() has a shots section; the two have to be
// changed together.
bool includesShotList(LayoutKind kind) {
    return kind == LayoutKind::production || kind == LayoutKind::story || kind == LayoutKind::social;
}

// The kinds left out here still have titles, plans and widths, so boards based on them keep
// working with the functions above.
std::vector<LayoutKind> offered() { return {LayoutKind::production, LayoutKind::blank}; }

// No layout's plan contains the budget, which is why allPresets() and width() bring it in
// separately.
SectionPlan budgetPlan() { return {SectionKind::budget, "Budget", 680}; }

namespace {
// Covers production's five kinds and the budget, the ones the presets use. A kind newly added to
// production's plan would show an empty explanation until it gets a line here.
QString about(SectionKind kind) {
    switch (kind) {
    case SectionKind::hero: return QStringLiteral("Hero video, with Goal and Deliverables under it");
    case SectionKind::references: return QStringLiteral("A grid that grows as you add pictures");
    case SectionKind::logistics: return QStringLiteral("Shoot days, locations, talent, kit, tone");
    case SectionKind::moodboard: return QStringLiteral("Photos, three across");
    case SectionKind::shots: return QStringLiteral("Numbered shots, a frame and a line each");
    case SectionKind::budget: return QStringLiteral("Costs, receipts and what's left. Only you see it");
    default: return {};
    }
}
}  // namespace

std::vector<SectionPreset> presets() {
    std::vector<SectionPreset> out;
    for (const SectionPlan& p : sections(LayoutKind::production)) out.push_back({p, about(p.kind)});
    return out;
}

std::vector<SectionPreset> allPresets() {
    auto out = presets();
    out.push_back({budgetPlan(), about(SectionKind::budget)});
    return out;
}

// For example, moodboard is 560 in the moodboard layout, but 460 in pitch, which has no such
// section and so takes production's width.
double width(LayoutKind layout, SectionKind section) {
    for (const SectionPlan& p : sections(layout))
        if (p.kind == section) return p.width;
    for (const SectionPlan& p : sections(LayoutKind::production))
        if (p.kind == section) return p.width;
    // Reached by the budget in any layout, giving 680.
    if (budgetPlan().kind == section) return budgetPlan().width;
    // Left for kinds in neither plan, such as captions on a blank board, and brief in every
    // layout.
    return 560;
}

}  // namespace Layouts
}  // namespace wendle
