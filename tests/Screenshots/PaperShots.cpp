/*
 * Draws one full board in three ways and saves each as a picture: the read-only sheet, the PDF
 * turned back into pixels, and the preview JPEG. The board, its photos and a scripted video poster
 * are built first and saved to the store, and only then is the model made over that store. Each
 * drawing is waited for with paperShotWait(), which can give up, so the results are checked before
 * use. savePicture() is the common end of all three and reports a null picture on stderr instead
 * of saving it.
 */
#include "PaperShots.h"
#include "Settle.h"
#include "ShotPhoto.h"
#include "ShotStore.h"

#include "Support/ScriptedFrames.h"
#include "WendleCore/Layout/SheetLayout.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Printing/BoardPaper.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {
namespace paper_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

QByteArray paperShotPhoto(QColor top, QColor bottom) {
    return shotPhotoJpeg(QSize(1200, 800), top, bottom, QPointF(780, 520), QSizeF(220, 160), 140);
}

// A picture shown by a label as large as it is, at most 1400 points wide.
void savePicture(const QImage& picture, const QString& state,
                 const std::function<void(QWidget&, const QString&)>& save) {
    // A null image stands for every earlier failure, such as a PDF page that could not be read
    // back, so callers pass it on without a check of their own.
    if (picture.isNull()) {
        QTextStream(stderr) << state << ": nothing was drawn\n";
        return;
    }
    QLabel label;
    // Only wider pictures are scaled, and the height follows: 2800 by 2000 becomes 1400 by 1000,
    // while 900 by 600 stays as it is.
    const QImage shown = picture.width() > 1400 ? picture.scaledToWidth(1400, Qt::SmoothTransformation) : picture;
    label.setPixmap(QPixmap::fromImage(shown));
    label.resize(shown.size());
    label.show();
    settle();
    save(label, state);
}

// Keeps the event loop running until done() holds or 20 seconds have passed. It does not say which
// of the two ended it, so a caller that needs the result must look for it afterwards.
template <class Done>
void paperShotWait(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// A full board: a written idea, an empty words section, a moodboard of three
// photos, a heading, a note, a list, a video card and an empty note.
Board paperShotBoard(Storage& store, const QTemporaryDir& dir) {
    // Each call stores a new JPEG and names it in a new item; 1.5 is the photo's 1200 by 800.
    const auto photo = [&](QColor top, QColor bottom) {
        return MediaItem(QUuid::createUuid(), store.saveMedia(paperShotPhoto(top, bottom), QStringLiteral("jpg")), 1.5,
                         std::nullopt, false);
    };
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::blank,
            Date::now());
    BoardSection idea(QUuid::createUuid(), SectionKind::idea, QStringLiteral("The idea"), {},
                      TextMap{{QStringLiteral("body"), QStringLiteral("One morning at the harbour, told by the people who open it.")}});
    idea.width = 520;
    idea.height = 420;
    BoardSection empty(QUuid::createUuid(), SectionKind::words, QStringLiteral("Words"));
    BoardSection mood(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"),
                      {photo(QColor(0x6C, 0x9B, 0xC2), QColor(0x35, 0x4F, 0x5E)),
                       photo(QColor(0xD9, 0x7B, 0x4A), QColor(0x2B, 0x36, 0x4A)),
                       photo(QColor(0xE8, 0xD9, 0xB0), QColor(0x5A, 0x4A, 0x3A))});
    mood.width = 640;
    mood.height = 420;
    b.sections = {idea, empty, mood};
    b.scenes.clear();
    FreeCard heading(QUuid::createUuid(), FreeKind::heading, 3000, 40, 300, QStringLiteral("On the day"));
    FreeCard note(QUuid::createUuid(), FreeKind::note, 200, 1400, 260,
                  QStringLiteral("Call time 05:30 at the north quay. Coffee from the kiosk."));
    FreeCard list(QUuid::createUuid(), FreeKind::list, 600, 1400, 240);
    list.title = QStringLiteral("Kit");
    list.items = {ListItem{QStringLiteral("Gimbal"), true}, ListItem{QStringLiteral("Two lav mics"), false}};
    FreeCard video(QUuid::createUuid(), FreeKind::video, 900, 1400, 320);
    QFile movie(dir.filePath(QStringLiteral("Quay walk.mov")));
    // The file holds 4096 equal bytes and no real video. The poster comes from the scripted
    // frames, which are keyed by this file's name.
    if (movie.open(QIODevice::WriteOnly)) movie.write(QByteArray(4096, 'v'));
    movie.close();
    video.video = HeroVideo{movie.fileName(), QStringLiteral("Quay walk.mov"), 18, 16.0 / 9, std::nullopt};
    FreeCard blank(QUuid::createUuid(), FreeKind::note, 40, 40, 200);
    // The order counts: paperStates() finds the video card as free[3], so a card put in before it
    // would break the wait for its poster.
    b.free = {heading, note, list, video, blank};
    return b;
}

// The video card's poster, as the media reader would read it.
std::shared_ptr<TestFrames::ScriptedFrames> paperShotFrames() {
    auto frames = std::make_shared<TestFrames::ScriptedFrames>();
    // Duration and aspect repeat those of the board's video card, and the poster's 640 by 360 is
    // the same 16 to 9.
    FrameExtractor::Info facts;
    facts.duration = 18;
    facts.aspect = 16.0 / 9;
    QImage poster(640, 360, QImage::Format_RGB32);
    {
        // The painter ends with this block, before the image is copied into the facts.
        QPainter p(&poster);
        QLinearGradient fall(0, 0, 0, 360);
        fall.setColorAt(0, QColor(0x3A, 0x6E, 0xA5));
        fall.setColorAt(1, QColor(0x4B, 0x5D, 0x3A));
        p.fillRect(poster.rect(), fall);
    }
    facts.poster = poster;
    // The name must match the movie file written by paperShotBoard().
    frames->script(QStringLiteral("Quay walk.mov"), facts);
    return frames;
}

}  // namespace paper_shots
}  // namespace

void paperStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace paper_shots;
    // Declared before the store and the model, so the folder is removed after both are gone.
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board b = paperShotBoard(*store, dir);
    store->saveBoards({b});

    auto frames = paperShotFrames();
    WendleModel::Setup setup;
    setup.frames = frames;
    WendleModel m(store, std::move(setup));

    // The sheet as the client preview draws it.
    {
        ReadOnlyBoard sheet(m, SheetLayout::of(*m.boardHandle(b.id), m.settings(), {}));
        // Without this wait the sheet could be drawn before the video card has its poster.
        paperShotWait([&] { return m.videos().videoPoster(b.free[3].video.value()).has_value(); });
        QImage drawn(sheet.page().size().toSize(), QImage::Format_RGB32);
        // Drawn once to ask for the pictures' copies, again once they came.
        for (int pass = 0; pass < 2; ++pass) {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            sheet.draw(painter, sheet.page());
            // The painter is closed before the wait, which runs the event loop for about a second
            // and a half.
            painter.end();
            QElapsedTimer rest;
            rest.start();
            paperShotWait([&] { return rest.elapsed() > 1500; });
        }
        savePicture(drawn, "paper-sheet" + suffix, save);
    }
    // The PDF, drawn back to pixels.
    const Drawings::PaperBytes pdf = BoardPaper::boardPDF(m, b.id, {});
    paperShotWait([&] { return pdf.isFinished(); });
    // After a wait that ran out there may be no result, and a finished one may still carry no
    // bytes, so both are checked.
    if (pdf.resultCount() && pdf.result().bytes) {
        QFile file(dir.filePath(QStringLiteral("board.pdf")));
        if (file.open(QIODevice::WriteOnly)) file.write(*pdf.result().bytes);
        file.close();
        const QString prefix = dir.filePath(QStringLiteral("board"));
        // At 72 dots per inch a PDF point becomes one pixel. With -singlefile the output is the
        // prefix plus .png, without a page number, which is the name read below. The exit code
        // isn't looked at: if the tool is absent or fails, the image loads as null and
        // savePicture() says so.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), file.fileName(), prefix});
        savePicture(QImage(prefix + QStringLiteral(".png")), "paper-pdf" + suffix, save);
    } else {
        QTextStream(stderr) << "paper-pdf: the PDF was not made\n";
    }
    const Drawings::Bytes jpeg = BoardPaper::boardPreviewJPEG(m, b.id, {});
    paperShotWait([&] { return jpeg.isFinished(); });
    // A missing result becomes a null image and is reported by savePicture().
    savePicture(jpeg.resultCount() && jpeg.result() ? QImage::fromData(*jpeg.result(), "JPG") : QImage(),
                "paper-preview" + suffix, save);
}
