#include "WendleCore/Share/ShootDay.h"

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

JsonKit::Json ShootDaySnapshot::Shot::toJson() const {
    Json j = Json::object();
    j["id"] = JsonKit::uuid(id);
    j["number"] = JsonKit::text(number);
    j["summary"] = JsonKit::text(summary);
    j["framing"] = JsonKit::text(framing);
    j["movement"] = JsonKit::text(movement);
    j["lens"] = JsonKit::text(lens);
    j["talent"] = JsonKit::text(talent);
    j["must"] = must;
    j["done"] = done;
    JsonKit::putOptional(j, "frame", frame);
    return j;
}

ShootDaySnapshot::Shot ShootDaySnapshot::Shot::fromJson(const Json& j) {
    return Shot(JsonKit::require<QUuid>(j, "id"), JsonKit::require<QString>(j, "number"),
                JsonKit::require<QString>(j, "summary"), JsonKit::require<QString>(j, "framing"),
                JsonKit::require<QString>(j, "movement"), JsonKit::require<QString>(j, "lens"),
                JsonKit::require<QString>(j, "talent"), JsonKit::require<bool>(j, "must"),
                JsonKit::require<bool>(j, "done"), JsonKit::optional<QString>(j, "frame"));
}

JsonKit::Json ShootDaySnapshot::Scene::toJson() const {
    Json j = Json::object();
    j["id"] = JsonKit::uuid(id);
    j["title"] = JsonKit::text(title);
    j["location"] = JsonKit::text(location);
    j["day"] = JsonKit::text(day);
    j["shots"] = JsonKit::put(shots);
    return j;
}

ShootDaySnapshot::Scene ShootDaySnapshot::Scene::fromJson(const Json& j) {
    return Scene(JsonKit::require<QUuid>(j, "id"), JsonKit::require<QString>(j, "title"),
                 JsonKit::require<QString>(j, "location"), JsonKit::require<QString>(j, "day"),
                 JsonKit::require<std::vector<Shot>>(j, "shots"));
}

ShootDaySnapshot::ShootDaySnapshot(QUuid boardID, QString title, QString studio, std::vector<QString> days,
                                   std::vector<Scene> scenes, ShareMediaTable media)
    : boardID(boardID), title(std::move(title)), studio(std::move(studio)), days(std::move(days)),
      scenes(std::move(scenes)), media(std::move(media)) {}

ShootDaySnapshot ShootDaySnapshot::forServer() const {
    ShootDaySnapshot copy = *this;
    copy.media = withoutSources(media);
    if (board) copy.board = board->forServer();
    return copy;
}

JsonKit::Json ShootDaySnapshot::toJson() const {
    Json j = Json::object();
    j["version"] = version;
    j["boardID"] = JsonKit::uuid(boardID);
    j["title"] = JsonKit::text(title);
    j["studio"] = JsonKit::text(studio);
    j["days"] = JsonKit::put(days);
    j["scenes"] = JsonKit::put(scenes);
    j["media"] = mediaTableJson(media);
    JsonKit::putOptional(j, "board", board);
    JsonKit::putOptional(j, "logo", logo);
    JsonKit::putOptional(j, "hideStudio", hideStudio);
    JsonKit::putOptional(j, "preview", preview);
    return j;
}

ShootDaySnapshot ShootDaySnapshot::fromJson(const Json& j) {
    ShootDaySnapshot s;
    s.version = JsonKit::require<std::int64_t>(j, "version");
    s.boardID = JsonKit::require<QUuid>(j, "boardID");
    s.title = JsonKit::require<QString>(j, "title");
    s.studio = JsonKit::require<QString>(j, "studio");
    s.days = JsonKit::require<std::vector<QString>>(j, "days");
    s.scenes = JsonKit::require<std::vector<Scene>>(j, "scenes");
    s.media = JsonKit::require(j, "media", readMediaTable);
    s.board = JsonKit::optional<ShareSnapshot>(j, "board");
    s.logo = JsonKit::optional<ShareLogo>(j, "logo");
    s.hideStudio = JsonKit::optional<bool>(j, "hideStudio");
    s.preview = JsonKit::optional<WebFingerprint>(j, "preview");
    return s;
}

JsonKit::Json PhoneLink::toJson(DateForm form) const {
    Json j = Json::object();
    j["token"] = JsonKit::text(token);
    j["created"] = JsonKit::date(created, form);
    JsonKit::putOptionalDate(j, "revoked", revoked, form);
    JsonKit::putOptionalDate(j, "sent", sent, form);
    JsonKit::putOptional(j, "applied", applied);
    JsonKit::putOptional(j, "sentVersion", sentVersion);
    return j;
}

namespace {

std::int64_t readMilliseconds(const Json& v) {
    const std::int64_t ms = JsonKit::readWhole(v);
    if (ms < 0 || ms > PhoneTick::kLastMillisecond) JsonKit::fail("a time out of range");
    return ms;
}

}  // namespace

PhoneLink PhoneLink::fromJson(const Json& j, DateForm form) {
    PhoneLink l;
    l.token = JsonKit::require<QString>(j, "token");
    l.created = JsonKit::requireDate(j, "created", form);
    l.revoked = JsonKit::optionalDate(j, "revoked", form);
    l.sent = JsonKit::optionalDate(j, "sent", form);
    l.applied = JsonKit::optional(j, "applied", readMilliseconds);
    l.sentVersion = JsonKit::optional<QString>(j, "sentVersion");
    return l;
}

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
    *out << ", sentVersion: " << l.sentVersion.value_or(QStringLiteral("absent")).toStdString() << "}";
}

JsonKit::Json PhoneTick::toJson() const {
    Json j = Json::object();
    j["shot"] = JsonKit::uuid(shot);
    j["done"] = done;
    j["at"] = at;
    JsonKit::putOptional(j, "made", made);
    return j;
}

PhoneTick PhoneTick::fromJson(const Json& j) {
    return PhoneTick(JsonKit::require<QUuid>(j, "shot"), JsonKit::require<bool>(j, "done"),
                     JsonKit::require(j, "at", readMilliseconds), JsonKit::optional(j, "made", readMilliseconds));
}

}  // namespace wendle
