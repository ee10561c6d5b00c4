// The document viewer over a real model and store, offscreen: opened from a
// document card by the root view, a PDF as its pages (drawn by the real
// document reader) with its web links, any other document as its text.
#include "PlanningFixture.h"

#include "Support/Documents/DocumentFixtures.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Documents/DocumentWords.h"
#include "WendleUI/Documents/FileViewer.h"
#include "WendleUI/Documents/PdfPagesView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/CrumbTitle.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using namespace wendle;
using namespace PlanningFixture;

namespace {

class FileViewerTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        WendleModel& m = makeModel({board(1, "Shoot", LayoutKind::blank)});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 860});
        m.setScreen(WendleModel::Screen::board(id(1)));
    }
    // The file written by `write` as a document card on board 1.
    QUuid cardOf(const QString& name, const std::function<void(const QString&)>& write) {
        const QString path = dir.filePath(name);
        write(path);
        const auto job = model->documents().attachFile(QUrl::fromLocalFile(path), id(1), Point{100, 100}, 0);
        EXPECT_TRUE(waitFor([&] { return job.isFinished(); }));
        EXPECT_TRUE(job.resultCount() && job.result());
        return job.resultCount() && job.result() ? *job.result() : QUuid();
    }
    QUuid cardOf(const QString& name, const QByteArray& bytes) {
        return cardOf(name, [&](const QString& path) { DocumentFixtures::writeFile(path, bytes); });
    }
    FileViewer* open(const QUuid& card) {
        model->documents().setOpenFile(OpenFile{id(1), card});
        EXPECT_TRUE(waitFor([&] { return qobject_cast<FileViewer*>(root->presenter().presented()) != nullptr; }));
        auto* viewer = qobject_cast<FileViewer*>(root->presenter().presented());
        if (viewer) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
        }
        return viewer;
    }
    void close(FileViewer* viewer) {
        QTest::mouseClick(viewer->doneButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    }

    std::unique_ptr<WendleRootView> root;
};

TEST_F(FileViewerTest, APdfShowsItsPagesInOneColumnAndOnlyItsWebLinkOpens) {
    const QUuid brief = cardOf("brief.pdf", [](const QString& path) { DocumentFixtures::writeThreePagePdf(path); });
    const QUuid linked = cardOf("links.pdf", DocumentFixtures::pdfWithTwoLinks());

    FileViewer* viewer = open(brief);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->size(), QSize(FileViewer::kWidth, FileViewer::kHeight));
    EXPECT_EQ(viewer->titleLabel()->text(), "brief.pdf");
    PdfPagesView* pages = viewer->pagesView();
    ASSERT_TRUE(pages);
    ASSERT_TRUE(waitFor([&] { return pages->pages() && pages->drawnPages().contains(0); }));
    ASSERT_EQ(pages->pages()->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QRect rect = pages->pageRect(i);
        EXPECT_EQ(rect.left(), PdfPagesView::kGap);
        EXPECT_EQ(rect.width(), pages->viewport()->width() - 2 * PdfPagesView::kGap);
        if (i > 0) {
            EXPECT_EQ(rect.top(), pages->pageRect(i - 1).bottom() + 1 + PdfPagesView::kGap);
        }
        const QSizeF size = (*pages->pages())[std::size_t(i)].size;
        EXPECT_NEAR(rect.height(), rect.width() * size.height() / size.width(), 1.0);
    }
    // The last page drawn once it is scrolled to; only pages near the view were asked for.
    pages->scrollToPage(2);
    ASSERT_TRUE(waitFor([&] { return pages->drawnPages().contains(2); }));
    close(viewer);

    viewer = open(linked);
    ASSERT_TRUE(viewer);
    pages = viewer->pagesView();
    ASSERT_TRUE(pages);
    QList<QUrl> opened;
    pages->setOpener([&](const QUrl& address) { opened << address; });
    ASSERT_TRUE(waitFor([&] { return pages->pages() && pages->drawnPages().contains(0); }));
    const QRect page = pages->pageRect(0);
    const double scale = page.width() / 300.0;
    const auto at = [&](QPointF point) { return page.topLeft() + (point * scale).toPoint(); };
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at({50, 100 + 10}));  // the mail link
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at({200, 200}));     // no link
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at({60, 35}));  // the web link
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/brief"))});
    EXPECT_FALSE(PdfPagesView::opensAddress(QUrl(QStringLiteral("http:///nohost"))));
    EXPECT_FALSE(PdfPagesView::opensAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_TRUE(PdfPagesView::opensAddress(QUrl(QStringLiteral("HTTP://example.com"))));
}

// The keys go where the window sends them, to the widget with the keyboard:
// a PDF just opened pages down and up, to its end and back to its start, as a
// text document does, and Return still closes the sheet.
TEST_F(FileViewerTest, TheKeyboardPagesThroughAPdfJustOpened) {
    FileViewer* viewer = open(cardOf("call sheets.pdf", DocumentFixtures::pdfOfPages(20)));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    // Space on "Done" would close the sheet, and the pages with it.
    const QPointer<PdfPagesView> pages = viewer->pagesView();
    ASSERT_TRUE(pages);
    ASSERT_TRUE(waitFor([&] { return pages->pages() && pages->drawnPages().contains(0); }));
    QScrollBar* bar = pages->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 4 * bar->pageStep());
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys);
        QTest::keyClick(keys, key, modifiers);
    };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<int()> wanted;
    };
    const std::vector<Step> steps{
        {Qt::Key_PageDown, {}, [&] { return bar->pageStep(); }},
        {Qt::Key_Space, {}, [&] { return 2 * bar->pageStep(); }},
        {Qt::Key_Space, Qt::ShiftModifier, [&] { return bar->pageStep(); }},
        {Qt::Key_PageUp, {}, [] { return 0; }},
        {Qt::Key_End, {}, [&] { return bar->maximum(); }},
        {Qt::Key_Home, {}, [] { return 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        press(step.key, step.modifiers);
        ASSERT_TRUE(pages) << "the sheet closed";
        EXPECT_EQ(bar->value(), step.wanted());
    }
    press(Qt::Key_End);
    EXPECT_TRUE(waitFor([&] { return pages && pages->drawnPages().contains(19); }));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_FALSE(model->documents().openFile());

    // A text document too: its text has the keyboard as it opens.
    QByteArray lines;
    for (int i = 0; i < 400; ++i) lines += "Shot " + QByteArray::number(i) + ": harbour at first light\n";
    viewer = open(cardOf("shots.txt", lines));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    const QPointer<QTextEdit> text = viewer->textView();
    ASSERT_TRUE(text);
    ASSERT_TRUE(waitFor([&] { return !text->document()->isEmpty(); }));
    QScrollBar* textBar = text->verticalScrollBar();
    press(Qt::Key_PageDown);
    ASSERT_TRUE(text) << "the sheet closed";
    EXPECT_GT(textBar->value(), 0);
    // Its keyboard cursor stays for selecting: End is the line's end, Ctrl+End the text's.
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(text->textCursor().atEnd());
    EXPECT_TRUE(text->viewport()->rect().contains(text->cursorRect())) << "the last line in sight";
    EXPECT_GT(textBar->value(), textBar->maximum() / 2);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
}

// A PDF may claim pages thousands of times taller than wide: the column stays
// one the view can count, its pages in order from the top.
TEST_F(FileViewerTest, PagesFarTallerThanWideKeepTheColumnCountable) {
    QByteArray tall = DocumentFixtures::pdfOfPages(300);
    tall.replace("/MediaBox [0 0 595 842]", "/MediaBox [0 0 1 14400]");  // as long: the offsets hold
    FileViewer* viewer = open(cardOf("tall.pdf", tall));
    ASSERT_TRUE(viewer);
    PdfPagesView* pages = viewer->pagesView();
    ASSERT_TRUE(pages);
    ASSERT_TRUE(waitFor([&] { return pages->pages().has_value(); }));
    ASSERT_EQ(pages->pages()->size(), 300u);
    EXPECT_GT(pages->pageRect(0).height(), pages->pageRect(0).width() * 1000);
    for (int i = 1; i < 300; ++i) EXPECT_GE(pages->pageRect(i).top(), pages->pageRect(i - 1).top()) << i;
    pages->scrollToPage(299);
    EXPECT_GE(pages->verticalScrollBar()->maximum(), pages->verticalScrollBar()->value());
    close(viewer);
}

// A PDF of thousands of pages is laid out once for each width: scrolling,
// painting and pointing through it lay out nothing, and right after a resize
// every page stands at the new width, one under the other.
TEST_F(FileViewerTest, ALongPdfIsLaidOutOnceForEachWidth) {
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    DocumentFixtures::writeFile(path, DocumentFixtures::pdfOfPages(2000));
    PdfPagesView pages(model->documents(), path);
    pages.resize(600, 500);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    ASSERT_TRUE(waitFor([&] { return pages.pages().has_value(); }));
    ASSERT_EQ(pages.pages()->size(), 2000u);
    const auto expectColumn = [&](int columnWidth) {
        ASSERT_EQ(pages.viewport()->width() - 2 * PdfPagesView::kGap, columnWidth);
        const int scroll = pages.verticalScrollBar()->value();
        qint64 top = PdfPagesView::kGap;
        for (int i = 0; i < 2000; ++i) {
            const QSizeF size = (*pages.pages())[std::size_t(i)].size;
            const QRect wanted(PdfPagesView::kGap, int(top) - scroll, columnWidth,
                               int(std::llround(columnWidth * size.height() / size.width())));
            ASSERT_EQ(pages.pageRect(i), wanted) << "page " << i;
            top += wanted.height() + PdfPagesView::kGap;
        }
        EXPECT_EQ(pages.verticalScrollBar()->maximum(), top - pages.viewport()->height());
    };
    const int scrollBar = pages.width() - pages.viewport()->width();
    expectColumn(600 - scrollBar - 2 * PdfPagesView::kGap);
    ASSERT_TRUE(waitFor([&] { return pages.drawnPages().contains(0); }));

    const int laidOut = pages.layouts();
    pages.scrollToPage(1000);
    ASSERT_TRUE(waitFor([&] { return pages.drawnPages().contains(1000); }));
    for (int i = 0; i < 3; ++i) QTest::keyClick(&pages, Qt::Key_PageDown);
    QTest::mouseMove(pages.viewport(), pages.viewport()->rect().center());
    pages.viewport()->repaint();
    EXPECT_EQ(pages.layouts(), laidOut);

    pages.resize(820, 500);
    expectColumn(820 - scrollBar - 2 * PdfPagesView::kGap);
    EXPECT_EQ(pages.layouts(), laidOut + 1);
    // Once the resize has settled, the page in sight is drawn again at the new width.
    int inSight = 0;
    while (inSight < 1999 && !pages.pageRect(inSight).contains(pages.viewport()->rect().center())) ++inSight;
    ASSERT_TRUE(pages.pageRect(inSight).contains(pages.viewport()->rect().center()));
    EXPECT_TRUE(waitFor([&] { return pages.drawnPages().contains(inSight); }));
}

// A new width keeps the same place in the document in sight: the page at the
// view's top stays there, as far down it as before, wider or narrower.
TEST_F(FileViewerTest, ANewWidthKeepsThePlaceInTheDocumentInSight) {
    const QString path = dir.filePath(QStringLiteral("brief.pdf"));
    DocumentFixtures::writeThreePagePdf(path);
    PdfPagesView pages(model->documents(), path);
    pages.resize(600, 300);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    ASSERT_TRUE(waitFor([&] { return pages.pages().has_value(); }));
    ASSERT_EQ(pages.pages()->size(), 3u);
    pages.scrollToPage(2);
    ASSERT_EQ(pages.pageRect(2).top(), PdfPagesView::kGap);
    // A quarter of the way down the third page's share of the column (the page and the gap above it).
    const auto share = [&] { return pages.pageRect(2).height() + PdfPagesView::kGap; };
    pages.verticalScrollBar()->setValue(pages.verticalScrollBar()->value() + share() / 4);
    for (const int width : {900, 420, 640}) {
        SCOPED_TRACE(width);
        pages.resize(width, 300);
        ASSERT_EQ(pages.pageRect(2).width(), pages.viewport()->width() - 2 * PdfPagesView::kGap);
        EXPECT_NEAR(pages.pageRect(2).top(), PdfPagesView::kGap - share() / 4.0, 2.0);
        EXPECT_TRUE(pages.pageRect(2).contains(pages.viewport()->rect().center()));
    }
}

// A PDF the reader cannot open says so where its pages would be, never an empty column.
TEST_F(FileViewerTest, AnUnreadablePdfSaysSo) {
    FileViewer* viewer = open(cardOf("broken.pdf", QByteArray("%PDF-1.4 cut short")));
    ASSERT_TRUE(viewer);
    PdfPagesView* pages = viewer->pagesView();
    ASSERT_TRUE(pages);
    ASSERT_TRUE(waitFor([&] { return pages->unreadable(); }));
    const QImage shown = pages->viewport()->grab().toImage();
    const QRgb well = shown.pixel(2, 2);
    int inked = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2) inked += shown.pixel(x, y) != well;
    EXPECT_GT(inked, 20) << "the sentence is drawn";
    close(viewer);
}

TEST_F(FileViewerTest, OtherDocumentsShowTheirTextOrSayTheyCannotBeRead) {
    const QByteArray markdown = "# Brief\n\n- **Kit**: _two_ bodies\n";
    const QUuid notes = cardOf("plan.md", markdown);
    FileViewer* viewer = open(notes);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->pagesView(), nullptr);
    ASSERT_TRUE(viewer->textView());
    ASSERT_TRUE(waitFor([&] { return !viewer->textView()->toPlainText().isEmpty(); }));
    EXPECT_EQ(viewer->textView()->toPlainText(), QString::fromUtf8(markdown));
    EXPECT_TRUE(viewer->textView()->isReadOnly());
    EXPECT_EQ(viewer->textView()->lineWrapColumnOrWidth(), FileViewer::kTextWidth + 56);
    // Return closes it, as "Done" does.
    QTest::keyClick(viewer, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
    EXPECT_FALSE(model->documents().openFile());

    // Its kept file gone: it says so.
    const QUuid gone = cardOf("gone.txt", "soon gone");
    const auto card = model->board(id(1))->free.back();
    ASSERT_TRUE(card.media);
    ASSERT_TRUE(QFile::remove(model->documents().fileOf(card).value()));
    viewer = open(gone);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(waitFor([&] { return !viewer->textView()->toPlainText().isEmpty(); }));
    EXPECT_EQ(viewer->textView()->toPlainText(), DocumentWords::unreadable());
    close(viewer);

    // The card deleted while it is open: "Document" and nothing below the divider.
    viewer = open(notes);
    ASSERT_TRUE(viewer);
    model->setSelection(notes);
    model->picking().deleteSelection(id(1));
    ASSERT_TRUE(waitFor([&] { return viewer->titleLabel()->text() == DocumentWords::document(); }));
    EXPECT_FALSE(viewer->textView()->isVisible());
    close(viewer);
}

// A long text document shows, every line spaced, in the sheet's margin and
// font. Spacing the lines of the document on show held the window for longer
// than the test's own time limit with a text this long.
TEST_F(FileViewerTest, ALongTextShowsWhileTheWindowKeepsAnswering) {
    // As long as a card keeps: a million lines.
    constexpr qsizetype kLongText = 60'000'000;
    QByteArray line(59, 'a');
    line.append('\n');
    QByteArray bytes;
    bytes.reserve(kLongText);
    while (bytes.size() + line.size() <= kLongText) bytes.append(line);
    const QUuid card = cardOf("long notes.txt", bytes);
    FileViewer* viewer = open(card);
    ASSERT_TRUE(viewer);
    QTextEdit* text = viewer->textView();
    ASSERT_TRUE(text);
    ASSERT_TRUE(waitFor([&] { return !text->document()->isEmpty(); }));
    EXPECT_EQ(text->document()->blockCount(), bytes.count('\n') + 1);
    EXPECT_EQ(text->document()->lastBlock().previous().text(), QString(59, u'a'));
    for (const QTextBlock& block : {text->document()->firstBlock(), text->document()->lastBlock()})
        EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
    EXPECT_EQ(text->document()->documentMargin(), 28);
    EXPECT_EQ(text->document()->defaultFont(), text->font());
    close(viewer);
}

// A text of one line as long as a card keeps shows as a few thousand lines of
// at most 10,000 characters, broken after a space, its characters all there
// and in order. Laid out as one line it held the window for minutes.
TEST_F(FileViewerTest, ATextOfOneVeryLongLineShowsWhileTheWindowKeepsAnswering) {
    constexpr qsizetype kLongText = 60'000'000;
    QByteArray bytes;
    bytes.reserve(kLongText);
    while (bytes.size() + 6 <= kLongText) bytes.append("words ");
    FileViewer* viewer = open(cardOf("one line.txt", bytes));
    ASSERT_TRUE(viewer);
    QTextEdit* text = viewer->textView();
    ASSERT_TRUE(text);
    ASSERT_TRUE(waitFor([&] { return !text->document()->isEmpty(); }));
    qsizetype longest = 0;
    for (QTextBlock block = text->document()->firstBlock(); block.isValid(); block = block.next()) {
        longest = std::max<qsizetype>(longest, block.length() - 1);
        EXPECT_TRUE(!block.next().isValid() || block.text().endsWith(u' ')) << "broken after a space";
    }
    EXPECT_LE(longest, 10'000);
    EXPECT_GT(longest, 5'000);
    EXPECT_EQ(text->toPlainText().remove(u'\n'), QString::fromLatin1(bytes));
    close(viewer);

    // With no space to break after, 10,000 characters a line, never between
    // the halves of a character outside the first plane.
    const QString unbroken = QString(9'999, u'x') + QStringLiteral("\U0001F3AC") + QString(10'000, u'y');
    viewer = open(cardOf("unbroken.txt", unbroken.toUtf8()));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(waitFor([&] { return !viewer->textView()->document()->isEmpty(); }));
    const QStringList lines = viewer->textView()->toPlainText().split(u'\n');
    EXPECT_EQ(lines, (QStringList{QString(9'999, u'x'), QStringLiteral("\U0001F3AC") + QString(9'998, u'y'),
                                  QString(2, u'y')}));
    close(viewer);
}

// A document of a long name keeps its header in its place: the name, cut
// short with "…" where the row ends, and "Done" whole at the right. The name
// had run under the row's end, cut off in the middle of a letter.
TEST_F(FileViewerTest, ALongNameIsCutWithAMarkBesideDone) {
    const QString name = QStringLiteral("Client brief ") + QString(180, u'n') + QStringLiteral(".txt");
    FileViewer* viewer = open(cardOf(name, QByteArray("words")));
    ASSERT_TRUE(viewer);
    const CrumbTitle* title = viewer->titleLabel();
    const QString shown = title->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Client brief n")));
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(shown), title->width());
    const QPushButton* done = viewer->doneButton();
    EXPECT_LE(title->geometry().right(), done->geometry().left());
    EXPECT_GE(done->width(), done->sizeHint().width());
    EXPECT_TRUE(viewer->rect().contains(done->geometry()));
    EXPECT_EQ(viewer->windowTitle(), name);
    close(viewer);
}

// The viewer's title bar names the document as its file is named: a "[*]"
// kept rather than dropped as a not-saved mark, a line break read as a space
// rather than breaking the title.
TEST_F(FileViewerTest, TheTitleBarNamesTheDocumentAsItIsNamed) {
    struct Case {
        QString file, shown;
    };
    const Case cases[] = {
        {"Brief [*].txt", "Brief [*].txt"},
        {"Notes [*][*].txt", "Notes [*][*].txt"},
        {"Call\nsheet.txt", "Call sheet.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        FileViewer* viewer = open(cardOf(c.file, QByteArray("words")));
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->windowHandle()->title().toStdString(), c.shown.toStdString());
        close(viewer);
    }
}

// The document symbol before the name takes the soft ink of the palette in
// force when it changes while the sheet is up: switched to dark, it is not
// left in the light one's ink.
TEST_F(FileViewerTest, TheHeadersSymbolFollowsThePalette) {
    FileViewer* viewer = open(cardOf("plan.txt", QByteArray("words")));
    ASSERT_TRUE(viewer);
    QLabel* mark = viewer->findChild<QLabel*>(QStringLiteral("documentMark"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(pixmapInk(mark->pixmap()), Planning::inkSoft().light.rgb());
    QPalette dark = viewer->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    viewer->setPalette(dark);
    settle();
    EXPECT_EQ(pixmapInk(mark->pixmap()), Planning::inkSoft().dark.rgb());
    close(viewer);
}

}  // namespace
