// A stored board of 500 cards, 200 of them photos (1800 × 1200 JPEGs), printed
// into its one-page PDF through the model's drawing hook as the root view
// installs it (stills, pictures read at 300 dpi of their printed size, the
// page drawn), against painting the same sheet, its pictures read the same
// way, into a picture of the page's size in the same run (the second reading
// finds the files in the system's cache). Prints both times, their
// ratio, the file's size and the photos' stored bytes. Goals: the PDF at most
// twice the painting; the file at most 1.5 times the photos' bytes. Release
// build; offscreen.
#include "WendleCore/Layout/SheetLayout.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Printing/BoardPaper.h"
#include "WendleUI/Printing/PaperPictures.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace wendle;

namespace {

constexpr int kPaperCards = 500;
constexpr int kPaperPhotos = 200;

QByteArray paperPhoto(int n) {
    QImage photo(1800, 1200, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient fade(0, 0, 1800, 1200);
    fade.setColorAt(0, QColor::fromHsv((n * 37) % 360, 160, 220));
    fade.setColorAt(1, QColor::fromHsv((n * 37 + 120) % 360, 200, 90));
    painter.fillRect(photo.rect(), fade);
    QRandomGenerator grain(quint32(n + 1));
    for (int i = 0; i < 400; ++i)
        painter.fillRect(QRectF(grain.bounded(1800), grain.bounded(1200), 40, 30), QColor::fromRgb(grain.generate()));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 85);
    return bytes;
}

template <class Done>
void paperWait(Done done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString folder = QString::fromLatin1(WendleModel::kFolder);
    QDir().mkpath(dir.path() + u'/' + folder);
    Storage store(dir.path() + u'/' + folder, dir.path());

    Board b(QUuid::createUuid(), QStringLiteral("Printed board"), QString(), LayoutKind::blank, Date::now());
    qint64 photoBytes = 0;
    for (int i = 0; i < kPaperCards; ++i) {
        FreeCard card(QUuid::createUuid(), i < kPaperPhotos ? FreeKind::image : FreeKind::note, (i % 20) * 230,
                      (i / 20) * 200, 200, QStringLiteral("Card %1: a line of planning words that wraps onto a second line").arg(i));
        if (i < kPaperPhotos) {
            const QByteArray photo = paperPhoto(i);
            photoBytes += photo.size();
            card.media = MediaItem(QUuid::createUuid(), store.saveMedia(photo, QStringLiteral("jpg")), 1.5, {}, false);
        }
        b.free.push_back(card);
    }
    store.saveBoards({b});
    const std::unique_ptr<WendleModel> live = WendleModel::live(folder);
    WendleModel& model = *live;
    model.drawings() = BoardPaper::drawings(model);

    QElapsedTimer clock;
    clock.start();
    const Drawings::PaperBytes printed = model.drawings().boardPDF(b.id, {});
    paperWait([&] { return printed.isFinished(); });
    const double pdfMs = double(clock.nsecsElapsed()) / 1e6;
    const qint64 pdfBytes = printed.resultCount() && printed.result().bytes ? printed.result().bytes->size() : 0;

    // The same sheet painted into a picture, its pictures read the same way.
    clock.restart();
    ReadOnlyBoard sheet(model, SheetLayout::of(*model.boardHandle(b.id), model.settings(), {}));
    PaperPictures pictures;
    sheet.scene().setPrintedPictures(pictures.source());
    sheet.scene().setPrinting(VideoStills());
    {
        QPicture noted;
        QPainter painter(&noted);
        sheet.draw(painter, sheet.page());
    }
    QFuture<PaperPictures::Read> read = pictures.read(model.storage());
    read.waitForFinished();
    pictures.land(read.result());
    const double readMs = double(clock.nsecsElapsed()) / 1e6;
    QImage page(sheet.page().size().toSize(), QImage::Format_RGB32);
    clock.restart();
    {
        QPainter painter(&page);
        sheet.draw(painter, sheet.page());
    }
    const double imageMs = readMs + double(clock.nsecsElapsed()) / 1e6;

    std::printf("sheet %.0f x %.0f points, %d cards, %d photos\n", sheet.page().width(), sheet.page().height(),
                kPaperCards, kPaperPhotos);
    std::printf("boardPDF %.1f ms, painting into a picture %.1f ms (%.1f of it reading the pictures), ratio %.2f (goal <= 2)\n",
                pdfMs, imageMs, readMs, imageMs > 0 ? pdfMs / imageMs : 0.0);
    std::printf("file %.1f MB, photos stored %.1f MB, ratio %.2f (goal <= 1.5)\n", double(pdfBytes) / 1e6,
                double(photoBytes) / 1e6, photoBytes ? double(pdfBytes) / double(photoBytes) : 0.0);
    return pdfBytes > 0 ? 0 : 1;
}
