/*
 * Flattens the two nested maps into JSON lists and rebuilds them: "queued" has one entry per board
 * with its ticks, "local" one entry per shot.
 */
#include "WendleCore/Share/PhoneTickFile.h"

namespace wendle {

using JsonKit::Json;

Json PhoneTickFile::toJson() const {
    Json boards = Json::array();
    for (const auto& [board, ticks] : queued) {
        // A board whose ticks are all gone is not written, so a record holding such an empty map
        // compares unequal after a round trip.
        if (ticks.empty()) continue;
        Json list = Json::array();
        // The map's shot key is not written: the reader takes it from the tick itself, so the key
        // and the tick's own shot must agree.
        for (const auto& [shot, tick] : ticks) list.push_back(tick.toJson());
        boards.push_back(Json{{"board", JsonKit::uuid(board)}, {"ticks", std::move(list)}});
    }
    Json shots = Json::array();
    for (const auto& [board, times] : local)
        for (const auto& [shot, made] : times) {
            Json entry{{"shot", JsonKit::uuid(shot)}, {"made", made}};
            if (!board.isNull()) entry["board"] = JsonKit::uuid(board);
            shots.push_back(std::move(entry));
        }
    return Json{{"queued", std::move(boards)}, {"local", std::move(shots)}};
}

PhoneTickFile PhoneTickFile::fromJson(const Json& j) {
    PhoneTickFile out;
    JsonKit::require(j, "queued", [&](const Json& list) {
        return JsonKit::readList(list, [&](const Json& entry) {
            const QUuid board = JsonKit::require<QUuid>(entry, "board");
            const std::vector<PhoneTick> ticks = JsonKit::require<std::vector<PhoneTick>>(entry, "ticks");
            // Of two ticks for the same board and shot, the later in the list wins.
            for (const PhoneTick& t : ticks) out.queued[board][t.shot] = t;
            // The result goes into `out`; the 0 only gives readList a value to collect.
            return 0;
        });
    });
    JsonKit::require(j, "local", [&](const Json& list) {
        return JsonKit::readList(list, [&](const Json& entry) {
            const QUuid board = JsonKit::optional<QUuid>(entry, "board").value_or(QUuid());
            const QUuid shot = JsonKit::require<QUuid>(entry, "shot");
            const std::int64_t made = JsonKit::require<std::int64_t>(entry, "made");
            // Both ends are allowed: 0 and kLastMillisecond pass, -1 fails.
            if (made < 0 || made > PhoneTick::kLastMillisecond) JsonKit::fail("a time out of range");
            out.local[board][shot] = made;
            return 0;
        });
    });
    return out;
}

}  // namespace wendle
