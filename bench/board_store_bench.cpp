// The board store against plain JSON over the same bytes: 200 boards holding
// 5,000 free cards, loaded and saved through wendle::Storage, against
// nlohmann::json::parse and dump of the same text. The save's syncs (the file
// and its folder) cost the same whatever writes the bytes, so they are timed
// on their own and the save's ratio is taken without them.
// Release build; prints the times and the ratios (goal: at most 3 times).
#include "WendleCore/Board/Board.h"
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/Storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace wendle;
using Clock = std::chrono::steady_clock;

namespace {

template <class F>
double best(int runs, F&& f) {
    double out = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        out = std::min(out, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return out;
}

std::vector<Board> makeBoards() {
    std::vector<Board> boards;
    for (int b = 0; b < 200; ++b) {
        Board board(QUuid::createUuid(), QStringLiteral("Board %1").arg(b), QStringLiteral("Client"),
                    LayoutKind::production, Date::fromReference(790000000 + b));
        for (int c = 0; c < 25; ++c)
            board.free.emplace_back(QUuid::createUuid(), FreeKind::note, 40.0 * c, 30.5 * b, 220.0,
                                    QStringLiteral("A note about the shot, number %1").arg(c));
        boards.push_back(std::move(board));
    }
    return boards;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    Storage store(dir.path() + "/veskar wendle", dir.path(), std::make_shared<PasswordSeal>(QByteArray(32, 'k')));
    const std::vector<Board> boards = makeBoards();
    store.saveBoards(boards);
    QFile f(store.root() + "/boards.json");
    f.open(QIODevice::ReadOnly);
    const std::string bytes = f.readAll().toStdString();
    f.close();

    volatile std::size_t sink = 0;
    const double load = best(5, [&] { sink = sink + store.loadBoards().size(); });
    const double parse = best(5, [&] { sink = sink + nlohmann::json::parse(bytes).size(); });
    const double save = best(5, [&] { store.saveBoards(boards); });
    const nlohmann::json tree = nlohmann::json::parse(bytes);
    const double dump = best(5, [&] { sink = sink + tree.dump().size(); });

    const QByteArray probe = QFile::encodeName(dir.path() + "/sync-probe");
    const double sync = best(5, [&] {
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
        ::fsync(fd);
        ::close(fd);
        const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
    });
    const double syncOnly = best(5, [&] {
        const int fd = ::open(probe.constData(), O_WRONLY | O_TRUNC);
        if (::write(fd, bytes.data(), bytes.size()) < 0) std::perror("write");
        ::close(fd);
    });
    const double syncing = std::max(0.0, sync - syncOnly);

    std::printf("boards.json: 200 boards, 5,000 free cards, %zu bytes\n", bytes.size());
    std::printf("load through the store %.2f ms; plain parse %.2f ms; ratio %.2f (goal <= 3)\n", load * 1e3, parse * 1e3,
                load / parse);
    std::printf("save through the store %.2f ms, of which syncing about %.2f ms; plain dump %.2f ms; ratio without "
                "syncing %.2f (goal <= 3)\n",
                save * 1e3, syncing * 1e3, dump * 1e3, std::max(0.0, save - syncing) / dump);
    return 0;
}
