// The shot list's A4 pages painted from a gathered print into a PDF and read
// back with the poppler tools: what a row shows of a long summary is what the
// file holds, and a long studio name gives way to the page number and the
// preview picture's margin.
#include "PlanningFixture.h"
#include "PopplerTools.h"

#include "WendleCore/Production/ShotList.h"
#include "WendleUI/Preview/ShotListPages.h"
#include "WendleUI/Preview/ShotListPrint.h"
#include "WendleUI/Printing/PdfPages.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The shot list's PDF of the print's board, as the export paints it, written
// into `dir`; its path.
QString printedPdf(const ShotListPrint& print, const QTemporaryDir& dir) {
    const std::vector<ShotListPages::Page> plan = ShotListPages::plan(*print.board);
    std::vector<PdfPages::Page> pages;
    for (std::size_t i = 0; i < plan.size(); ++i)
        pages.push_back([&, i](QPainter& painter) {
            ShotListPages::paintPage(painter, print, plan[i], int(i) + 1, int(plan.size()));
        });
    const std::optional<QByteArray> pdf =
        PdfPages::renderPDF(pages, ShotListPages::kPageWidth, ShotListPages::kPageHeight);
    EXPECT_TRUE(pdf);
    const QString path = dir.filePath(QStringLiteral("shots.pdf"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && pdf && f.write(*pdf) == pdf->size());
    f.close();
    return path;
}

ShotListPrint printOf(const Board& b) {
    ShotListPrint print;
    print.board = std::make_shared<const Board>(b);
    return print;
}

// The text of the first page of the board's shot list's PDF.
QString printedText(const Board& b, const QTemporaryDir& dir) {
    return popplerTool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", printedPdf(printOf(b), dir), "-"});
}

// A board of one scene (id 80) holding `summaries` as its shots (ids 81 on), numbered.
Board sceneBoard(const QString& title, const QString& sceneTitle, const QStringList& summaries) {
    Board b = board(1, title, LayoutKind::blank);
    b.scenes.clear();
    ShotScene scene;
    scene.id = id(80);
    scene.title = sceneTitle;
    for (int i = 0; i < summaries.size(); ++i) {
        Shot shot = Board::blankShot();
        shot.id = id(81 + i);
        shot.summary = summaries[i];
        scene.shots.push_back(shot);
    }
    b.scenes.push_back(scene);
    ShotList::renumber(b.scenes);
    return b;
}

Board oneShotBoard() {
    return sceneBoard(QStringLiteral("Night market"), QStringLiteral("The stalls"),
                      {QStringLiteral("Lanterns over the fish stall")});
}

const QString kLongStudioName = QString("North Light Pictures ").repeated(8);

}  // namespace

// A summary too long for its two lines is cut short with an ellipsis at the
// end of the second: the words past it are neither drawn (no sliver of a
// third line) nor hidden in the file's text; a summary that fits is whole.
TEST(ShotListPages, ALongSummaryIsCutAtItsSecondLineAndTheFileHoldsOnlyWhatShows) {
    QTemporaryDir dir;
    QStringList words;
    for (int i = 0; i < 60; ++i) words << QStringLiteral("word%1").arg(i);
    words << QStringLiteral("lastword");
    const Board b = sceneBoard(QStringLiteral("Harbour launch"), QStringLiteral("The quay"),
                               {words.join(u' '), QStringLiteral("Gulls over the pier\nat dawn")});

    const QString text = printedText(b, dir);
    EXPECT_TRUE(text.contains(QStringLiteral("word0 word1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("lastword"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("word59"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << "the cut is shown: " << text.toStdString();
    // Two lines of the first summary at most: its words shown are those of two lines.
    int shown = 0;
    for (int i = 0; i < 60; ++i)
        if (text.contains(QRegularExpression(QStringLiteral("\\bword%1\\b").arg(i)))) ++shown;
    EXPECT_GT(shown, 8) << "the second line is used";
    EXPECT_LT(shown, 30) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gulls over the pier"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("at dawn"))) << text.toStdString();
}

// A studio name longer than the foot has room for is shortened before the
// page number, never drawn over it or off the page.
TEST(ShotListPages, ALongStudioNameLeavesThePageNumberItsPlace) {
    QTemporaryDir dir;
    ShotListPrint print = printOf(oneShotBoard());
    print.studio.studioName = kLongStudioName;
    const QString path = printedPdf(print, dir);
    // The foot row: the page less its 40-point margin, 24 points high.
    expectNameGivesWayToPageNumber(pdfWords(path), ShotListPages::kPageHeight - 40 - 24, QStringLiteral("1"),
                                   ShotListPages::kPageWidth - 40);
}

// On the preview picture a long studio name is shortened within the margin
// the title keeps, not drawn to the picture's edge and cut there.
TEST(ShotListPages, ALongStudioNameStaysInsideThePreviewsMargin) {
    ShotListPrint print = printOf(oneShotBoard());
    print.studio.studioName = kLongStudioName;
    QImage picture = ShotListPages::blankPicture(ShotListPages::kPreviewWidth, ShotListPages::kPreviewHeight);
    {
        QPainter painter(&picture);
        ShotListPages::paintPreview(painter, print);
    }
    // The mark's row, 24 high from 40 down; the margin right of it, 48 wide.
    const QRgb paper = picture.pixel(picture.width() - 1, 0);
    int inked = 0, inMargin = 0;
    for (int y = 40; y < 64; ++y)
        for (int x = 48; x < picture.width(); ++x)
            if (picture.pixel(x, y) != paper) (x < picture.width() - 48 ? inked : inMargin) += 1;
    EXPECT_GT(inked, 0) << "the name is drawn";
    EXPECT_EQ(inMargin, 0);
}
