/*
 * Draws one board of link cards twice, first open to editing and then put away, and hands both
 * canvases to `save`. Each round makes its own temporary store, writes the cards, their pictures
 * and the board into it, and then opens the model and the canvas over that store. A promise shared
 * with the model's preview hook keeps page fetches pending until the picture is taken. After that
 * the editing state is cleared and the promise is finished, while the model and the canvas still
 * exist.
 */
#include "LinkCardShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleCore/Board/WebAddress.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPromise>
#include <QTemporaryDir>

namespace {
namespace link_shots {

using namespace wendle;

// A stored picture of a sky over a field, as a page's preview picture.
MediaItem storedPicture(Storage& store, int width, int height, QColor sky) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    // The stops at 0.62 and 0.63 lie so close together that the blend reads as a horizon: in a 700
    // px high picture the sky ends at 434 px and the field starts at 441 px.
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, sky);
    gradient.setColorAt(0.62, sky.lighter(160));
    gradient.setColorAt(0.63, QColor(0x4B, 0x6B, 0x3A));
    gradient.setColorAt(1, QColor(0x2E, 0x45, 0x22));
    p.fillRect(image.rect(), gradient);
    p.setBrush(QColor(0xFF, 0xD8, 0x8A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.72, height * 0.4), height * 0.1, height * 0.1);
    // Painting ends before the image is encoded; otherwise the painter would stay active on it
    // until the function returns.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 88);
    // The aspect is width over height, made a double before dividing: 600 by 900 gives about 0.67,
    // where whole numbers would give 0.
    return MediaItem(QUuid::createUuid(), store.saveMedia(bytes, QStringLiteral("jpg")), double(width) / height,
                     std::nullopt, false);
}

// The address is worked out from the finished card, so the fields are filled first. `fetched`
// stays unset when the caller passes false or when no address can be read from the card.
FreeCard link(double x, double y, QString title, QString detail, QString text = {}, bool fetched = true) {
    FreeCard card(QUuid::createUuid(), FreeKind::link, x, y);
    card.title = std::move(title);
    card.detail = std::move(detail);
    card.text = std::move(text);
    if (const auto address = WebAddress::of(card); address && fetched) card.fetched = WebAddress::absolute(*address);
    return card;
}

}  // namespace link_shots
}  // namespace

void linkCardStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace link_shots;
    for (const bool away : {false, true}) {
        // Declared first in the round, so the folder is removed after the canvas, the model and
        // the store that use it are gone.
        QTemporaryDir dir;
        std::shared_ptr<Storage> store = shotStore(dir);
        Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"),
                    LayoutKind::blank, Date::now());
        board.sections.clear();
        FreeCard empty = link(140, 260, {}, {});
        FreeCard full = link(440, 260, QStringLiteral("Dawn light on the north quay"),
                             QStringLiteral("https://www.harbourwalks.example.com/north-quay"),
                             QStringLiteral("A short walk along the harbour wall, best just after sunrise when the boats go out."));
        full.media = storedPicture(*store, 1200, 700, QColor(0x6F, 0x9F, 0xD8));
        // Passing false leaves `fetched` unset, so this card still counts as waiting for its page.
        FreeCard fetching = link(740, 260, QStringLiteral("tides.example.org"), QStringLiteral("https://tides.example.org"),
                                 {}, false);
        FreeCard video = link(1040, 260, QStringLiteral("Northwind — brand film 2025"),
                              QStringLiteral("https://www.youtube.com/watch?v=abc123"), QStringLiteral("Northwind"));
        video.media = storedPicture(*store, 1280, 720, QColor(0x3A, 0x4E, 0x7A));
        FreeCard edited = link(140, 520, QStringLiteral("Call sheet template"), QStringLiteral("docs.example.com/call-sheet"));
        FreeCard tall = link(740, 520, QStringLiteral("Portrait"), QStringLiteral("portraits.example.com/ana"));
        tall.media = storedPicture(*store, 600, 900, QColor(0xC9, 0x8B, 0x6B));
        FreeCard longer = link(1040, 560,
                               QStringLiteral("The complete guide to filming on working harbours: permits, tides, "
                                              "safety briefings, fishermen's hours and where to park the van"),
                               QStringLiteral("https://www.a-very-long-host-name-for-a-production-blog.example.co.uk/guides/harbours"),
                               QStringLiteral("Everything a small crew needs before a harbour shoot, from the harbour "
                                              "master's office to the last ferry, with checklists, maps and a long list "
                                              "of the people worth calling the week before."));
        // The board takes copies of the cards, so their pictures must be set by now. The ids are
        // copied too, which is why `edited.id` still finds its card later.
        board.free = {empty, full, fetching, video, edited, tall, longer};
        if (away) board.away = BoardAway{Date::now()};
        store->saveBoards({board});
        auto model = std::make_unique<WendleModel>(store);
        // A fetch that never answers: the card stays in its fetching state.
        auto held = std::make_shared<QPromise<BoardLinks::Outcome>>();
        held->start();
        // The hook shares ownership of the promise. A QPromise destroyed before it finishes
        // cancels its future, which would end the wait early.
        model->links().setLinkPreviews([held](const QUrl&) { return held->future(); });
        model->setScreen(WendleModel::Screen::board(board.id));
        BoardCanvas canvas(*model);
        canvas.resize(1440, 900);
        canvas.show();
        canvas.showBoard(board.id);
        settle();
        model->setZoom(1);
        model->setCamera({780, 560});
        if (!away) {
            model->setSelection(edited.id);
            model->setEditing(edited.id);
        }
        settle();
        save(canvas, (away ? QStringLiteral("link-cards-read-only") : QStringLiteral("link-cards")) + suffix);
        if (!away) {
            // Editing is ended before the selection goes, the reverse of how they were set.
            model->setEditing(std::nullopt);
            model->setSelection(std::nullopt);
        }
        // Finished without a result, then settled, so whatever waits on the future runs while the
        // model is alive.
        held->finish();
        settle();
    }
}
