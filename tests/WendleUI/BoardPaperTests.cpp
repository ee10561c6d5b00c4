/*
 * Prints boards through BoardPaper to real PDF and JPEG bytes and reads them back from the
 * outside, so the checks see what a reader of the page would see. The board tests start a drawing,
 * wait for it to finish, write a PDF's bytes to a temporary directory and run Poppler's tools on
 * that file for its page size, text, pictures or pixels. Where a pixel is sampled, its place comes
 * from a ReadOnlyBoard built from the same model, whose scene coordinates match the page's points.
 * Poppler's tools must be there at run time, and ffmpeg as well for the tests on BoardPaperTest,
 * whose SetUp makes a movie with it.
 */
#include "PlanningFixture.h"
#include "PopplerTools.h"

#include "WendleCore/Layout/SheetLayout.h"
#include "WendleModel/FrameExtractor.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Printing/BoardPaper.h"
#include "WendleUI/Printing/PdfPages.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A failed open is only recorded: gtest's ASSERT macros return without a value, so they cannot
// stand in a function that returns a QString. The QFile closes as the function returns, which
// flushes the bytes before a tool is started on the path.
QString writtenPdf(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// "Pages:" and "Page size:" as pdfinfo gives them.
std::pair<int, QSizeF> pagesOf(const QString& pdf) {
    // Without a page range pdfinfo gives the size of the first page. A line "Page size: 595 x 842
    // pts" becomes QSizeF(595, 842), in points. When either line is missing the answer is zero
    // pages and an empty size, so the caller's page count check fails.
    const QString info = popplerTool(QStringLiteral("pdfinfo"), {pdf});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!pages.hasMatch() || !size.hasMatch()) return {0, {}};
    return {pages.captured(1).toInt(), QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble())};
}

QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

}  // namespace

// An empty list of pages gives nullopt rather than a PDF without pages. The two pages that follow
// come from different sources, a widget and a scene rectangle, and must land in one file in the
// order of the list.
TEST(PdfPages, NoPagesNoFileAndAWidgetBesideAScene) {
    EXPECT_EQ(PdfPages::renderPDF({}, 595, 842), std::nullopt);
    QLabel label(QStringLiteral("Budget for the launch shoot"));
    QGraphicsScene scene;
    scene.addSimpleText(QStringLiteral("Shot list of the launch shoot"))->setPos(40, 40);
    const auto pdf = PdfPages::renderPDF({PdfPages::widgetPage(label, 595, 842),
                                          PdfPages::scenePage(scene, QRectF(0, 0, 595, 842), 595, 842)},
                                         595, 842);
    ASSERT_TRUE(pdf);
    QTemporaryDir dir;
    const QString path = writtenPdf(dir, QStringLiteral("two.pdf"), *pdf);
    const auto [pages, size] = pagesOf(path);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(size, QSizeF(595, 842));
    // The options -f and -l bound the range to one page, so each text is shown to be on its own
    // page and not just somewhere in the file. The last "-" sends the text to standard output.
    // Finding the words also shows that they went in as text and not as a picture of it.
    const QString first = popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                  QStringLiteral("-l"), QStringLiteral("1"), path,
                                                                  QStringLiteral("-")});
    const QString second = popplerTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"),
                                                                   QStringLiteral("-l"), QStringLiteral("2"), path,
                                                                   QStringLiteral("-")});
    EXPECT_TRUE(first.contains(QStringLiteral("Budget for the launch shoot"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Shot list of the launch shoot"))) << second.toStdString();
}

namespace {

// A board in a real store, its movies read by the real media reader: a
// moodboard with a big photo and a GIF, a picked note, a video card of a
// movie ffmpeg made and one of a movie cut short.
class BoardPaperTest : public PlanningTest {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can take the model
    // and the movie as given.
    void SetUp() override {
        PlanningTest::SetUp();
        // This store only takes in the media. The model gets a second one further down, opened on
        // the same two directories, so the file names returned by saveMedia here are found there
        // too.
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        QImage photo(1800, 1200, QImage::Format_RGB32);
        photo.fill(QColor(200, 40, 40));
        photoBytes = jpegOf(photo);
        // Two plain frames of clearly different colours, green first: one sampled pixel then tells
        // which frame was printed.
        QImage green(60, 40, QImage::Format_RGB32), blue(60, 40, QImage::Format_RGB32);
        green.fill(QColor(20, 200, 20));
        blue.fill(QColor(20, 20, 200));
        const QByteArray gif = FrameExtractor::gif({green, blue}, 0.125);
        ASSERT_FALSE(gif.isEmpty());
        const MediaItem still(id(61), store.saveMedia(photoBytes, QStringLiteral("jpg")), 1.5, {}, false);
        const MediaItem loop(id(62), store.saveMedia(gif, QStringLiteral("gif")), 1.5, {}, true);

        movie = dir.filePath(QStringLiteral("yellow.mp4"));
        // One second of plain yellow at 320 by 180, which is the 16:9 the video cards state. With
        // -y ffmpeg overwrites instead of asking, so it does not wait for an answer.
        ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                    {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "color=c=yellow:size=320x180:rate=25:duration=1", "-pix_fmt", "yuv420p", movie}),
                  0);
        const QString cut = dir.filePath(QStringLiteral("cut.mp4"));
        {
            // Only the first 600 bytes are kept, so the file exists but holds no whole movie. The
            // block closes both files at its end, which puts the bytes on disk before anything
            // reads the path.
            QFile whole(movie);
            ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
            QFile shortened(cut);
            ASSERT_TRUE(shortened.open(QIODevice::WriteOnly));
            shortened.write(whole.read(600));
        }
        // Duration and aspect are stated here, not read from the file, so the card of the cut
        // movie claims the same shape as that of the whole one.
        const auto video = [](const QString& path) {
            HeroVideo v;
            v.path = path;
            v.name = QFileInfo(path).fileName();
            v.duration = 1;
            v.aspect = 16.0 / 9;
            return v;
        };

        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        // Nothing was saved under this name, so its picture cannot be read. It still has an entry
        // in the moodboard and is expected to keep its tile.
        const MediaItem lost(id(63), QStringLiteral("gone.jpg"), 1.5, {}, false);
        BoardSection mood(id(51), SectionKind::moodboard, QStringLiteral("Moodboard"), {still, loop, lost});
        mood.width = 600;
        mood.height = 400;
        b.sections = {mood};
        b.scenes.clear();
        FreeCard note(id(71), FreeKind::note, 900, 900, 240);
        note.text = QStringLiteral("Shoot at dawn");
        FreeCard played(id(72), FreeKind::video, 0, 1200, 320);
        played.video = video(movie);
        FreeCard broken(id(73), FreeKind::video, 400, 1200, 320);
        broken.video = video(cut);
        // A note without text: the print test expects it to have no card on the sheet.
        FreeCard empty(id(74), FreeKind::note, 0, 0, 240);
        b.free = {note, played, broken, empty};

        auto stored = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
        stored->saveBoards({b});
        WendleModel::Setup setup;
        setup.frames = std::make_shared<HelperFrameExtractor>(HelperFrameExtractor::programPath());
        model = std::make_unique<WendleModel>(stored, std::move(setup));
        // The note is selected on purpose, so that a print which showed the selection would be
        // caught.
        model->setSelection(id(71));
    }

    // The drawing once landed.
    Drawings::Paper drawn(const Drawings::PaperBytes& drawing) {
        // result() is called only when there is one, since a drawing can finish without any, as a
        // cancelled future does. In that case, or when the wait gives up, an empty Paper comes
        // back, whose bytes are nullopt.
        if (!waitFor([&] { return drawing.isFinished(); })) return {};
        return drawing.resultCount() ? drawing.result() : Drawings::Paper();
    }
    // The drawing's bytes once landed.
    std::optional<QByteArray> landed(const Drawings::Bytes& drawing) {
        // Three cases give nullopt alike: the wait gave up, the drawing finished without a result,
        // or its result holds no bytes.
        if (!waitFor([&] { return drawing.isFinished(); })) return std::nullopt;
        return drawing.resultCount() ? drawing.result() : std::nullopt;
    }
    std::optional<QByteArray> landed(const Drawings::PaperBytes& drawing) { return drawn(drawing).bytes; }

    // Kept from SetUp as the measure for the size of the printed file.
    QByteArray photoBytes;
    QString movie;
};

}  // namespace

TEST_F(BoardPaperTest, APrintedBoardHoldsItsTextsPhotosAndStills) {
    // Laid out here apart from the print, from the same board and settings, so the page can be
    // checked against it. One unit of the sheet is one point of the page; the tolerance of 0.5
    // leaves room for rounding.
    const Sheet sheet = SheetLayout::of(*model->boardHandle(id(1)), model->settings(), {});
    const Drawings::Paper paper = drawn(BoardPaper::boardPDF(*model, id(1), {}));
    const std::optional<QByteArray>& pdf = paper.bytes;
    ASSERT_TRUE(pdf);
    // The movie cut short has no still either, yet the count stays at 1: it takes in the lost
    // photo and not the video.
    EXPECT_EQ(paper.unreadPictures, 1) << "the picture whose file is gone is counted";
    const QString path = writtenPdf(dir, QStringLiteral("board.pdf"), *pdf);
    const auto [pages, size] = pagesOf(path);
    EXPECT_EQ(pages, 1);
    EXPECT_NEAR(size.width(), sheet.width, 0.5);
    EXPECT_NEAR(size.height(), sheet.height, 0.5);

    const QString text = popplerTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Launch film"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Shoot at dawn"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Moodboard"))) << text.toStdString();

    // The photo as JPEG, at most 300 dpi of its tile; never the whole 1800 pixels.
    const QStringList images = popplerTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);
    bool jpeg = false;
    // The list starts with two heading lines, which mid(2) has dropped. Once the runs of spaces
    // are folded, cell 3 is the width in pixels and cell 8 the encoding, hence the need for at
    // least nine cells.
    for (const QString& line : images) {
        const QStringList cells = line.simplified().split(u' ');
        ASSERT_GE(cells.size(), 9) << line.toStdString();
        EXPECT_LT(cells[3].toInt(), 1800) << line.toStdString();
        if (cells[8] == QStringLiteral("jpeg")) jpeg = true;
    }
    EXPECT_TRUE(jpeg) << "photos go in as JPEG";
    // The bound is on the whole file, with its fonts and the other pictures, and not on the photo
    // alone.
    EXPECT_LT(pdf->size(), photoBytes.size() * 3);

    // Drawn at 72 dpi, one pixel a point: the same places as the sheet's scene.
    ReadOnlyBoard shown(*model, sheet);
    // With -singlefile pdftoppm adds no page number to the prefix, so the picture is found at the
    // prefix plus ".png".
    const QString prefix = dir.filePath(QStringLiteral("raster"));
    popplerTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), path, prefix});
    const QImage raster(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(raster.isNull());
    const auto at = [&](QPointF p) { return raster.pixelColor(p.toPoint()); };
    // JPEG and video coding shift colours a little, so each channel may be off by up to 39. That
    // still parts the colours used here: the GIF's green (20, 200, 20) and blue (20, 20, 200)
    // differ by 180 in two channels.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    PictureTile* gif = shown.scene().pictureTile(id(62));
    PictureTile* photo = shown.scene().pictureTile(id(61));
    ASSERT_TRUE(gif && photo);
    EXPECT_TRUE(near(at(photo->sceneBoundingRect().center()), QColor(200, 40, 40))) << at(photo->sceneBoundingRect().center()).name().toStdString();
    EXPECT_TRUE(near(at(gif->sceneBoundingRect().center()), QColor(20, 200, 20)))
        << "the GIF's first frame: " << at(gif->sceneBoundingRect().center()).name().toStdString();
    PictureTile* lost = shown.scene().pictureTile(id(63));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(near(at(lost->sceneBoundingRect().center()), QColor(0xED, 0xED, 0xF0)))
        << "an unreadable picture: a muted tile, " << at(lost->sceneBoundingRect().center()).name().toStdString();
    CardItem* played = shown.scene().cardItem(id(72));
    CardItem* broken = shown.scene().cardItem(id(73));
    CardItem* note = shown.scene().cardItem(id(71));
    ASSERT_TRUE(played && broken && note);
    EXPECT_EQ(shown.scene().cardItem(id(74)), nullptr) << "a card without content is left out";
    // At 16:9 a picture 320 wide is 180 high, so (160, 45) is halfway across and a quarter of the
    // way down. mapToScene turns the card's own coordinates into the sheet's, which are the
    // raster's pixels.
    const QPointF still = played->mapToScene(QPointF(160, 90 / 2.0));
    EXPECT_TRUE(near(at(still), QColor(255, 255, 0))) << "the video's still: " << at(still).name().toStdString();
    const QPointF black = broken->mapToScene(QPointF(160, 45));
    // Bare white paper has a lightness of 255, so this also fails when nothing was drawn in the
    // card's place.
    EXPECT_LT(at(black).lightness(), 20) << "a movie cut short: a black box";
    // The picked note shows no pick ring along its edge.
    const QPointF edge = note->mapToScene(QPointF(120, 1));
    EXPECT_FALSE(near(at(edge), CanvasLook::pick())) << at(edge).name().toStdString();
}

TEST_F(BoardPaperTest, ThePreviewPictureIsTheSheetFittedOnPaper) {
    const std::optional<QByteArray> jpeg = landed(BoardPaper::boardPreviewJPEG(*model, id(1), {}));
    ASSERT_TRUE(jpeg);
    // A JPEG stream starts with the bytes FF D8, so this tells the format from the data itself
    // before it is decoded.
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    const QImage preview = QImage::fromData(*jpeg, "JPG");
    // The picture's size is fixed, whatever the shape of the board; the sheet is fitted inside it.
    ASSERT_EQ(preview.size(), QSize(1200, 630));
    EXPECT_FALSE(preview.hasAlphaChannel());
    EXPECT_EQ(landed(BoardPaper::boardPDF(*model, id(999), {})), std::nullopt) << "an unknown board draws nothing";
}

namespace {
using LongSheetTest = PlanningTest;
}  // namespace

// A sheet longer than 200 inches, which some PDF readers refuse as a page, is
// drawn smaller on a page no side of which is longer: all of it, its aspect kept.
TEST_F(LongSheetTest, ABoardLongerThanAPageMayBeIsDrawnSmallerAndWhole) {
    Board b = board(1, QStringLiteral("Ideas wall"), LayoutKind::blank);
    b.sections.clear();
    b.scenes.clear();
    std::vector<FreeCard> notes;
    // All the notes are given the same place, so the length of the sheet comes from the layout
    // setting them apart. The texts run from "Idea 1" to "Idea 400".
    for (int i = 0; i < 400; ++i) {
        FreeCard note(id(1000 + i), FreeKind::note, 0, 0, 240);
        note.text = QStringLiteral("Idea %1").arg(i + 1);
        notes.push_back(note);
    }
    b.free = SharedList<FreeCard>(std::move(notes));
    makeModel({b});
    const Sheet sheet = SheetLayout::of(*model->boardHandle(b.id), model->settings(), {});
    // The premise of the test: on a shorter sheet nothing would need shrinking and the checks
    // below would say nothing about it.
    ASSERT_GT(sheet.height, PdfPages::kLongestSide);

    const Drawings::PaperBytes drawing = BoardPaper::boardPDF(*model, b.id, {});
    ASSERT_TRUE(waitFor([&] { return drawing.isFinished(); }));
    ASSERT_TRUE(drawing.resultCount() && drawing.result().bytes);
    const QString path = writtenPdf(dir, QStringLiteral("wall.pdf"), *drawing.result().bytes);
    const auto [pages, size] = pagesOf(path);
    EXPECT_EQ(pages, 1);
    // The longer side must come out at the limit itself, not just below it, so the sheet is drawn
    // no smaller than needed. A sheet twice as long as the limit would be halved in both
    // directions, which leaves width over height as it was.
    EXPECT_NEAR(std::max(size.width(), size.height()), PdfPages::kLongestSide, 1);
    EXPECT_NEAR(size.width() / size.height(), sheet.width / sheet.height, 0.001);
    const QString text = popplerTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Idea 400"))) << "the far end of the sheet is on the page";
}

// A video whose file was not there when a board was first printed (its card
// out, its own copy still being made) is printed with its still once the file
// has come: the first print's want of a picture is not kept.
TEST_F(BoardPaperTest, AVideoWhoseFileCameLaterIsPrintedWithItsStill) {
    // Only a path so far: the card is added and printed once before any file is there.
    const QString later = dir.filePath(QStringLiteral("later.mp4"));
    model->update(id(1), [&](Board& b) {
        FreeCard card(id(75), FreeKind::video, 800, 1200, 320);
        card.video = HeroVideo{later, QStringLiteral("later.mp4"), 1, 16.0 / 9, std::nullopt};
        b.free.push_back(card);
    });
    // Prints the board, rasters it at one pixel a point and gives the colour inside the late
    // video's card. The name goes into both the PDF's and the raster's file name, so the second
    // print does not write over the first. The sheet is laid out anew on each call to find the
    // card.
    const auto printedAt = [&](const QString& name) {
        const std::optional<QByteArray> pdf = landed(BoardPaper::boardPDF(*model, id(1), {}));
        if (!pdf) return QColor();
        const QString prefix = dir.filePath(name);
        popplerTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), writtenPdf(dir, name + ".pdf", *pdf),
                                               prefix});
        const QImage raster(prefix + QStringLiteral(".png"));
        ReadOnlyBoard shown(*model, ReadOnlyBoard::sheetOf(*model, *model->boardHandle(id(1)), {}));
        const CardItem* card = shown.scene().cardItem(id(75));
        return card ? raster.pixelColor(card->mapToScene(QPointF(160, 45)).toPoint()) : QColor();
    };
    EXPECT_LT(printedAt(QStringLiteral("before")).lightness(), 20) << "no file, no still: a black box";
    // QFile::copy does not overwrite, so its success also shows that no file was at the path
    // during the first print. The model stays the same for both prints, so a missing still
    // remembered from the first would show in the second.
    ASSERT_TRUE(QFile::copy(movie, later));
    const QColor after = printedAt(QStringLiteral("after"));
    // Yellow is high in red and green and low in blue. The bound on blue is what parts the still
    // from white paper, which would pass the other two.
    EXPECT_GT(after.red(), 200) << after.name().toStdString();
    EXPECT_GT(after.green(), 200) << after.name().toStdString();
    EXPECT_LT(after.blue(), 60) << after.name().toStdString();
}

// A long name wraps upward past the board's top: the page reaches up to hold
// all of it, its first words as its last, and the sheet's cards below it.
TEST_F(LongSheetTest, ALongNameIsPrintedWhole) {
    Board b = board(1, QStringLiteral("Walking shoes: the spring pitch for the city campaign, with the studio's own crew"),
                    LayoutKind::blank);
    b.sections.clear();
    b.scenes.clear();
    b.free = {FreeCard(id(71), FreeKind::note, 0, 0, 240, QStringLiteral("Shoot at dawn"))};
    makeModel({b});
    const Drawings::PaperBytes drawing = BoardPaper::boardPDF(*model, b.id, {});
    ASSERT_TRUE(waitFor([&] { return drawing.isFinished(); }));
    ASSERT_TRUE(drawing.resultCount() && drawing.result().bytes);
    const QString path = writtenPdf(dir, QStringLiteral("named.pdf"), *drawing.result().bytes);
    // simplified() turns line breaks into single spaces, so words are found even where the name
    // wraps between them.
    const QString text = popplerTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    for (const char* words : {"Walking shoes", "own crew", "Shoot at dawn"})
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words << " in: " << text.toStdString();
}

// A board with no name is printed, and pictured for its shared page, with no
// name at all: the editing hint in the name's place is for the editable board
// alone, which still shows it.
TEST_F(LongSheetTest, ABoardWithNoNameIsPrintedWithoutTheHint) {
    Board b = board(1, QString(), LayoutKind::blank);
    b.sections.clear();
    b.scenes.clear();
    b.free = {FreeCard(id(71), FreeKind::note, 0, 400, 240, QStringLiteral("Shoot at dawn"))};
    makeModel({b});
    const QString hint = CanvasWords::nameThisBoard();

    const Drawings::PaperBytes drawing = BoardPaper::boardPDF(*model, b.id, {});
    ASSERT_TRUE(waitFor([&] { return drawing.isFinished(); }));
    ASSERT_TRUE(drawing.resultCount() && drawing.result().bytes);
    const QString path = writtenPdf(dir, QStringLiteral("nameless.pdf"), *drawing.result().bytes);
    const QString text = popplerTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    // The note's words alone: no name, nor any part of the hint.
    EXPECT_EQ(text, QStringLiteral("Shoot at dawn"));

    // The shared page's picture: the name's band is bare.
    const Drawings::Bytes pictured = BoardPaper::boardPreviewJPEG(*model, b.id, {});
    ASSERT_TRUE(waitFor([&] { return pictured.isFinished(); }));
    ASSERT_TRUE(pictured.resultCount() && pictured.result());
    const QImage picture = QImage::fromData(*pictured.result(), "JPG");
    ASSERT_FALSE(picture.isNull());
    const ReadOnlyBoard sheet(*model, ReadOnlyBoard::sheetOf(*model, b, {}));
    const QRectF page = sheet.page(), fitted = sheet.fitted(QRectF(picture.rect()));
    // One scale serves both directions, as the fitting keeps the sheet's aspect. If a page 2400
    // wide were fitted to 600, the scale would be 0.25, and a point 100 right of the page's left
    // edge would lie 25 right of the fitted one's.
    const double scale = fitted.width() / page.width();
    // Where the hint would stand if it were drawn: from the title's point, as wide as the hint's
    // words in the title's own font.
    const QRectF band(QPointF(b.titlePoint().x, b.titlePoint().y),
                      QSizeF(QFontMetricsF(sheet.scene().titleItem()->font()).horizontalAdvance(hint), BoardTitleItem::kHeight));
    // toAlignedRect rounds outward, so pixels the band covers only in part are looked at too; the
    // intersection keeps the rectangle inside the picture.
    const QRect inPicture = QRectF(fitted.topLeft() + (band.topLeft() - page.topLeft()) * scale, band.size() * scale)
                                .toAlignedRect()
                                .intersected(picture.rect());
    // An empty rectangle holds no marks whatever was drawn, so the zero below counts only once
    // this is known.
    ASSERT_FALSE(inPicture.isEmpty());
    EXPECT_EQ(markedIn(picture, inPicture), 0);

    // The editable board keeps its hint in the same band.
    BoardScene editable(*model);
    editable.showBoard(b.id);
    // One pixel to a unit of the scene. A new QImage holds undefined pixels, so it is filled
    // before the scene is rendered on it.
    QImage drawn(band.size().toSize(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The painter has to be done with the image before its pixels are counted; the end of the
        // block sees to that.
        QPainter painter(&drawn);
        editable.render(&painter, QRectF(drawn.rect()), band);
    }
    // The counterpart to the zero above: it shows that the band really lies where the hint is
    // drawn, and that marks there are counted.
    EXPECT_GT(markedIn(drawn, drawn.rect()), 100);
}
