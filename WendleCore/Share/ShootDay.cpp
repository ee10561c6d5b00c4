/*
 * Converts a shoot day for the crew's phones, the link that belongs to it and the ticks of its
 * shots to and from JSON. The snapshot nests scenes, which nest shots, and may hold a whole client
 * page with a media table of its own. For a shoot day that is to be sent, forServer comes before
 * toJson, since toJson writes the media sources as they stand. PhoneLink and PhoneTick share one
 * pair of millisecond converters, and the range rule is applied on reading.
 */
#include "WendleCore/Share/ShootDay.h"

#include "Common/JsonRecord.h"
#include "WendleCore/Share/ShareServers.h"
#include "WendleCore/Share/ShareState.h"

#include <ostream>

namespace wendle {

using JsonKit::DateForm;
using JsonKit::Json;

ShootDaySnapshot::Shot::Shot(QUuid id, QString number, QString summary, QString framing, QString movement,
                             QString lens, QString talent, bool must, bool done, std::optional<QString> frame)
    : id(id), number(std::move(number)), summary(std::move(summary)), framing(std::move(framing)),
      movement(std::move(movement)), lens(std::move(lens)), talent(std::move(talent)), must(must), done(done),
      frame(std::move(frame)) {}

using DayShot = ShootDaySnapshot::Shot;
// `frame` is a bare key and each field is read alone, so a shot whose frame has no entry in the
// snapshot's media still reads; a lookup has to allow for that.
constexpr auto dayShotFields = JsonRecord::fields(
    JsonRecord::field("id", &DayShot::id), JsonRecord::field("number", &DayShot::number),
    JsonRecord::field("summary", &DayShot::summary), JsonRecord::field("framing", &DayShot::framing),
    JsonRecord::field("movement", &DayShot::movement), JsonRecord::field("lens", &DayShot::lens),
    JsonRecord::field("talent", &DayShot::talent), JsonRecord::field("must", &DayShot::must),
    JsonRecord::field("done", &DayShot::done), JsonRecord::field("frame", &DayShot::frame));

JsonKit::Json ShootDaySnapshot::Shot::toJson() const { return JsonRecord::write(*this, dayShotFields); }

ShootDaySnapshot::Shot ShootDaySnapshot::Shot::fromJson(const Json& j) { return JsonRecord::read<Shot>(j, dayShotFields); }

using DayScene = ShootDaySnapshot::Scene;
// `shots` is required: a scene with no shots needs the key with an empty list. Each shot in it
// follows dayShotFields, so a change there changes the scene's JSON too.
constexpr auto daySceneFields = JsonRecord::fields(
    JsonRecord::field("id", &DayScene::id), JsonRecord::field("title", &DayScene::title),
    JsonRecord::field("location", &DayScene::location), JsonRecord::field("day", &DayScene::day),
    JsonRecord::field("shots", &DayScene::shots));

JsonKit::Json ShootDaySnapshot::Scene::toJson() const { return JsonRecord::write(*this, daySceneFields); }

ShootDaySnapshot::Scene ShootDaySnapshot::Scene::fromJson(const Json& j) { return JsonRecord::read<Scene>(j, daySceneFields); }

ShootDaySnapshot::ShootDaySnapshot(QUuid boardID, QString title, QString studio, std::vector<QString> days,
                                   std::vector<Scene> scenes, ShareMediaTable media)
    : boardID(boardID), title(std::move(title)), studio(std::move(studio)), days(std::move(days)),
      scenes(std::move(scenes)), media(std::move(media)) {}

ShootDaySnapshot ShootDaySnapshot::forServer() const {
    ShootDaySnapshot copy = *this;
    copy.media = withoutSources(media);
    // The board page has a media table of its own, so clearing only this snapshot's table would
    // leave that page's local paths in the copy. The test keeps an absent page absent.
    if (board) copy.board = board->forServer();
    return copy;
}

constexpr auto shootDayFields = JsonRecord::fields(
    JsonRecord::field("version", &ShootDaySnapshot::version), JsonRecord::field("boardID", &ShootDaySnapshot::boardID),
    JsonRecord::field("title", &ShootDaySnapshot::title), JsonRecord::field("studio", &ShootDaySnapshot::studio),
    JsonRecord::field("days", &ShootDaySnapshot::days), JsonRecord::field("scenes", &ShootDaySnapshot::scenes),
    JsonRecord::field("media", &ShootDaySnapshot::media),
    JsonRecord::field("board", &ShootDaySnapshot::board), JsonRecord::field("logo", &ShootDaySnapshot::logo),
    JsonRecord::field("hideStudio", &ShootDaySnapshot::hideStudio), JsonRecord::field("preview", &ShootDaySnapshot::preview));

JsonKit::Json ShootDaySnapshot::toJson() const { return JsonRecord::write(*this, shootDayFields); }

ShootDaySnapshot ShootDaySnapshot::fromJson(const Json& j) { return JsonRecord::read<ShootDaySnapshot>(j, shootDayFields); }

namespace {

std::int64_t readMilliseconds(const Json& v) {
    const std::int64_t ms = JsonKit::readWhole(v);
    // Both ends are allowed: 0 and 253402300799999 pass, -1 and 253402300800000 fail. Zero has to
    // pass, as a tick made here carries it in `at`.
    if (ms < 0 || ms > PhoneTick::kLastMillisecond) JsonKit::fail("a time out of range");
    return ms;
}

// Writes without a range check, so code that sets a time has to keep it between 0 and
// kLastMillisecond itself; JSON with another value is refused when read back.
Json milliseconds(const std::int64_t& ms) { return Json(ms); }

}  // namespace

// Milliseconds are whole numbers within a day's range: a field with its own reader.
constexpr auto phoneLinkFields = JsonRecord::fields(
    JsonRecord::field("token", &PhoneLink::token), JsonRecord::field("created", &PhoneLink::created),
    JsonRecord::field("revoked", &PhoneLink::revoked), JsonRecord::field("sent", &PhoneLink::sent),
    JsonRecord::field("applied", &PhoneLink::applied, milliseconds, readMilliseconds),
    JsonRecord::field("sentVersion", &PhoneLink::sentVersion),
    JsonRecord::field("servers", &PhoneLink::servers, &ShareServers::write, &ShareServers::read));

// `form` governs created, revoked and sent; `applied` has its own converters and stays a
// millisecond count in either form.
JsonKit::Json PhoneLink::toJson(DateForm form) const { return JsonRecord::write(*this, phoneLinkFields, form); }


PhoneLink PhoneLink::fromJson(const Json& j, DateForm form) { return JsonRecord::read<PhoneLink>(j, phoneLinkFields, form); }

// Writes the placeholder for the token. Each optional is tested before it is read, so an `applied`
// of 0 prints as 0 and a missing one as "absent".
void PrintTo(const PhoneLink& l, std::ostream* out) {
    *out << "PhoneLink{token: " << kSecretPlaceholder << ", created: " << l.created.sinceReference << ", revoked: ";
    if (l.revoked) *out << l.revoked->sinceReference;
    else *out << "absent";
    *out << ", sent: ";
    if (l.sent) *out << l.sent->sinceReference;
    else *out << "absent";
    *out << ", applied: ";
    if (l.applied) *out << *l.applied;
    else *out << "absent";
    *out << ", sentVersion: " << l.sentVersion.value_or(QStringLiteral("absent")).toStdString() << ", servers: "
         << (l.servers ? ShareServers::text(*l.servers) : "absent") << "}";
}

// `made` may be missing and is then left out, while `at` must be there, even as 0. A tick holds no
// Date, so its toJson and fromJson take no date form.
constexpr auto tickFields = JsonRecord::fields(
    JsonRecord::field("shot", &PhoneTick::shot), JsonRecord::field("done", &PhoneTick::done),
    JsonRecord::field("at", &PhoneTick::at, milliseconds, readMilliseconds),
    JsonRecord::field("made", &PhoneTick::made, milliseconds, readMilliseconds));

JsonKit::Json PhoneTick::toJson() const { return JsonRecord::write(*this, tickFields); }

PhoneTick PhoneTick::fromJson(const Json& j) { return JsonRecord::read<PhoneTick>(j, tickFields); }

}  // namespace wendle
