// JSON through the kit against the JSON library's plain parse and dump of the
// same bytes, in the same run (goal: at most 1.5 times the plain library):
// - a boards.json of 200 boards with 500 cards each, read and written: as
//   text to values and back (the kit's strict parse, its sorted-key writer),
//   and, for the record, all the way to boards and back;
// - a 50 MB boards.json (production boards, each with 200 free cards), read;
// - an 18 MB answer of the share service (links with their openings and replies), read.
// Release build; prints the times and the ratios.
#include "Common/JsonKit.h"
#include "Common/JsonRecord.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Share/ShareState.h"

#include "BestTime.h"

#include <cstdio>
#include <string>

using namespace wendle;

namespace {

volatile std::size_t sink = 0;

// Boards until the text reaches `bytes`.
std::string boardsText(std::size_t bytes) {
    const Date created = Date::fromReference(790000000);
    JsonKit::Json boards = JsonKit::Json::array();
    std::size_t size = 0;
    for (int n = 0; size < bytes; ++n) {
        Board b(QUuid::createUuid(), QStringLiteral("Board %1").arg(n), QStringLiteral("Client"), LayoutKind::production,
                created);
        for (int i = 0; i < 200; ++i)
            b.free.emplace_back(QUuid::createUuid(), FreeKind::note, i * 12.5, i * 3.25, std::nullopt,
                                QStringLiteral("Note %1 with a few words on it").arg(i), QStringLiteral("Title"));
        JsonKit::Json j = b.toJson();
        size += JsonKit::dump(j)->size() + 1;
        boards.push_back(std::move(j));
    }
    return *JsonKit::dump(boards);
}

// An activity answer of links until the text reaches `bytes`.
std::string replyText(std::size_t bytes) {
    constexpr auto form = JsonKit::DateForm::internet;
    JsonKit::Json links = JsonKit::Json::array();
    std::size_t size = 0;
    for (int n = 0; size < bytes; ++n) {
        JsonKit::Json link = {{"id", JsonKit::uuid(QUuid::createUuid())}};
        JsonKit::Json opens = JsonKit::Json::array(), openings = JsonKit::Json::array(), replies = JsonKit::Json::array();
        for (int i = 0; i < 50; ++i) {
            const Date at = Date::fromUnix(1773480413 + n * 3600 + i * 60);
            opens.push_back(JsonKit::date(at, form));
            openings.push_back(ShareOpening(at, ShareOpening::Device::phone).toJson(form));
            replies.push_back(ShareReply(ShareReply::Kind::comment, QStringLiteral("Ana"),
                                         QStringLiteral("Could the second shot be wider?"), at)
                                  .toJson(form));
        }
        link["opens"] = std::move(opens);
        link["openings"] = std::move(openings);
        link["replies"] = std::move(replies);
        size += JsonKit::dump(link)->size() + 1;
        links.push_back(std::move(link));
    }
    return *JsonKit::dump(JsonKit::Json{{"links", std::move(links)}});
}

// `boards` boards of `cards` cards each, as the store writes them.
std::string cardBoardsText(int boards, int cards) {
    const Date created = Date::fromReference(790000000);
    std::vector<Board> all;
    for (int n = 0; n < boards; ++n) {
        Board b(QUuid::createUuid(), QStringLiteral("Board %1").arg(n), QStringLiteral("Client"), LayoutKind::production,
                created);
        for (int i = 0; i < cards; ++i)
            b.free.emplace_back(QUuid::createUuid(), i % 3 ? FreeKind::note : FreeKind::heading, i * 12.5, i * 3.25,
                                std::nullopt, QStringLiteral("Note %1 with a few words on it").arg(i),
                                QStringLiteral("Title"));
        all.push_back(std::move(b));
    }
    return *JsonKit::dump(JsonRecord::put(all));
}

void line(const char* what, double kit, double plain) {
    std::printf("%s: kit %.0f ms; plain %.0f ms; ratio %.2f (goal <= 1.5)\n", what, kit * 1e3, plain * 1e3, kit / plain);
}

void readAndWrite(const std::string& text) {
    std::printf("boards.json, 200 boards x 500 cards (%.1f MB)\n", static_cast<double>(text.size()) / 1e6);
    const double plainRead = best(3, [&] { sink = sink + nlohmann::json::parse(text).size(); });
    const nlohmann::json plainValue = nlohmann::json::parse(text);
    const double plainWrite = best(3, [&] { sink = sink + plainValue.dump().size(); });
    const double kitRead = best(3, [&] { sink = sink + JsonKit::parse(text)->size(); });
    const JsonKit::Json value = *JsonKit::parse(text);
    const double kitWrite = best(3, [&] { sink = sink + JsonKit::dump(value)->size(); });
    if (*JsonKit::dump(value) != plainValue.dump()) std::printf("  the kit wrote other bytes than the library!\n");
    line("  read, text to value", kitRead, plainRead);
    line("  write, value to text", kitWrite, plainWrite);
    line("  read and write", kitRead + kitWrite, plainRead + plainWrite);
    std::vector<Board> boards;
    const double recordsRead = best(3, [&] { boards = *JsonKit::readText<std::vector<Board>>(text); });
    const double recordsWrite = best(3, [&] { sink = sink + JsonKit::dump(JsonRecord::put(boards))->size(); });
    line("  read, text to boards", recordsRead, plainRead);
    line("  write, boards to text", recordsWrite, plainWrite);
}

void compare(const char* what, const std::string& text) {
    const double kit = best(3, [&] { sink = sink + JsonKit::parse(text)->size(); });
    const double plain = best(3, [&] { sink = sink + nlohmann::json::parse(text).size(); });
    std::printf("%s (%.1f MB): kit %.0f ms; plain parse %.0f ms; ratio %.2f (goal <= 1.5)\n", what,
                static_cast<double>(text.size()) / 1e6, kit * 1e3, plain * 1e3, kit / plain);
}

}  // namespace

int main() {
    readAndWrite(cardBoardsText(200, 500));
    compare("boards.json", boardsText(50'000'000));
    compare("share answer", replyText(18'000'000));
    return 0;
}
