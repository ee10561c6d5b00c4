#include "WendleCore/Board/Section.h"

#include "Common/Text.h"

namespace wendle {

namespace {

bool sameOptionalText(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || Text::same(*a, *b));
}

JsonKit::Json textMapJson(const TextMap& m) {
    JsonKit::Json j = JsonKit::Json::object();
    for (const auto& [k, v] : m) j[k.toStdString()] = JsonKit::text(v);
    return j;
}

// Each member read with `read`; a failure names its key.
template <class Read>
auto readObjectOf(const JsonKit::Json& v, Read&& read) {
    using T = std::decay_t<decltype(read(v))>;
    if (!v.is_object()) JsonKit::failExpecting("an object", v);
    std::map<QString, T> out;
    for (auto it = v.begin(); it != v.end(); ++it) {
        try {
            out.emplace(QString::fromStdString(it.key()), read(it.value()));
        } catch (JsonKit::ReadError& e) {
            e.insideKey(it.key());
            throw;
        }
    }
    return out;
}

TextMap readTextMap(const JsonKit::Json& v) {
    return readObjectOf(v, [](const JsonKit::Json& e) { return JsonKit::readString(e); });
}

}  // namespace

bool sameTexts(const TextMap& a, const TextMap& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), k = b.begin(); i != a.end(); ++i, ++k)
        if (i->first != k->first || !Text::same(i->second, k->second)) return false;
    return true;
}

std::optional<SectionKind> sectionKindFromName(const QString& name) {
    return JsonKit::fromName(sectionKindNames, name.toStdString());
}

bool isMosaic(SectionKind kind) {
    return kind == SectionKind::references || kind == SectionKind::moodboard || kind == SectionKind::cutdowns;
}

JsonKit::Json BoxFrame::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["x"] = x;
    j["y"] = y;
    j["width"] = width;
    j["height"] = height;
    JsonKit::putOptional(j, "z", z);
    return j;
}

BoxFrame BoxFrame::fromJson(const JsonKit::Json& j) {
    BoxFrame f;
    f.x = JsonKit::require<double>(j, "x");
    f.y = JsonKit::require<double>(j, "y");
    f.width = JsonKit::require<double>(j, "width");
    f.height = JsonKit::require<double>(j, "height");
    f.z = JsonKit::optional<double>(j, "z");
    return f;
}

bool HeroVideo::operator==(const HeroVideo& o) const {
    return Text::same(path, o.path) && Text::same(name, o.name) && duration == o.duration && aspect == o.aspect &&
           sameOptionalText(copy, o.copy);
}

JsonKit::Json HeroVideo::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["path"] = JsonKit::text(path);
    j["name"] = JsonKit::text(name);
    j["duration"] = duration;
    j["aspect"] = aspect;
    JsonKit::putOptional(j, "copy", copy);
    return j;
}

HeroVideo HeroVideo::fromJson(const JsonKit::Json& j) {
    HeroVideo v;
    v.path = JsonKit::require<QString>(j, "path");
    v.name = JsonKit::require<QString>(j, "name");
    v.duration = JsonKit::require<double>(j, "duration");
    v.aspect = JsonKit::require<double>(j, "aspect");
    v.copy = JsonKit::optional<QString>(j, "copy");
    return v;
}

bool BoardSection::operator==(const BoardSection& o) const {
    const auto sameFills = fills.has_value() == o.fills.has_value() && (!fills || sameTexts(*fills, *o.fills));
    const auto sameRows = [&] {
        if (removedRows.has_value() != o.removedRows.has_value()) return false;
        if (!removedRows) return true;
        return std::equal(removedRows->begin(), removedRows->end(), o.removedRows->begin(), o.removedRows->end(),
                          [](const QString& a, const QString& b) { return Text::same(a, b); });
    };
    return id == o.id && kind == o.kind && Text::same(title, o.title) && items == o.items &&
           sameTexts(text, o.text) && x == o.x && y == o.y && width == o.width && height == o.height &&
           boxes == o.boxes && sameFills && sameRows() && budget == o.budget;
}

JsonKit::Json BoardSection::toJson() const {
    JsonKit::Json j = JsonKit::Json::object();
    j["id"] = JsonKit::uuid(id);
    j["kind"] = JsonKit::enumValue(sectionKindNames, kind);
    j["title"] = JsonKit::text(title);
    j["items"] = JsonKit::put(items);
    j["text"] = textMapJson(text);
    JsonKit::putOptional(j, "x", x);
    JsonKit::putOptional(j, "y", y);
    JsonKit::putOptional(j, "width", width);
    JsonKit::putOptional(j, "height", height);
    if (boxes) {
        JsonKit::Json b = JsonKit::Json::object();
        for (const auto& [k, f] : *boxes) b[k.toStdString()] = f.toJson();
        j["boxes"] = b;
    }
    if (fills) j["fills"] = textMapJson(*fills);
    JsonKit::putOptional(j, "removedRows", removedRows);
    JsonKit::putOptional(j, "budget", budget);
    return j;
}

BoardSection BoardSection::fromJson(const JsonKit::Json& j) {
    BoardSection s;
    s.id = JsonKit::require<QUuid>(j, "id");
    s.kind = JsonKit::require(j, "kind", [](const JsonKit::Json& v) { return JsonKit::readEnum(v, sectionKindNames); });
    s.title = JsonKit::require<QString>(j, "title");
    s.items = JsonKit::require<std::vector<MediaItem>>(j, "items");
    s.text = JsonKit::require(j, "text", readTextMap);
    s.x = JsonKit::optional<double>(j, "x");
    s.y = JsonKit::optional<double>(j, "y");
    s.width = JsonKit::optional<double>(j, "width");
    s.height = JsonKit::optional<double>(j, "height");
    s.boxes = JsonKit::optional(j, "boxes", [](const JsonKit::Json& v) {
        return readObjectOf(v, [](const JsonKit::Json& e) { return BoxFrame::fromJson(e); });
    });
    s.fills = JsonKit::optional(j, "fills", readTextMap);
    s.removedRows = JsonKit::optional<std::vector<QString>>(j, "removedRows");
    s.budget = JsonKit::optional<Budget>(j, "budget");
    return s;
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

bool includesShotList(LayoutKind kind) {
    return kind == LayoutKind::production || kind == LayoutKind::story || kind == LayoutKind::social;
}

std::vector<LayoutKind> offered() { return {LayoutKind::production, LayoutKind::blank}; }

SectionPlan budgetPlan() { return {SectionKind::budget, "Budget", 680}; }

namespace {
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

double width(LayoutKind layout, SectionKind section) {
    for (const SectionPlan& p : sections(layout))
        if (p.kind == section) return p.width;
    for (const SectionPlan& p : sections(LayoutKind::production))
        if (p.kind == section) return p.width;
    if (budgetPlan().kind == section) return budgetPlan().width;
    return 560;
}

}  // namespace Layouts
}  // namespace wendle
