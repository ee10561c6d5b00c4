/*
 * Compares shots and scenes, writes and reads them as JSON, reorders them and exports them as CSV.
 * The field tables drive both directions of the JSON, while equality is spelled out by hand, so a
 * new field has to be added in both places. The list operations change the caller's vector in
 * place and find shots by id. add, remove and the moves finish with renumber once they have
 * changed the list, so the numbers follow the order; groupBySetup reorders without it.
 */
#include "WendleCore/Production/ShotList.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"
#include "WendleCore/Production/Csv.h"

#include <algorithm>

namespace wendle {

QString code(Framing f) { return QString::fromLatin1(JsonKit::nameOf(framingCodes, f)); }

// The wording is separate from the stored code: mediumClose is saved as "MCU" and shown as "Medium
// close". A new framing needs a case here as well as its rows in framingCodes and allFramings.
QString name(Framing f) {
    switch (f) {
        case Framing::extraWide: return QStringLiteral("Extra wide");
        case Framing::wide: return QStringLiteral("Wide");
        case Framing::medium: return QStringLiteral("Medium");
        case Framing::mediumClose: return QStringLiteral("Medium close");
        case Framing::closeUp: return QStringLiteral("Close-up");
        case Framing::extremeClose: return QStringLiteral("Extreme close");
        case Framing::still: return QStringLiteral("Still");
        case Framing::various: return QStringLiteral("Various");
    }
    // Reached only by a value outside the enumeration, which gets an empty text.
    return {};
}

std::optional<Framing> framingFromCode(const QString& text) { return JsonKit::fromName(framingCodes, text.toStdString()); }

QString name(Movement m) { return QString::fromLatin1(JsonKit::nameOf(movementNames, m)); }

std::optional<Movement> movementFromName(const QString& text) {
    return JsonKit::fromName(movementNames, text.toStdString());
}

namespace {

// A missing text and an empty one differ here, although groupBySetup puts them together. Once
// has_value agrees, testing a alone is enough before both are read.
bool sameOptional(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || Text::same(*a, *b));
}

}  // namespace

// The summary and the frame alone decide: a shot with just a lens or an angle filled in is still
// blank.
bool Shot::isBlank() const { return !frame && summary.trimmed().isEmpty(); }

// Written out because a defaulted comparison would use QString's own ==, which tells an "é" in one
// character from an "e" with a combining accent. A field left out here would make shots that
// differ in it compare equal.
bool Shot::operator==(const Shot& o) const {
    return id == o.id && Text::same(number, o.number) && Text::same(summary, o.summary) && framing == o.framing &&
           Text::same(angle, o.angle) && movement == o.movement && Text::same(lens, o.lens) && Text::same(fps, o.fps) &&
           Text::same(length, o.length) && Text::same(audio, o.audio) && Text::same(talent, o.talent) &&
           frame == o.frame && mustHave == o.mustHave && done == o.done && sameOptional(setup, o.setup);
}

// Read by both toJson and fromJson. The quoted names are the stored keys, so renaming one cuts the
// link to data already saved under it. The two enumerations go through their name tables, so
// changing a text there changes the stored form too.
constexpr auto shotFields = JsonRecord::fields(
    JsonRecord::field("id", &Shot::id),
    JsonRecord::field("number", &Shot::number),
    JsonRecord::field("summary", &Shot::summary),
    JsonRecord::field("framing", &Shot::framing, framingCodes),
    JsonRecord::field("angle", &Shot::angle),
    JsonRecord::field("movement", &Shot::movement, movementNames),
    JsonRecord::field("lens", &Shot::lens),
    JsonRecord::field("fps", &Shot::fps),
    JsonRecord::field("length", &Shot::length),
    JsonRecord::field("audio", &Shot::audio),
    JsonRecord::field("talent", &Shot::talent),
    JsonRecord::field("frame", &Shot::frame),
    JsonRecord::field("mustHave", &Shot::mustHave),
    JsonRecord::field("done", &Shot::done),
    JsonRecord::field("setup", &Shot::setup));

JsonKit::Json Shot::toJson() const {
    return JsonRecord::write(*this, shotFields);
}

Shot Shot::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<Shot>(j, shotFields);
}

// The order of the shots counts, and each pair is compared with Shot's own ==.
bool ShotScene::operator==(const ShotScene& o) const {
    return id == o.id && Text::same(title, o.title) && Text::same(location, o.location) && Text::same(day, o.day) &&
           shots == o.shots;
}

// The names here are stored keys as well, under the same rule as in shotFields.
constexpr auto shotSceneFields = JsonRecord::fields(
    JsonRecord::field("id", &ShotScene::id),
    JsonRecord::field("title", &ShotScene::title),
    JsonRecord::field("location", &ShotScene::location),
    JsonRecord::field("day", &ShotScene::day),
    JsonRecord::field("shots", &ShotScene::shots));

JsonKit::Json ShotScene::toJson() const {
    return JsonRecord::write(*this, shotSceneFields);
}

ShotScene ShotScene::fromJson(const JsonKit::Json& j) {
    return JsonRecord::read<ShotScene>(j, shotSceneFields);
}

namespace ShotList {

namespace {

// Signed, so that a negative position can be compared and clamped, and "count - 1" of an empty
// list is -1 and not a huge number.
std::int64_t count(const auto& list) { return static_cast<std::int64_t>(list.size()); }

}  // namespace

// Looks through the scenes in order and stops at the first hit. The place holds bare indexes, so
// it is out of date as soon as a shot is added, removed or moved.
std::optional<Place> locate(const QUuid& shot, const std::vector<ShotScene>& scenes) {
    for (std::int64_t s = 0; s < count(scenes); ++s) {
        const auto& shots = scenes[s].shots;
        for (std::int64_t i = 0; i < count(shots); ++i)
            if (shots[i].id == shot) return Place{s, i};
    }
    return std::nullopt;
}

// The count does not restart per scene: scenes of two and three shots get 1, 2 and 3, 4, 5. A
// number set by hand is overwritten.
void renumber(std::vector<ShotScene>& scenes) {
    std::int64_t n = 1;
    for (ShotScene& scene : scenes)
        for (Shot& shot : scene.shots) shot.number = QString::number(n++);
}

QUuid add(Shot shot, std::int64_t scene, std::vector<ShotScene>& scenes) {
    // Has to come before the clamp, whose upper bound would be -1 with no scenes, below its lower
    // bound.
    if (scenes.empty()) scenes.push_back(ShotScene{QUuid::createUuid(), QStringLiteral("Scene 1"), {}, {}, {}});
    // With three scenes, 7 becomes 2 and -1 becomes 0.
    const std::int64_t target = std::clamp<std::int64_t>(scene, 0, count(scenes) - 1);
    // Taken before the shot is moved into the list.
    const QUuid id = shot.id;
    scenes[target].shots.push_back(std::move(shot));
    renumber(scenes);
    return id;
}

// The returned shot keeps the number it had, since renumber runs after it has left the list.
std::optional<Shot> remove(const QUuid& shot, std::vector<ShotScene>& scenes) {
    const auto place = locate(shot, scenes);
    if (!place) return std::nullopt;
    auto& shots = scenes[place->scene].shots;
    Shot removed = std::move(shots[place->shot]);
    shots.erase(shots.begin() + place->shot);
    renumber(scenes);
    return removed;
}

// The index counts positions after the shot has been taken out: in A B C, moving A to 1 gives B A
// C and moving it to 2 gives B C A. The index is clamped, but a scene out of range is refused,
// unlike in add.
void move(const QUuid& shot, std::int64_t scene, std::int64_t index, std::vector<ShotScene>& scenes) {
    const auto place = locate(shot, scenes);
    // Checked before the shot is taken out, so a refused move cannot lose it.
    if (!place || scene < 0 || scene >= count(scenes)) return;
    auto& from = scenes[place->scene].shots;
    Shot moving = std::move(from[place->shot]);
    from.erase(from.begin() + place->shot);
    auto& to = scenes[scene].shots;
    const std::int64_t at = std::clamp<std::int64_t>(index, 0, count(to));
    to.insert(to.begin() + at, std::move(moving));
    renumber(scenes);
}

void move(const QUuid& shot, const QUuid& nextTo, bool after, std::vector<ShotScene>& scenes) {
    // Once taken out, a shot could not be found as its own neighbour.
    if (shot == nextTo) return;
    const auto place = locate(shot, scenes);
    if (!place) return;
    auto& from = scenes[place->scene].shots;
    Shot moving = std::move(from[place->shot]);
    from.erase(from.begin() + place->shot);
    // Looked up after the erase, because that may shift the neighbour. Moving A after C in A B C
    // leaves B C with C at 1, so A goes in at 2; the earlier position of C would give 3, past the
    // end.
    const auto other = locate(nextTo, scenes);
    if (!other) {
        // The neighbour is missing: the shot returns to its old position, and the numbers still
        // hold without renumber.
        from.insert(from.begin() + place->shot, std::move(moving));
        return;
    }
    auto& to = scenes[other->scene].shots;
    to.insert(to.begin() + other->shot + (after ? 1 : 0), std::move(moving));
    renumber(scenes);
}

// Collects the distinct setups first, then goes through the shots once per setup. Setups B, none,
// A, B become B, B, none, A. A missing setup and an empty one share a key.
void groupBySetup(ShotScene& scene) {
    std::vector<QString> keys;
    for (const Shot& s : scene.shots) {
        const QString key = s.setup.value_or(QString());
        if (std::none_of(keys.begin(), keys.end(), [&](const QString& k) { return Text::same(k, key); }))
            keys.push_back(key);
    }
    std::vector<Shot> ordered;
    ordered.reserve(scene.shots.size());
    // The keys are distinct, so each shot is copied under just one of them and none is lost or
    // doubled.
    for (const QString& key : keys)
        for (const Shot& s : scene.shots)
            if (Text::same(s.setup.value_or(QString()), key)) ordered.push_back(s);
    scene.shots = std::move(ordered);
}

// Compares texts, not dates: "3 March" and "3 Mar" are two days. The texts come back trimmed, the
// form that shots expects.
std::vector<QString> days(const std::vector<ShotScene>& scenes) {
    std::vector<QString> out;
    for (const ShotScene& scene : scenes) {
        const QString day = Text::trimmed(scene.day);
        if (day.isEmpty()) continue;
        if (std::none_of(out.begin(), out.end(), [&](const QString& d) { return Text::same(d, day); }))
            out.push_back(day);
    }
    return out;
}

// Without a day the shots of all scenes are returned. Only the scene's side is trimmed, so the
// given day must be trimmed already, as those from days are. The pairs are copies, each with its
// whole scene, so changing them does not change the list.
std::vector<std::pair<ShotScene, Shot>> shots(const std::optional<QString>& day, const std::vector<ShotScene>& scenes) {
    std::vector<std::pair<ShotScene, Shot>> out;
    for (const ShotScene& scene : scenes) {
        if (day && !Text::same(Text::trimmed(scene.day), *day)) continue;
        for (const Shot& shot : scene.shots) out.emplace_back(scene, shot);
    }
    return out;
}

QString csv(const std::vector<ShotScene>& scenes) {
    const auto quote = [](const QString& s) { return Csv::field(s, Csv::QuoteCarriageReturn::no); };
    QString out;
    QStringList titles;
    // The titles and the cells of the row below are matched by position alone, so a new column
    // must go into both lists at the same place.
    for (const char* t : {"Scene", "Location", "Day", "#", "Description", "Framing", "Angle", "Movement", "Lens", "FPS",
                          "Length", "Audio", "Talent", "Must have", "Done"})
        titles.push_back(quote(QString::fromLatin1(t)));
    out += Csv::row(titles);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const ShotScene& scene = scenes[i];
        // The number is the scene's position, counted from 1: the second scene "Kitchen" becomes
        // "2. Kitchen". A scene without shots adds no row but still takes up its number.
        const QString sceneName = QString::number(i + 1) + QStringLiteral(". ") + scene.title;
        for (const Shot& s : scene.shots) {
            out += Csv::row({quote(sceneName), quote(scene.location), quote(scene.day), quote(s.number),
                             quote(s.summary), quote(name(s.framing)), quote(s.angle), quote(name(s.movement)),
                             quote(s.lens), quote(s.fps), quote(s.length), quote(s.audio), quote(s.talent),
                             s.mustHave ? QStringLiteral("yes") : QString(), s.done ? QStringLiteral("yes") : QString()});
        }
    }
    return out;
}

}  // namespace ShotList
}  // namespace wendle
