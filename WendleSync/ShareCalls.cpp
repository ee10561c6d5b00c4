/*
 * Each operation of the share service becomes one HTTP call here: a JSON body is built and dumped,
 * `request` sends it under the server's base address, and an answer that carries data is read back
 * into typed values. `bodyOf` and `readReply` stand at the two ends, so JSON trouble surfaces as a
 * DataProblem that tells which side it was on, while refusals and network trouble come as the
 * exceptions of `exchange` and `classify`. The calls are independent of each other and keep
 * nothing between them.
 */
#include "WendleSync/ShareServer.h"

#include "Common/JsonRecord.h"

// The service's calls: paths under api/, JSON bodies with sorted keys and no
// spaces, identifiers as upper-case UUID text, dates as internet date-time
// text, and only the digest of a link token.
namespace wendle {

namespace {

using JsonKit::Json;

const QByteArray kJson = QByteArrayLiteral("application/json");

// QUuid writes its digits in lower case, so the upper-casing is needed. The result holds only hex
// digits and hyphens and can stand in a path as it is.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Runs while the arguments of `request` are worked out, hence before the gate in `exchange`: a
// body that can't be written is reported even while sharing is switched off.
QByteArray bodyOf(const Json& j) {
    auto text = JsonKit::dump(j);
    if (!text) throw ShareServer::DataProblem(ShareServer::DataProblem::Side::request, text.problem());
    return QByteArray::fromStdString(*text);
}

// The whole answer read with `read`, or DataProblem; nothing partial.
template <class T, class Read>
T readReply(const QByteArray& bytes, Read&& read) {
    // The view borrows the bytes, with their length given, so a zero byte does not cut the text
    // short.
    auto parsed = JsonKit::parse(std::string_view(bytes.constData(), bytes.size()));
    if (!parsed) throw ShareServer::DataProblem(ShareServer::DataProblem::Side::reply, parsed.problem());
    // Well-formed JSON may still lack the expected shape; that failure too counts as the reply's.
    auto result = JsonKit::read<T>(*parsed, read);
    if (!result) throw ShareServer::DataProblem(ShareServer::DataProblem::Side::reply, result.problem());
    return std::move(result).value();
}

}  // namespace

namespace {

// One table serves both writing and reading, so a name changed here changes both directions at
// once.
constexpr auto activityFields = JsonRecord::fields(
    JsonRecord::field("id", &ShareServer::LinkActivity::id), JsonRecord::field("opens", &ShareServer::LinkActivity::opens),
    JsonRecord::field("openings", &ShareServer::LinkActivity::openings),
    JsonRecord::field("replies", &ShareServer::LinkActivity::replies));

// The bodies and answers of the calls that carry one list each.
struct Hashes {
    std::vector<QString> hashes;
};
struct Missing {
    std::vector<QString> missing;
};
struct Links {
    std::vector<ShareServer::LinkActivity> links;
};
struct Ticks {
    std::vector<PhoneTick> ticks;
};
// Each table names the single key around its list, as in {"hashes": ["..."]}; the key is part of
// what the server sees or sends.
constexpr auto hashesFields = JsonRecord::fields(JsonRecord::field("hashes", &Hashes::hashes));
constexpr auto missingFields = JsonRecord::fields(JsonRecord::field("missing", &Missing::missing));
constexpr auto linksFields = JsonRecord::fields(JsonRecord::field("links", &Links::links));
constexpr auto ticksFields = JsonRecord::fields(JsonRecord::field("ticks", &Ticks::ticks));

}  // namespace

// The date form must be the same as in `fromJson`, or written openings would not read back.
Json ShareServer::LinkActivity::toJson() const {
    return JsonRecord::write(*this, activityFields, JsonKit::DateForm::internet);
}

ShareServer::LinkActivity ShareServer::LinkActivity::fromJson(const Json& j) {
    return JsonRecord::read<LinkActivity>(j, activityFields, JsonKit::DateForm::internet);
}

// Sends {"hashes": [...]} and unwraps {"missing": [...]}. An empty list still costs a call.
std::vector<QString> ShareServer::missing(const std::vector<QString>& hashes) const {
    const Json body = JsonRecord::write(Hashes{hashes}, hashesFields);
    const QByteArray reply = request("POST", QStringLiteral("api/media/missing"), bodyOf(body), kJson);
    return readReply<std::vector<QString>>(reply, [](const Json& j) {
        return JsonRecord::read<Missing>(j, missingFields).missing;
    });
}

// The body is the raw bytes under their own type, not JSON. The hash is taken as given and not
// computed here, so the caller must pass the one belonging to these bytes.
void ShareServer::upload(const QByteArray& bytes, const WebFingerprint& hash, const QString& type,
                         std::shared_ptr<const std::atomic<bool>> stop) const {
    request("PUT", QStringLiteral("api/media/") + hash.text(), bytes, type.toUtf8(), std::move(stop));
}

void ShareServer::putBoard(const ShareSnapshot& snapshot) const {
    // What goes out is the snapshot's `forServer` form, not the snapshot as held here; the dump is
    // done before the call starts.
    const QByteArray body = bodyOf(snapshot.forServer().toJson());
    request("PUT", QStringLiteral("api/boards/") + idText(snapshot.boardID), body, kJson);
}

void ShareServer::putLink(const ShareLink& link, const QUuid& board, const ShareOptions& options) const {
    Json body = Json::object();
    body["board"] = JsonKit::uuid(board);
    body["tokenHash"] = JsonKit::text(tokenHash(link.token));
    body["options"] = Json{{"approve", options.askToApprove},
                           {"comments", options.allowComments},
                           {"download", options.allowDownload}};
    // Without a password the key is still written, as null, unlike "applied" and "made" below,
    // which are left out when unset.
    body["password"] = options.password ? JsonKit::text(*options.password) : Json(nullptr);
    request("PUT", QStringLiteral("api/links/") + idText(link.id), bodyOf(body), kJson);
}

// A link the server no longer has answers 404, which arrives as a notOnServer problem: a caller
// for whom "already gone" is good enough must catch it.
void ShareServer::revoke(const QUuid& link, std::shared_ptr<const std::atomic<bool>> stop) const {
    request("DELETE", QStringLiteral("api/links/") + idText(link), std::nullopt, std::nullopt, std::move(stop));
}

std::vector<ShareServer::LinkActivity> ShareServer::activity(const QUuid& board) const {
    // Goes to `exchange` directly because `request` has no parameter for a reply limit; `classify`
    // must then be applied by hand, or an error's body would be read as activity.
    const QByteArray reply = classify(exchange("GET", QStringLiteral("api/boards/%1/activity").arg(idText(board)),
                                               std::nullopt, std::nullopt, nullptr, false, {}, nullptr,
                                               kActivityReplyLimit));
    return readReply<std::vector<LinkActivity>>(reply, [](const Json& j) {
        return JsonRecord::read<Links>(j, linksFields).links;
    });
}

void ShareServer::putShootDay(const ShootDaySnapshot& snapshot, const PhoneLink& link) const {
    Json body = Json::object();
    body["tokenHash"] = JsonKit::text(tokenHash(link.token));
    body["snapshot"] = snapshot.forServer().toJson();
    // Left out altogether when the link has none.
    if (link.applied) body["applied"] = *link.applied;
    request("PUT", QStringLiteral("api/shootdays/") + idText(snapshot.boardID), bodyOf(body), kJson);
}

std::vector<PhoneTick> ShareServer::phoneTicks(const QUuid& board) const {
    const QByteArray reply = request("GET", QStringLiteral("api/shootdays/%1/ticks").arg(idText(board)));
    return readReply<std::vector<PhoneTick>>(reply, [](const Json& j) {
        return JsonRecord::read<Ticks>(j, ticksFields).ticks;
    });
}

void ShareServer::pushTicks(const QUuid& board, const std::vector<PhoneTick>& ticks) const {
    // Made as an array from the start, so no ticks gives {"ticks": []} and not null.
    Json list = Json::array();
    for (const PhoneTick& t : ticks) {
        Json one = Json::object();
        one["shot"] = JsonKit::uuid(t.shot);
        one["done"] = t.done;
        if (t.made) one["made"] = *t.made;
        list.push_back(std::move(one));
    }
    Json body = Json::object();
    body["ticks"] = std::move(list);
    request("POST", QStringLiteral("api/shootdays/%1/ticks").arg(idText(board)), bodyOf(body), kJson);
}

// Ends the phone's access by the board's id, where `revoke` takes the link's own id.
void ShareServer::revokeShootDay(const QUuid& board, std::shared_ptr<const std::atomic<bool>> stop) const {
    request("DELETE", QStringLiteral("api/shootdays/") + idText(board), std::nullopt, std::nullopt, std::move(stop));
}

}  // namespace wendle
