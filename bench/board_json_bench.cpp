// Reading JSON through the strict kit against a plain parse of the same bytes:
// - a 50 MB boards.json (production boards, each with 200 free cards);
// - an 18 MB answer of the share service (links with their openings and replies).
// The kit builds the same value in one pass and checks its nesting on the way
// (goal: at most 1.5 times the plain parse). Release build; prints the times
// and the ratios.
#include "Common/JsonKit.h"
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

void compare(const char* what, const std::string& text) {
    const double kit = best(3, [&] { sink = sink + JsonKit::parse(text)->size(); });
    const double plain = best(3, [&] { sink = sink + JsonKit::Json::parse(text).size(); });
    std::printf("%s (%.1f MB): kit %.0f ms; plain parse %.0f ms; ratio %.2f (goal <= 1.5)\n", what,
                static_cast<double>(text.size()) / 1e6, kit * 1e3, plain * 1e3, kit / plain);
}

}  // namespace

int main() {
    compare("boards.json", boardsText(50'000'000));
    compare("share answer", replyText(18'000'000));
    return 0;
}
