/*
 * Sends sealed pieces and packages to the server, and fetches, lists and deletes them. Bodies and
 * replies go through the JSON helpers at the top, which turn a failure into a DataProblem that
 * says which side was at fault. Single pieces go by name through a retry loop, and a fetched piece
 * is opened in its own buffer while it arrives, then checked against its name before it is handed
 * out. Calls that name a board share one spelling of its id.
 */
#include "WendleSync/ShareServer.h"

#include "Common/JsonRecord.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/HandoffOpening.h"

#include <QRegularExpression>
#include <exception>
#include <optional>
#include <thread>

// The calls that move boards between the user's computers. Nothing readable
// goes: pieces and the package are sealed before they reach these calls, and
// board ids are the only names in the clear.
namespace wendle {

namespace {

using JsonKit::Json;
using HandoffKind = ShareServer::Problem::Kind;

// toString gives lower-case digits. Storing, fetching and deleting a package all spell the board
// through here, so the three reach the same path.
QString handoffIdText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Throws before anything is sent when the value cannot be written as JSON.
QByteArray handoffBody(const Json& j) {
    auto text = JsonKit::dump(j);
    if (!text) throw ShareServer::DataProblem(ShareServer::DataProblem::Side::request, text.problem());
    return QByteArray::fromStdString(*text);
}

// Bytes that are not JSON and JSON of the wrong shape both end as a reply-side DataProblem, so
// callers need not tell them apart.
template <class T, class Read>
T readHandoffReply(const QByteArray& bytes, Read&& read) {
    auto parsed = JsonKit::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!parsed) throw ShareServer::DataProblem(ShareServer::DataProblem::Side::reply, parsed.problem());
    auto result = JsonKit::read<T>(*parsed, read);
    if (!result) throw ShareServer::DataProblem(ShareServer::DataProblem::Side::reply, result.problem());
    return std::move(result).value();
}

// The bodies in which names and listings travel. Each is paired with a field table below that ties
// its member to the JSON key; HandoffNames is only written, the others are only read.
struct HandoffNames {
    std::vector<QString> hashes;
};
struct HandoffMissingReply {
    std::vector<QString> missing;
};
struct HandoffListReply {
    std::vector<HandoffListing> handoffs;
};
struct HandoffBoxReply {
    QString box;
};
constexpr auto handoffNamesFields = JsonRecord::fields(JsonRecord::field("hashes", &HandoffNames::hashes));
constexpr auto handoffMissingFields = JsonRecord::fields(JsonRecord::field("missing", &HandoffMissingReply::missing));
constexpr auto handoffListFields = JsonRecord::fields(JsonRecord::field("handoffs", &HandoffListReply::handoffs));
constexpr auto handoffBoxFields = JsonRecord::fields(JsonRecord::field("box", &HandoffBoxReply::box));

// A piece name is the only outside text that reaches a path: 64 lower-case
// hexadecimal digits, nothing else.
void checkPieceName(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{64}$"));
    if (!form.match(name).hasMatch()) throw ShareServer::Problem(HandoffKind::unexpected, 0);
}

// An unexpected problem with status 0, as this file throws for a bad name or a failed check, is
// below 500 and so is final.
bool worthAnotherTry(const ShareServer::Problem& p) {
    return p.kind() == HandoffKind::busy || (p.kind() == HandoffKind::unexpected && p.status() >= 500);
}

}  // namespace

// The returned function shares ownership of the flag, so it may be kept longer than the caller's
// own pointer. Without a flag it sleeps the full time.
ShareServer::Pause ShareServer::waitUnless(std::shared_ptr<const StopFlag> stop) {
    return [stop = std::move(stop)](int seconds) {
        if (stop) stop->wait(std::chrono::seconds(seconds));
        else std::this_thread::sleep_for(std::chrono::seconds(seconds));
    };
}

// Up to four more tries after busy and 5xx answers; a cut line is not tried again.
template <class Call>
static auto withHandoffRetries(const ShareServer::Pause& pause, Call&& call) {
    for (int retries = 0;; ++retries) {
        try {
            return call();
        } catch (const ShareServer::Problem& p) {
            // The fifth failure in a row leaves the loop with the server's own problem, as does a
            // first one that waiting would not mend.
            if (retries >= 4 || !worthAnotherTry(p)) throw;
        }
        // Pauses of 1, 2, 4 and 8 seconds: 15 in all before the last try.
        const int seconds = 1 << retries;
        if (pause) pause(seconds);
        else ShareServer::waitUnless(nullptr)(seconds);
    }
}

// Asks in batches of at most kMissingBatch names and joins the answers in batch order. If a batch
// were 100, 250 names would go as 100, 100 and 50. An empty list makes no request, and a failure
// in any batch throws away what the earlier ones gave.
std::vector<QString> ShareServer::handoffMissing(const std::vector<QString>& names) const {
    std::vector<QString> out;
    for (std::size_t from = 0; from < names.size(); from += kMissingBatch) {
        const auto end = names.begin() + std::ptrdiff_t(std::min(names.size(), from + kMissingBatch));
        const HandoffNames batch{std::vector<QString>(names.begin() + std::ptrdiff_t(from), end)};
        const QByteArray reply =
            classify(exchange("POST", QStringLiteral("api/handoffs/missing"),
                              handoffBody(JsonRecord::write(batch, handoffNamesFields)), QByteArrayLiteral("application/json"),
                              nullptr, false, {}, nullptr, kHandoffReplyLimit));
        auto missing = readHandoffReply<std::vector<QString>>(
            reply, [](const Json& j) { return JsonRecord::read<HandoffMissingReply>(j, handoffMissingFields).missing; });
        out.insert(out.end(), std::make_move_iterator(missing.begin()), std::make_move_iterator(missing.end()));
    }
    return out;
}

void ShareServer::putHandoffPart(const QByteArray& box, const QString& name,
                                 std::shared_ptr<const std::atomic<bool>> stop) const {
    // Checked before the name is joined to the path, and outside the retries.
    checkPieceName(name);
    withHandoffRetries(pause_, [&] {
        return request("PUT", QStringLiteral("api/handoffs/parts/") + name, box,
                       QByteArrayLiteral("application/octet-stream"), stop);
    });
}

// Starts with no room of its own; plainOf then takes the plain bytes from the opened buffer.
QByteArray ShareServer::handoffPart(const QString& name, const HandoffLock& lock) const {
    return HandoffOpening::plainOf(handoffPartInto(name, lock, QByteArray()));
}

QByteArray ShareServer::handoffPartInto(const QString& name, const HandoffLock& lock, QByteArray room,
                                        std::shared_ptr<const std::atomic<bool>> stop) const {
    checkPieceName(name);
    // The network transport sums the bytes and opens them as they arrive, so
    // both checks are ready with the last of them; bytes from another
    // transport are summed and opened here. Each try opens its own answer;
    // the room goes to the first.
    QString summed;
    // Optional because each try replaces it: state left from the bytes of a failed try must not
    // carry into the next answer.
    std::optional<HandoffOpening> opening;
    std::exception_ptr failed;  // the cipher's own failure, which must not cross the transport's loop
    QByteArray box = withHandoffRetries(pause_, [&] {
        opening.emplace(lock.opening());
        failed = nullptr;
        const auto arriving = [&](char* bytes, qsizetype length) {
            // After the first failure the remaining bytes are let through unopened; the exception
            // waits in `failed` until the exchange has returned.
            if (failed) return;
            try {
                opening->advance(bytes, length);
            } catch (...) {
                failed = std::current_exception();
            }
        };
        const Reply reply = exchange("GET", QStringLiteral("api/handoffs/parts/") + name, std::nullopt, std::nullopt,
                                     stop, true, arriving, &room);
        summed = reply.sha256;
        return classify(reply);
    });
    // Comes before the name check, so the caller gets the cipher's own error. What was already
    // opened is wiped first.
    if (failed) {
        opening->wipe(box.data());
        std::rethrow_exception(failed);
    }
    // Bytes opened but not summed can no longer be checked against the name.
    const bool checkable = !summed.isEmpty() || opening->opened() == 0;
    // Three cases: a sum from the transport is compared with the name; with no sum and nothing
    // opened, the box is still sealed and is hashed here; with no sum but opened bytes, the piece
    // is refused, since the name is the hash of the sealed bytes and those have been overwritten.
    if (!checkable || (summed.isEmpty() ? HandoffLock::hash(box) : summed) != name) {
        opening->wipe(box.data());
        throw Problem(HandoffKind::unexpected, 0);
    }
    // Must follow the name check: bytes that were not opened on arrival are opened only now, once
    // their hash is known to match.
    opening->finish(box.data(), box.size());
    return box;
}

// The piece names go into the body in the caller's order and never into the path, so they do not
// pass checkPieceName here.
void ShareServer::putHandoff(const QUuid& board, const QString& from, const QString& label, const QString& box,
                             const std::vector<QString>& parts, qint64 bytes) const {
    Json names = Json::array();
    for (const QString& p : parts) names.push_back(JsonKit::text(p));
    Json body = Json::object();
    body["box"] = JsonKit::text(box);
    body["bytes"] = bytes;
    body["from"] = JsonKit::text(from);
    body["label"] = JsonKit::text(label);
    body["parts"] = std::move(names);
    request("PUT", QStringLiteral("api/handoffs/") + handoffIdText(board), handoffBody(body),
            QByteArrayLiteral("application/json"));
}

// Calls exchange directly in order to pass kHandoffReplyLimit, so it has to classify the reply
// itself.
std::vector<HandoffListing> ShareServer::handoffs() const {
    const QByteArray reply = classify(exchange("GET", QStringLiteral("api/handoffs"), std::nullopt, std::nullopt, nullptr,
                                               false, {}, nullptr, kHandoffReplyLimit));
    return readHandoffReply<std::vector<HandoffListing>>(
        reply, [](const Json& j) { return JsonRecord::read<HandoffListReply>(j, handoffListFields).handoffs; });
}

QString ShareServer::handoffBox(const QUuid& board, std::shared_ptr<const std::atomic<bool>> stop) const {
    const QByteArray reply =
        request("GET", QStringLiteral("api/handoffs/") + handoffIdText(board), std::nullopt, std::nullopt, std::move(stop));
    return readHandoffReply<QString>(reply,
                                     [](const Json& j) { return JsonRecord::read<HandoffBoxReply>(j, handoffBoxFields).box; });
}

void ShareServer::deleteHandoff(const QUuid& board) const {
    request("DELETE", QStringLiteral("api/handoffs/") + handoffIdText(board));
}

}  // namespace wendle
