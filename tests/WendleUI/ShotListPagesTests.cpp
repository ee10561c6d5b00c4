// The shot list's A4 pages painted from a gathered print into a PDF and read
// back with the poppler tools: what a row shows of a long summary is what the
// file holds.
#include "PlanningFixture.h"
#include "PopplerTools.h"

#include "WendleCore/Production/ShotList.h"
#include "WendleUI/Preview/ShotListPages.h"
#include "WendleUI/Preview/ShotListPrint.h"
#include "WendleUI/Printing/PdfPages.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The shot list's PDF of the board, as the export paints it, and the text of its first page.
QString printedText(const Board& b, const QTemporaryDir& dir) {
    ShotListPrint print;
    print.board = std::make_shared<const Board>(b);
    const std::vector<ShotListPages::Page> plan = ShotListPages::plan(b);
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
    return popplerTool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", path, "-"});
}

}  // namespace

// A summary too long for its two lines is cut short with an ellipsis at the
// end of the second: the words past it are neither drawn (no sliver of a
// third line) nor hidden in the file's text; a summary that fits is whole.
TEST(ShotListPages, ALongSummaryIsCutAtItsSecondLineAndTheFileHoldsOnlyWhatShows) {
    QTemporaryDir dir;
    Board b = board(1, QStringLiteral("Harbour launch"), LayoutKind::blank);
    b.scenes.clear();
    ShotScene scene;
    scene.id = id(80);
    scene.title = QStringLiteral("The quay");
    Shot wordy = Board::blankShot();
    wordy.id = id(81);
    QStringList words;
    for (int i = 0; i < 60; ++i) words << QStringLiteral("word%1").arg(i);
    words << QStringLiteral("lastword");
    wordy.summary = words.join(u' ');
    Shot brief = Board::blankShot();
    brief.id = id(82);
    brief.summary = QStringLiteral("Gulls over the pier\nat dawn");
    scene.shots = {wordy, brief};
    b.scenes.push_back(scene);
    ShotList::renumber(b.scenes);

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
