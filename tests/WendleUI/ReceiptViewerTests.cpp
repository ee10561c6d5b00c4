// The receipt viewer over a real model and store, offscreen: opened from a
// line's receipt thumbnail or its menu on the board by the root view's
// presenter, a PDF receipt as its pages (read by the real document reader), a
// photo fitted with its aspect, and the title bar alone when there is nothing
// to show.
#include "PlanningFixture.h"

#include "Support/Documents/DocumentFixtures.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/ReceiptPhoto.h"
#include "WendleUI/Budget/ReceiptViewer.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Documents/PdfPagesView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace wendle;
using namespace PlanningFixture;

namespace {

class ReceiptViewerTest : public PlanningTest {
protected:
    // Board 1 with a budget section (91) of three lines: a PDF receipt, a
    // photo receipt (2:1) and none.
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Shoot"), LayoutKind::blank);
        BoardSection section(id(91), SectionKind::budget, QStringLiteral("Budget"));
        section.budget = Budget::starting();
        b.sections = {section};
        b.scenes.clear();
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 900});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        DocumentFixtures::writeThreePagePdf(pdf);
        keep(pdf, 0);
        QImage photo(1200, 600, QImage::Format_RGB32);
        photo.fill(QColor(200, 60, 40));
        const QString jpeg = dir.filePath(QStringLiteral("lunch.jpg"));
        ASSERT_TRUE(photo.save(jpeg, "JPEG"));
        keep(jpeg, 1);
        // The section in view.
        const Board& shown = *m.boardHandle(id(1));
        const Rect frame = sectionFrames(shown.sections, shown).value(id(91));
        m.setZoom(std::min(1.0, 800 / frame.h()));
        m.setCamera({frame.midX(), frame.midY()});
        settle();
    }
    void keep(const QString& file, std::size_t onLine) {
        const QFuture<bool> job = model->budgets().setReceipt(file, line(onLine).id, id(91), id(1));
        ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
        ASSERT_TRUE(job.resultCount() && job.result());
    }
    BudgetLine line(std::size_t n) const { return model->boardHandle(id(1))->sections.front().budget->lines.at(n); }
    BoardCanvas* canvas() const { return root->findChild<BoardCanvas*>(); }
    BudgetRowItem* row(std::size_t n) const {
        for (QGraphicsItem* i : canvas()->boardScene().items())
            if (auto* block = dynamic_cast<BudgetItem*>(i)) return block->rows().value(line(n).id);
        return nullptr;
    }
    ReceiptViewer* shown() {
        EXPECT_TRUE(waitFor([&] { return qobject_cast<ReceiptViewer*>(root->presenter().presented()) != nullptr; }));
        auto* viewer = qobject_cast<ReceiptViewer*>(root->presenter().presented());
        if (viewer) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
        }
        return viewer;
    }
    ReceiptViewer* viewLine(std::size_t n) {
        model->budgets().viewReceipt(line(n).id, id(91), id(1));
        return shown();
    }
    void close(ReceiptViewer* viewer) {
        QTest::mouseClick(viewer->doneButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
        EXPECT_FALSE(model->budgets().viewingReceipt());
    }
    // Pixels of the widget, as drawn, unlike its fill at the top-left corner.
    static int inked(QWidget* widget) {
        const QImage drawn = widget->grab().toImage();
        const QRgb fill = drawn.pixel(1, 1);
        int count = 0;
        for (int y = 0; y < drawn.height(); y += 2)
            for (int x = 0; x < drawn.width(); x += 2) count += drawn.pixel(x, y) != fill;
        return count;
    }

    // The PDF and the photo receipts viewed when their files can't be read:
    // an empty page view, no sentence, and no photo drawn.
    void unreadReceiptsShowNothing() {
        ReceiptViewer* viewer = viewLine(0);
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->titleLabel()->text(), QStringLiteral("receipt.pdf"));
        PdfPagesView* pages = viewer->pagesView();
        ASSERT_TRUE(pages);
        ASSERT_TRUE(waitFor([&] { return pages->unreadable(); }));
        EXPECT_EQ(inked(pages->viewport()), 0) << "an empty page view, no sentence";
        close(viewer);

        viewer = viewLine(1);
        ASSERT_TRUE(viewer);
        ReceiptPhoto* photo = viewer->photoView();
        ASSERT_TRUE(photo);
        photo->repaint();
        ASSERT_TRUE(waitFor([&] { return !photo->waiting(); }));
        photo->repaint();
        EXPECT_FALSE(photo->showedPhoto());
        EXPECT_EQ(inked(photo), 0);
        close(viewer);
    }

    std::unique_ptr<WendleRootView> root;
};

}  // namespace

// A click on a PDF receipt's thumbnail: titled with its file name, its three
// pages at the view's width; Return closes it as "Done" does.
TEST_F(ReceiptViewerTest, APdfReceiptOpensFromItsThumbnailWithItsPages) {
    BudgetRowItem* pdfRow = row(0);
    ASSERT_TRUE(pdfRow);
    EXPECT_TRUE(pdfRow->line().receiptIsPDF());
    clickInScene(*canvas(), pdfRow->mapToScene(pdfRow->receiptRect().center()));
    ReceiptViewer* viewer = shown();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isModal() || viewer->windowModality() == Qt::WindowModal);
    EXPECT_EQ(viewer->titleLabel()->text(), QStringLiteral("receipt.pdf"));
    EXPECT_TRUE(viewer->doneButton()->isDefault());
    EXPECT_EQ(viewer->photoView(), nullptr);
    PdfPagesView* pages = viewer->pagesView();
    ASSERT_TRUE(pages);
    ASSERT_TRUE(waitFor([&] { return pages->pages() && pages->drawnPages().contains(0); }));
    EXPECT_EQ(pages->pages()->size(), 3u);
    EXPECT_EQ(pages->pageRect(0).width(), pages->viewport()->width() - 2 * PdfPagesView::kGap);
    QTest::keyClick(viewer, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_FALSE(model->budgets().viewingReceipt());
}

// "View Receipt" on a photo's line: titled "Receipt", the photo fitted with
// its aspect and 16 points around it; the dialog never smaller than 520 × 640.
TEST_F(ReceiptViewerTest, APhotoReceiptFitsWithItsAspect) {
    BudgetRowItem* photoRow = row(1);
    ASSERT_TRUE(photoRow);
    const auto entries = photoRow->menuEntries();
    EXPECT_EQ(entries, (std::vector<BudgetRowItem::Entry>{BudgetRowItem::Entry::addBelow, BudgetRowItem::Entry::viewReceipt,
                                                          BudgetRowItem::Entry::removeReceipt, BudgetRowItem::Entry::deleteCost}));
    EXPECT_EQ(row(2)->menuEntries(),
              (std::vector<BudgetRowItem::Entry>{BudgetRowItem::Entry::addBelow, BudgetRowItem::Entry::deleteCost}));
    photoRow->act(BudgetRowItem::Entry::viewReceipt);
    ReceiptViewer* viewer = shown();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->titleLabel()->text(), QStringLiteral("Receipt"));
    ReceiptPhoto* photo = viewer->photoView();
    ASSERT_TRUE(photo);
    for (QSize size : {QSize(520, 640), QSize(900, 700)}) {
        viewer->resize(size);
        settle();
        photo->update();
        ASSERT_TRUE(waitFor([&] { return photo->showedPhoto(); }));
        const QRect at = photo->photoRect();
        EXPECT_NEAR(double(at.width()) / at.height(), 2.0, 0.02);
        const int pad = ReceiptPhoto::kPadding;
        EXPECT_GE(at.left(), pad);
        EXPECT_GE(at.top(), pad);
        EXPECT_LE(at.right(), photo->width() - pad);
        EXPECT_LE(at.bottom(), photo->height() - pad);
        EXPECT_TRUE(std::abs(at.width() - (photo->width() - 2 * pad)) <= 1 ||
                    std::abs(at.height() - (photo->height() - 2 * pad)) <= 1)
            << "as large as the area lets it be";
    }
    viewer->resize(300, 200);
    settle();
    EXPECT_GE(viewer->width(), ReceiptViewer::kLeastWidth);
    EXPECT_GE(viewer->height(), ReceiptViewer::kLeastHeight);
    close(viewer);
}

// A line without a receipt, and receipts whose files were deleted: the title
// bar and the divider, an empty page view for the PDF and no photo drawn.
TEST_F(ReceiptViewerTest, NothingToShowLeavesTheTitleBarAlone) {
    ReceiptViewer* viewer = viewLine(2);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->titleLabel()->text(), QStringLiteral("Receipt"));
    EXPECT_EQ(viewer->pagesView(), nullptr);
    EXPECT_EQ(viewer->photoView(), nullptr);
    close(viewer);

    for (std::size_t n : {0u, 1u}) ASSERT_TRUE(QFile::remove(model->storage()->url(line(n).receipt->file)));
    unreadReceiptsShowNothing();
}

// The viewer's title bar names the receipt as its caption is written: a "[*]"
// kept rather than dropped as a not-saved mark, a line break read as a space
// rather than breaking the title.
TEST_F(ReceiptViewerTest, TheTitleBarNamesTheReceiptAsItIsNamed) {
    struct Case {
        QString caption, shown;
    };
    const Case cases[] = {
        {"Lunch [*].pdf", "Lunch [*].pdf"},
        {"Taxi [*][*].pdf", "Taxi [*][*].pdf"},
        {"Van\nhire.pdf", "Van hire.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        model->budgets().updateBudget(id(91), id(1), [&](Budget& b) { b.lines[0].receipt->caption = c.caption; });
        ReceiptViewer* viewer = viewLine(0);
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        EXPECT_EQ(viewer->windowHandle()->title().toStdString(), c.shown.toStdString());
        close(viewer);
    }
}

// A 300-character caption stays on one line, cut at its end, and "Done"
// keeps its place at the right.
TEST_F(ReceiptViewerTest, ALongCaptionStaysOnOneLine) {
    const QString caption = QString(296, QLatin1Char('w')) + QStringLiteral(".pdf");
    model->budgets().updateBudget(id(91), id(1), [&](Budget& b) { b.lines[0].receipt->caption = caption; });
    ReceiptViewer* viewer = viewLine(0);
    ASSERT_TRUE(viewer);
    settle();
    EXPECT_EQ(viewer->titleLabel()->text(), caption);
    const QStringList drawn = viewer->titleLabel()->shownLines(viewer->titleLabel()->width());
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_TRUE(drawn.front().endsWith(QChar(0x2026)));
    EXPECT_EQ(viewer->width(), ReceiptViewer::kLeastWidth) << "the caption does not widen it";
    EXPECT_EQ(viewer->doneButton()->geometry().right(), viewer->width() - 1 - 12);
    EXPECT_LE(viewer->titleLabel()->geometry().right(), viewer->doneButton()->geometry().left());
    close(viewer);
}

// On the board a photo receipt's thumbnail shows the photo once its copy is
// kept (made off this thread, the row drawn again when it lands); a PDF keeps
// its document symbol and a line without a receipt shows the paperclip.
TEST_F(ReceiptViewerTest, APhotoReceiptsThumbnailShowsThePhotoOnceKept) {
    BudgetRowItem* photoRow = row(1);
    ASSERT_TRUE(photoRow);
    const auto seenAt = [&](BudgetRowItem* r) {
        const QImage seen = canvas()->viewport()->grab().toImage();
        const QRectF cell = r->receiptRect();
        const QPointF thumb(cell.left() + 6 + 13, cell.center().y());
        return seen.pixelColor(canvas()->mapFromScene(r->mapToScene(thumb)));
    };
    ASSERT_TRUE(waitFor([&] {
        const QColor c = seenAt(photoRow);
        return photoRow->drewPhoto() && c.red() > 150 && c.green() < 110 && c.blue() < 100;
    })) << "the photo's own red, not the symbol";
    EXPECT_FALSE(row(0)->drewPhoto()) << "a PDF shows its symbol";
    // The empty line's receipt cell carries the paperclip's ink.
    const QImage seen = canvas()->viewport()->grab().toImage();
    const QRect clip = canvas()->mapFromScene(row(2)->mapToScene(row(2)->receiptRect())).boundingRect() & seen.rect();
    ASSERT_FALSE(clip.isEmpty());
    const QRgb fill = seen.pixel(clip.right() - 1, clip.top() + 2);
    int inked = 0;
    for (int y = clip.top(); y <= clip.bottom(); ++y)
        for (int x = clip.left(); x <= clip.right(); ++x) inked += seen.pixel(x, y) != fill;
    EXPECT_GT(inked, 10) << "the paperclip";
}

// A line deleted while its receipt shows leaves the title bar alone; Undo
// brings the line back into the open viewer with its receipt, and quitting
// keeps that receipt's file. Escape closes the viewer as "Done" does.
TEST_F(ReceiptViewerTest, ALineDeletedWhileShownComesBackWithUndo) {
    const BudgetLine pdfLine = line(0);
    const QString kept = model->storage()->url(pdfLine.receipt->file);
    ReceiptViewer* viewer = viewLine(0);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->pagesView());
    ASSERT_TRUE(waitFor([&] { return viewer->pagesView()->pages().has_value(); }));

    model->budgets().removeBudgetLine(pdfLine.id, id(91), id(1));
    ASSERT_TRUE(waitFor([&] { return viewer->titleLabel()->text() == QStringLiteral("Receipt"); }));
    EXPECT_FALSE(viewer->pagesView() && viewer->pagesView()->isVisible());
    model->undo();
    ASSERT_TRUE(waitFor([&] { return viewer->titleLabel()->text() == QStringLiteral("receipt.pdf"); }));
    EXPECT_EQ(line(0), pdfLine);
    ASSERT_TRUE(viewer->pagesView());
    EXPECT_TRUE(viewer->pagesView()->isVisible());
    EXPECT_EQ(viewer->photoView(), nullptr);

    QTest::keyClick(viewer, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_FALSE(model->budgets().viewingReceipt());
    model->appWillTerminate();
    EXPECT_TRUE(QFile::exists(kept));
}

// Receipt files damaged in the media folder (their first bytes kept, the rest
// garbage) show nothing below the title bar, as deleted ones do.
TEST_F(ReceiptViewerTest, DamagedReceiptFilesShowNothingBelowTheTitleBar) {
    for (std::size_t n : {0u, 1u}) {
        QFile f(model->storage()->url(line(n).receipt->file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(300);
        ASSERT_TRUE(f.resize(0));
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(head + QByteArray(5000, '\x7f')), head.size() + 5000);
    }
    unreadReceiptsShowNothing();
}
