/*
 * Builds the JSON schemas for two records and turns JSON answers back into them. Both schema
 * methods list their properties and pass them to one shared builder, so the two schemas follow the
 * same rules. Each fromJson reads the same property names through JsonKit::require, and table
 * regroups a filled BriefBoxes under box keys. A property's name stands in both schema and
 * fromJson, so the two must change together.
 */
#include "WendleWriting/WriterRecords.h"

#include <initializer_list>

namespace wendle::WriterRecords {

namespace {

enum class PropertyType { text, list };

// Holds bare pointers and owns no text; the callers here pass string literals, which live as long
// as the program.
struct Property {
    const char* name;
    PropertyType type;
    const char* description;
};

// Describes one flat object. A text property named goal, for example, becomes an entry goal of
// type string under properties, and goal is also added to required.
Json recordSchema(std::initializer_list<Property> properties) {
    Json props = Json::object();
    Json required = Json::array();
    for (const Property& p : properties) {
        Json one = Json::object();
        if (p.type == PropertyType::list) {
            one["type"] = "array";
            // Entries are plain strings, to match the Strings that fromJson reads for a list.
            one["items"] = Json{{"type", "string"}};
        } else {
            one["type"] = "string";
        }
        one["description"] = p.description;
        // Names must differ within one record: a repeated name would overwrite the earlier entry
        // here, yet be added to required a second time.
        props[p.name] = std::move(one);
        required.push_back(p.name);
    }
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = std::move(props);
    schema["required"] = std::move(required);
    schema["additionalProperties"] = false;
    return schema;
}

using Strings = std::vector<QString>;

QStringList asList(const Strings& entries) { return QStringList(entries.begin(), entries.end()); }

}  // namespace

Json Lines::schema() {
    return recordSchema({{"lines", PropertyType::list, "One entry per item, each short and plain. Only items in the notes."}});
}

Lines Lines::fromJson(const Json& v) { return {JsonKit::require<Strings>(v, "lines")}; }

Json BriefBoxes::schema() {
    // Since every property is required, the descriptions ask for an empty value where the brief is
    // silent; leaving the property out would make fromJson fail.
    return recordSchema({
        {"goal", PropertyType::text,
         "A short overview that sells the project, three or four sentences at most: start with a strong verb, say what "
         "we'll make, for whom and the idea, then how the campaign is made up and how it should feel. No shot-by-shot "
         "detail or invented imagery. Empty if the brief doesn't say."},
        {"deliverables", PropertyType::list,
         "Only the videos and photos the client will get (films, cut-downs, reels, stills). Never props, kit, food, "
         "furniture, wardrobe or places: those go in kit. One short dot point each, two to six words: the thing, then "
         "its length or aspect ratios after a middle dot only if the brief gives them. No sentences. Empty if none."},
        {"wants", PropertyType::list,
         "One entry per thing the client asks for (the look, people, product, must-haves), two to six words each. Empty "
         "if none."},
        {"locations", PropertyType::list,
         "One entry per place, with a short note after a middle dot only if the brief gives one. Empty if none."},
        {"shootDays", PropertyType::list,
         "One entry per shoot day: the date as the brief writes it, then a call time only if the brief gives one. Empty "
         "if none."},
        {"tone", PropertyType::list,
         "Three to five words or short phrases from the brief that describe the feel. Empty if the brief doesn't "
         "describe one."},
        {"talent", PropertyType::list,
         "One entry per person named in the brief: name, a middle dot, then role. Empty if nobody is named."},
        {"kit", PropertyType::list,
         "One entry per piece of clothing or object the brief names, in the brief's own words. Never a category name "
         "on its own. Empty if the brief names none."},
        {"idea", PropertyType::text, "The idea in two or three full sentences. Empty if the brief doesn't give one."},
        {"approach", PropertyType::text,
         "Camera, light and edit in a short paragraph. Empty if the brief doesn't say."},
        {"nextSteps", PropertyType::list, "One entry per next step. Empty if the brief doesn't say."},
    });
}

// The type given to require has to fit the schema's: QString for a text property, Strings for a
// list.
BriefBoxes BriefBoxes::fromJson(const Json& v) {
    BriefBoxes b;
    b.goal = JsonKit::require<QString>(v, "goal");
    b.deliverables = JsonKit::require<Strings>(v, "deliverables");
    b.wants = JsonKit::require<Strings>(v, "wants");
    b.locations = JsonKit::require<Strings>(v, "locations");
    b.shootDays = JsonKit::require<Strings>(v, "shootDays");
    b.tone = JsonKit::require<Strings>(v, "tone");
    b.talent = JsonKit::require<Strings>(v, "talent");
    b.kit = JsonKit::require<Strings>(v, "kit");
    b.idea = JsonKit::require<QString>(v, "idea");
    b.approach = JsonKit::require<QString>(v, "approach");
    b.nextSteps = JsonKit::require<Strings>(v, "nextSteps");
    return b;
}

// Two keys differ from the property names: locations is filed under location and shootDays under
// days. An empty list property gives no entries, while an empty goal, idea or approach still gives
// one empty entry. Tone does too, because it is joined first: warm and calm become the single
// entry "warm · calm", and no phrases become one empty string.
std::vector<std::pair<QString, QStringList>> BriefBoxes::table() const {
    return {
        {QStringLiteral("goal"), {goal}},
        {QStringLiteral("deliverables"), asList(deliverables)},
        {QStringLiteral("wants"), asList(wants)},
        {QStringLiteral("location"), asList(locations)},
        {QStringLiteral("days"), asList(shootDays)},
        {QStringLiteral("tone"), {asList(tone).join(QStringLiteral(" \u00B7 "))}},
        {QStringLiteral("talent"), asList(talent)},
        {QStringLiteral("kit"), asList(kit)},
        {QStringLiteral("idea"), {idea}},
        {QStringLiteral("approach"), {approach}},
        {QStringLiteral("nextSteps"), asList(nextSteps)},
    };
}

}  // namespace wendle::WriterRecords
