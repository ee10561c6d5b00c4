// The Export menu's PDFs through real clicks over a real root view and store,
// read back with the poppler tools: the board, the shot list and the budget
// as one table of kinds; the failures said and nothing written; the save
// dialog itself; and the shot list's preview picture.
#include "BoardScreenFixture.h"
#include "PopplerTools.h"

#include "WendleCore/Layout/SheetLayout.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Preview/PdfSaveDialog.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace wendle;
using namespace PlanningFixture;

namespace {

QByteArray exportJpeg(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

Shot exportShot(int n, const QString& summary, const QString& talent = {}) {
    Shot shot = Board::blankShot();
    shot.id = id(n);
    shot.summary = summary;
    shot.talent = talent;
    return shot;
}

class PdfExportTest : public BoardScreenTest {
protected:
    void open(const std::vector<Board>& boards, const QUuid& open) {
        openBoardScreen(boards, open);
        model->printing().setFileChooser([this](const QString& name) -> std::optional<QUrl> {
            suggested << name;
            if (!target) return std::nullopt;
            return QUrl::fromLocalFile(*target);
        });
    }
    BoardTopBar& bar() const { return *boardView().topBar(); }
    // "Budget as PDF…" with `file` for the answer: `said` is said before any
    // dialog, and nothing is written.
    void budgetRefused(const QString& file, const QString& said) {
        target = dir.filePath(file);
        pick(QStringLiteral("Budget as PDF\u2026"));
        ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
        EXPECT_EQ(*model->problem(), said);
        EXPECT_TRUE(suggested.isEmpty());
        EXPECT_FALSE(QFile::exists(*target));
    }
    // Picks the Export menu's item as the user does.
    void pick(const QString& item) {
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions()) {
                if (a->text() != item) continue;
                menu->close();
                a->trigger();
                return;
            }
            menu->close();
        });
        QTest::mouseClick(bar().exportButton(), Qt::LeftButton);
    }
    // Exports through the menu into `name` in the test folder; the file's path once it is there.
    std::optional<QString> exported(const QString& item, const QString& name) {
        target = dir.filePath(name);
        pick(item);
        if (!waitFor([&] { return QFile::exists(*target) || model->problem(); })) return std::nullopt;
        if (model->problem()) ADD_FAILURE() << model->problem()->toStdString();
        return QFile::exists(*target) ? target : std::nullopt;
    }
    // A board of 40 shots, every fourth blank, talents with sizes, one frame, and a budget section.
    Board fullBoard() {
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        Board b = board(1, QStringLiteral("Harbour launch"), LayoutKind::blank);
        b.sections.clear();
        BoardSection budget(id(70), SectionKind::budget, QStringLiteral("Budget"));
        Budget money = Budget::starting();
        money.lines.clear();
        money.lines.push_back(BudgetLine(id(71), {{QStringLiteral("item"), QStringLiteral("Boat hire")}}, 900,
                                         std::nullopt, std::nullopt));
        budget.budget = money;
        b.sections.push_back(budget);
        b.scenes.clear();
        for (int s = 0; s < 2; ++s) {
            ShotScene scene;
            scene.id = id(80 + s);
            scene.title = s ? QStringLiteral("On the water") : QStringLiteral("The quay");
            scene.location = QStringLiteral("Pier %1").arg(s + 4);
            scene.day = QStringLiteral("Day %1").arg(s + 1);
            for (int i = 0; i < 20; ++i) {
                const int n = s * 20 + i;
                scene.shots.push_back(n % 4 == 3 ? exportShot(100 + n, QStringLiteral("   "))
                                                 : exportShot(100 + n, QStringLiteral("Shot idea %1").arg(n),
                                                              QStringLiteral("Ana Lund \u00b7 Size 10")));
            }
            b.scenes.push_back(scene);
        }
        b.scenes[0].shots[0].frame = MediaItem(id(90), store.saveMedia(exportJpeg({1600, 900}, Qt::darkCyan), "jpg"),
                                               16.0 / 9, std::nullopt, false);
        ShotList::renumber(b.scenes);
        return b;
    }

    std::optional<QString> target;
    QStringList suggested;
};

}  // namespace

// Each kind exported from the menu, read back: the board as one page the
// sheet's size, or wider for all of the board's name; the shot list on A4 pages, blank shots and talent sizes left
// out, numbered at the foot; the budget's own pages. Each suggested name
// follows the title.
TEST_F(PdfExportTest, EachKindIsExportedFromTheMenuAndReadsBack) {
    const Board b = fullBoard();
    open({b}, b.id);
    const CardHeights heights = boardView().canvas()->cardHeights();
    const Sheet sheet = SheetLayout::of(*model->boardHandle(b.id), model->settings(), heights);

    const auto board = exported(QStringLiteral("Board as PDF\u2026"), QStringLiteral("board.pdf"));
    ASSERT_TRUE(board);
    const PdfPagesRead boardPdf = readPdfPages(*board);
    ASSERT_EQ(boardPdf.sizes.size(), 1u);
    // The page reaches right past this small sheet as far as the name does.
    EXPECT_GT(boardPdf.sizes[0].width(), sheet.width + 1);
    EXPECT_NEAR(boardPdf.sizes[0].height(), sheet.height, 1);
    EXPECT_TRUE(boardPdf.texts[0].contains(QStringLiteral("Harbour launch"))) << boardPdf.texts[0].toStdString();

    const auto shots = exported(QStringLiteral("Shot list as PDF\u2026"), QStringLiteral("shots.pdf"));
    ASSERT_TRUE(shots);
    const PdfPagesRead shotPdf = readPdfPages(*shots);
    ASSERT_EQ(shotPdf.sizes.size(), 3u);
    const QString all = shotPdf.texts.join(u'\n');
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shotPdf.sizes[std::size_t(i)], QSizeF(595, 842));
        EXPECT_TRUE(shotPdf.texts[i].contains(QStringLiteral("%1 of 3").arg(i + 1))) << shotPdf.texts[i].toStdString();
    }
    EXPECT_TRUE(shotPdf.texts[0].contains(QStringLiteral("Harbour launch")));
    EXPECT_TRUE(shotPdf.texts[0].contains(QStringLiteral("Shot list")));
    EXPECT_TRUE(all.contains(QStringLiteral("Scene 1 \u00b7 The quay")));
    EXPECT_TRUE(all.contains(QStringLiteral("Scene 2 \u00b7 On the water")));
    EXPECT_TRUE(all.contains(QStringLiteral("Pier 5 \u00b7 Day 2")));
    // 30 rows: the 10 blank shots have none.
    EXPECT_EQ(all.count(QStringLiteral("Medium \u00b7 Handheld")), 30) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Shot idea 38")));
    EXPECT_EQ(all.count(QStringLiteral("Ana Lund")), 30);
    EXPECT_FALSE(all.contains(QStringLiteral("Size 10")));
    const QString images = popplerTool(QStringLiteral("pdfimages"), {"-list", *shots});
    EXPECT_GE(images.split(u'\n', Qt::SkipEmptyParts).size() - 2, 1) << images.toStdString();

    const auto budget = exported(QStringLiteral("Budget as PDF\u2026"), QStringLiteral("budget.pdf"));
    ASSERT_TRUE(budget);
    const PdfPagesRead budgetPdf = readPdfPages(*budget);
    ASSERT_EQ(budgetPdf.sizes.size(), 1u);
    EXPECT_EQ(budgetPdf.sizes[0], QSizeF(595, 842));
    EXPECT_TRUE(budgetPdf.texts[0].contains(QStringLiteral("Boat hire")));
    EXPECT_EQ(suggested, QStringList({QStringLiteral("Harbour launch.pdf"), QStringLiteral("Harbour launch shot list.pdf"),
                                      QStringLiteral("Harbour launch budget.pdf")}));
}

// What goes wrong is said and nothing is written: an empty budget before any
// dialog, a file already there (its bytes untouched), a folder that cannot
// take the file.
TEST_F(PdfExportTest, FailuresAreSaidAndNothingIsWrittenOrReplaced) {
    Board b = board(1, QString(), LayoutKind::blank);
    b.sections = {BoardSection(id(70), SectionKind::budget, QStringLiteral("Budget"))};
    b.sections[0].budget = Budget::starting();
    b.sections[0].budget->lines.clear();
    open({b}, b.id);

    budgetRefused(QStringLiteral("empty.pdf"), QStringLiteral("There's nothing in the budget to put in a PDF yet."));
    model->setProblem(std::nullopt);
    settle();

    const QString there = dir.filePath(QStringLiteral("x.pdf"));
    {
        QFile f(there);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 the client's copy");
    }
    QFile parentFile(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(parentFile.open(QIODevice::WriteOnly));
    parentFile.close();
    struct Case {
        const char* what;
        QString path;
        QString said;  // empty: the write's own failure
    };
    const Case cases[] = {
        {"already there", there,
         QStringLiteral("There's already a file called \u201cx.pdf\u201d there. Nothing was replaced: choose another name.")},
        {"not a PDF name", dir.filePath(QStringLiteral("x.txt")), QStringLiteral("Save it as a .pdf file.")},
        {"no such folder", dir.filePath(QStringLiteral("gone/x.pdf")), {}},
        {"a file for a folder", dir.filePath(QStringLiteral("plain/x.pdf")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target = c.path;
        pick(QStringLiteral("Board as PDF\u2026"));
        ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
        if (c.said.isEmpty()) {
            EXPECT_TRUE(model->problem()->startsWith(QStringLiteral("Couldn't save the PDF ("))) << model->problem()->toStdString();
            EXPECT_TRUE(model->problem()->endsWith(QStringLiteral("). Nothing else changed.")));
            EXPECT_FALSE(QFile::exists(c.path));
        } else {
            EXPECT_EQ(*model->problem(), c.said);
        }
        model->setProblem(std::nullopt);
        settle();
    }
    QFile kept(there);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("%PDF-1.4 the client's copy"));
    // No half-written file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
    EXPECT_EQ(suggested.value(0), QStringLiteral("Untitled board.pdf"));
}

// A title too long for a file's name is cut in the name offered, at a whole
// character, and the file is saved under that name.
TEST_F(PdfExportTest, ATitleTooLongForAFileNameIsCutInTheNameOffered) {
    const QString title = QStringLiteral("Harbour launch \u00e9t\u00e9 \U0001F30A ").repeated(16);
    ASSERT_GT(QFile::encodeName(title).size(), 255);
    const Board b = board(1, title, LayoutKind::blank);
    open({b}, b.id);
    model->printing().setFileChooser([this](const QString& name) -> std::optional<QUrl> {
        suggested << name;
        return QUrl::fromLocalFile(dir.filePath(name));
    });
    pick(QStringLiteral("Board as PDF\u2026"));
    ASSERT_TRUE(waitFor([&] {
        return model->problem() || (!suggested.isEmpty() && QFile::exists(dir.filePath(suggested[0])));
    }));
    EXPECT_EQ(model->problem(), std::nullopt);
    ASSERT_EQ(suggested.size(), 1);
    const QString name = suggested[0];
    EXPECT_LE(QFile::encodeName(name).size(), 255);
    EXPECT_GT(QFile::encodeName(name).size(), 240);
    ASSERT_TRUE(name.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(title.startsWith(name.chopped(4))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(name)));
}

// A board, shot list or budget whose stored pictures cannot all be read is
// still saved (their tiles or frames empty, the receipts left out), and the
// user is told how many; one whose pictures all read says nothing more.
TEST_F(PdfExportTest, PicturesThatCannotBeReadAreSaidOnceTheFileIsSaved) {
    using Kind = BoardPrinting::ExportKind;
    Storage store(dir.path() + QStringLiteral("/store"), dir.path());
    const MediaItem good(id(61), store.saveMedia(exportJpeg({800, 600}, Qt::darkCyan), "jpg"), 4.0 / 3, {}, false);
    const MediaItem damaged(id(62), store.saveMedia(QByteArray("\xFF\xD8 not a picture at all"), "jpg"), 4.0 / 3, {},
                            false);
    const MediaItem missing(id(63), QStringLiteral("gone.jpg"), 4.0 / 3, {}, false);
    // The damaged file shown a second time: two empty tiles.
    const MediaItem damagedAgain(id(64), damaged.file, 4.0 / 3, {}, false);
    const auto titled = [](int n) {
        Board b = board(n, QStringLiteral("Harbour launch %1").arg(n), LayoutKind::blank);
        b.sections.clear();
        b.scenes.clear();
        return b;
    };
    const auto moodboard = [&](int n, std::vector<MediaItem> pictures) {
        Board b = titled(n);
        BoardSection mood(id(50 + n), SectionKind::moodboard, QStringLiteral("Moodboard"), std::move(pictures));
        mood.width = 600;
        mood.height = 400;
        b.sections = {mood};
        return b;
    };
    const auto shotList = [&](int n, std::vector<MediaItem> frames) {
        Board b = titled(n);
        ShotScene scene;
        scene.id = id(100 + n);
        scene.title = QStringLiteral("The quay");
        for (std::size_t i = 0; i < frames.size(); ++i) {
            scene.shots.push_back(exportShot(200 + 10 * n + int(i), QStringLiteral("Shot idea %1").arg(i)));
            scene.shots.back().frame = frames[i];
        }
        b.scenes = {scene};
        ShotList::renumber(b.scenes);
        return b;
    };
    const auto budget = [&](int n, std::vector<MediaItem> receipts) {
        Board b = titled(n);
        BoardSection section(id(150 + n), SectionKind::budget, QStringLiteral("Budget"));
        Budget money = Budget::starting();
        money.lines.clear();
        for (std::size_t i = 0; i < receipts.size(); ++i)
            money.lines.push_back(BudgetLine(id(300 + 10 * n + int(i)),
                                             {{QStringLiteral("item"), QStringLiteral("Boat hire %1").arg(i)}}, 900,
                                             std::nullopt, receipts[i]));
        section.budget = money;
        b.sections = {section};
        return b;
    };
    const struct {
        const char* name;
        Kind kind;
        Board board;
        std::optional<QString> said;
    } cases[] = {
        {"all read", Kind::board, moodboard(1, {good}), std::nullopt},
        {"one damaged", Kind::board, moodboard(2, {good, damaged}),
         QStringLiteral("The PDF was saved, but 1 picture couldn't be read and shows as an empty tile.")},
        {"damaged and missing", Kind::board, moodboard(3, {damaged, good, missing}),
         QStringLiteral("The PDF was saved, but 2 pictures couldn't be read and show as empty tiles.")},
        {"one damaged file in two tiles", Kind::board, moodboard(8, {damaged, good, damagedAgain}),
         QStringLiteral("The PDF was saved, but 2 pictures couldn't be read and show as empty tiles.")},
        {"shot frames all read", Kind::shotList, shotList(4, {good}), std::nullopt},
        {"a shot frame damaged", Kind::shotList, shotList(5, {good, damaged}),
         QStringLiteral("The PDF was saved, but 1 picture couldn't be read and shows as an empty tile.")},
        {"one damaged frame in two shots", Kind::shotList, shotList(9, {damaged, good, damagedAgain}),
         QStringLiteral("The PDF was saved, but 2 pictures couldn't be read and show as empty tiles.")},
        {"receipts all read", Kind::budget, budget(6, {good}), std::nullopt},
        {"receipts damaged and missing", Kind::budget, budget(7, {missing, good, damaged}),
         QStringLiteral("The PDF was saved, but 2 receipts couldn't be read and are left out of it.")},
    };
    std::vector<Board> boards;
    for (const auto& c : cases) boards.push_back(c.board);
    open(boards, boards[0].id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setProblem(std::nullopt);
        target = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const Tasks::Task exported = model->printing().exportPDF(c.kind, c.board.id, {});
        ASSERT_TRUE(waitFor([&] { return exported.isFinished(); }));
        EXPECT_EQ(model->problem(), c.said);
        ASSERT_TRUE(QFile::exists(*target)) << "the file is saved all the same";
        EXPECT_FALSE(readPdfPages(*target).sizes.empty());
    }
}

// A budget with something in it whose pages cannot be drawn is said as the
// failure it is, not as an empty budget; nothing is asked or written.
TEST_F(PdfExportTest, ABudgetWhosePagesCannotBeDrawnIsSaidAsAFailure) {
    Board b = board(1, QStringLiteral("Harbour launch"), LayoutKind::blank);
    b.sections = {BoardSection(id(70), SectionKind::budget, QStringLiteral("Budget"))};
    b.sections[0].budget = Budget::starting();
    b.sections[0].budget->total = 1200;
    open({b}, b.id);
    model->budgets().setPagePainter(
        [](const BudgetPrint&, const std::function<bool()>&) { return std::optional<QByteArray>(); });
    budgetRefused(QStringLiteral("budget.pdf"),
                  QStringLiteral("Couldn't save the PDF (the pages could not be drawn). Nothing else changed."));
}

// The save dialog offers the PDF filter and the suggested name, never asks
// to replace, and adds ".pdf" to a name without an extension.
TEST_F(PdfExportTest, TheSaveDialogAddsThePdfExtensionAndNeverAsksToReplace) {
    QWidget window;
    showAt(window, {600, 400});
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->nameFilters(), QStringList(QStringLiteral("PDF (*.pdf)")));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // A missing name field fails here, and the dialog is still let go so the test goes on.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (name) {
            EXPECT_EQ(name->text(), QStringLiteral("Harbour launch.pdf"));
        }
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.filePath(QStringLiteral("Call sheet")));
        static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<QUrl> chosen = PdfSaveDialog::ask(&window, QStringLiteral("Harbour launch.pdf"));
    EXPECT_TRUE(seen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->toLocalFile(), dir.filePath(QStringLiteral("Call sheet.pdf")));
    EXPECT_EQ(PdfSaveDialog::withPdfSuffix(QStringLiteral("/tmp/a.PDF")), QStringLiteral("/tmp/a.PDF"));
}

// A name typed with a dot in it is still saved as a PDF: ".pdf" goes after
// whatever follows the dot, unless that already says pdf.
TEST(PdfSaveDialogName, ANameWithADotGetsThePdfExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/Shoot v1.2", "/tmp/Shoot v1.2.pdf"},
        {"/tmp/Mr. Smith", "/tmp/Mr. Smith.pdf"},
        {"/tmp/notes.txt", "/tmp/notes.txt.pdf"},
        {"/tmp/Call sheet", "/tmp/Call sheet.pdf"},
        {"/tmp/a.pdf", "/tmp/a.pdf"},
        {"/tmp/a.PDF", "/tmp/a.PDF"},
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ(PdfSaveDialog::withPdfSuffix(QString::fromUtf8(typed)), QString::fromUtf8(saved)) << typed;
}

// The shot list's preview picture for the shoot day: 1200 × 630, opaque and
// light under a dark window; nothing for an unknown board.
TEST_F(PdfExportTest, TheShotListPreviewPictureIsOpaqueAndLightUnderADarkWindow) {
    const Board b = fullBoard();
    open({b}, b.id);
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    QApplication::setPalette(dark);
    const auto picture = [&](const QUuid& board) {
        const Drawings::Bytes drawn = model->drawings().shotListPreviewJPEG(board);
        EXPECT_TRUE(waitFor([&] { return drawn.isFinished(); }));
        return drawn.resultCount() ? drawn.result() : std::nullopt;
    };
    const std::optional<QByteArray> jpeg = picture(b.id);
    const std::optional<QByteArray> unknown = picture(id(99));
    QApplication::setPalette(before);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->startsWith("\xFF\xD8"));
    const QImage read = QImage::fromData(*jpeg, "JPG");
    EXPECT_EQ(read.size(), QSize(1200, 630));
    EXPECT_FALSE(read.hasAlphaChannel());
    for (const QPoint corner : {QPoint(4, 4), QPoint(1195, 625), QPoint(600, 20)})
        EXPECT_GT(qGray(read.pixel(corner)), 200) << corner.x() << "," << corner.y();
    EXPECT_EQ(unknown, std::nullopt);
}
