// The cards clipboard on a big pick, against the JSON library alone in the
// same run:
// - Copy then Paste of 500 cards, 200 of them pictures stored in the store
//   (50 kB each), through the model with a clipboard in memory, until the
//   pasted cards are on the board, against one parse and one dump of the same
//   clip bytes by the JSON library (goal: at most 2 times); the pictures'
//   files are written after the cards land, and the time until the last of
//   them is there is printed as well;
// - the marquee over a board of 5,000 cards (goal: under 2 ms).
// Release build; prints the times and the ratio.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/WendleModel.h"

#include "BestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace wendle;

namespace {

class MemoryPasteboard : public Pasteboard {
public:
    qint64 changeCount() const override { return count_; }
    void write(const Contents& c) override {
        ++count_;
        contents_ = c;
    }
    std::optional<QByteArray> clip() const override { return contents_.clip; }
    std::optional<QByteArray> plainText() const override {
        return contents_.text ? std::optional<QByteArray>(contents_.text->toUtf8()) : std::nullopt;
    }
    QList<QUrl> fileUrls() const override { return {}; }
    std::optional<QByteArray> image() const override { return std::nullopt; }

private:
    qint64 count_ = 0;
    Contents contents_;
};

QByteArray noise(int size) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(out.data()), size / 4);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/veskar wendle");
    QDir().mkdir(folder);
    auto storage = std::make_shared<Storage>(folder, dir.path());

    Board clipBoard(QUuid::createUuid(), "Clip", "Client", LayoutKind::blank, Date::now());
    for (int i = 0; i < 500; ++i) {
        FreeCard card(QUuid::createUuid(), i < 200 ? FreeKind::image : FreeKind::note, (i % 25) * 260.0, (i / 25) * 200.0);
        card.text = QStringLiteral("Card %1 with a line of words on it.").arg(i);
        if (i < 200) card.media = MediaItem(QUuid::createUuid(), storage->saveMedia(noise(50'000), "jpg"), 1.5, std::nullopt, false);
        clipBoard.free.push_back(card);
    }
    Board wide(QUuid::createUuid(), "Wide", "Client", LayoutKind::blank, Date::now());
    for (int i = 0; i < 5000; ++i)
        wide.free.emplace_back(QUuid::createUuid(), FreeKind::note, (i % 100) * 260.0, (i / 100) * 160.0);
    storage->saveBoards({clipBoard, wide});

    WendleModel::Setup setup;
    setup.clock = {[] { return Date::now(); }, [](double, std::function<void()>) {}};
    WendleModel model(storage, std::move(setup));
    model.setScreen(WendleModel::Screen::board(clipBoard.id));
    auto pasteboard = std::make_shared<MemoryPasteboard>();
    std::set<QUuid> all;
    for (const FreeCard& c : clipBoard.free) all.insert(c.id);

    // A large clip is written and read off the GUI thread: each step is timed
    // until its result has landed.
    const auto until = [](const auto& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    bool landed = true;
    double untilWritten = 1e300;
    const double copyPaste = best(3, [&] {
        model.setMarked(all);
        const qint64 written = pasteboard->changeCount();
        model.clipboard().command(BoardClipboard::Command::copy, pasteboard);
        landed = landed && until([&] { return pasteboard->changeCount() != written; });
        const size_t cards = model.boardHandle(clipBoard.id)->free.size();
        model.clipboard().command(BoardClipboard::Command::paste, pasteboard);
        landed = landed && until([&] { return model.boardHandle(clipBoard.id)->free.size() > cards; });
        QElapsedTimer writing;
        writing.start();
        const auto board = model.boardHandle(clipBoard.id);
        landed = landed && until([&] {
            for (std::size_t i = cards; i < board->free.size(); ++i)
                if (board->free[i].media && !QFileInfo::exists(storage->url(board->free[i].media->file))) return false;
            return true;
        });
        untilWritten = std::min(untilWritten, double(writing.nsecsElapsed()) / 1e9);
    });
    if (!landed || !pasteboard->clip() || pasteboard->clip()->isEmpty()) {
        std::puts("the copy or the paste did not land within two minutes");
        return 1;
    }
    const QByteArray bytes = *pasteboard->clip();
    const double library = best(3, [&] {
        const auto parsed = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        const std::string dumped = parsed.dump();
        if (dumped.empty()) std::puts("empty");
    });

    const double marquee = best(20, [&] {
        model.picking().selectArea(Rect(0, 0, 13000, 8000), {}, wide.id);
    });

    std::printf("clip of 500 cards, 200 pictures: %.1f MB\n", bytes.size() / 1e6);
    std::printf("copy + paste through the model, until the cards landed: %.1f ms\n", copyPaste * 1e3);
    std::printf("then until every pasted picture's file was written: %.1f ms more\n", untilWritten * 1e3);
    std::printf("JSON library parse + dump of the clip: %.1f ms\n", library * 1e3);
    std::printf("ratio: %.2f (goal at most 2)\n", copyPaste / library);
    std::printf("marquee over 5,000 cards: %.3f ms (goal under 2 ms), %zu marked\n", marquee * 1e3,
                model.marked().size());
    return 0;
}
