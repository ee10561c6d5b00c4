// The budget's PDF made through the model from a real store, read back with
// the poppler tools: its pages, their numbers, headings, table rows and
// receipts, the cases with nothing to print, and the work held off the GUI
// thread and stopped.
#include "PlanningFixture.h"
#include "PopplerTools.h"

#include "Support/Documents/DocumentFixtures.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleUI/Printing/BudgetPaper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A PDF as the tools read it: each page's size in points and its text.
struct ReadBudgetPdf {
    std::vector<QSizeF> sizes;
    QStringList texts;
    QString path;
};

ReadBudgetPdf readBudgetPdf(const QTemporaryDir& dir, const QByteArray& bytes) {
    ReadBudgetPdf read;
    read.path = dir.filePath(QStringLiteral("budget-%1.pdf").arg(QUuid::createUuid().toString(QUuid::Id128)));
    QFile f(read.path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString info = popplerTool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "9999", read.path});
    QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        read.sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    for (std::size_t i = 1; i <= read.sizes.size(); ++i) {
        const QString n = QString::number(i);
        read.texts << popplerTool(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, read.path, "-"});
    }
    return read;
}

// The line of a page's text that holds `what`.
QString budgetPdfLine(const QString& text, const QString& what) {
    for (const QString& line : text.split(u'\n'))
        if (line.contains(what)) return line;
    return {};
}

QByteArray budgetPdfJpeg(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

BudgetLine pdfCost(const QString& item, std::optional<double> amount, const QString& group = {},
                   std::optional<MediaItem> receipt = std::nullopt) {
    std::map<QString, QString> text;
    if (!item.isEmpty()) text[QStringLiteral("item")] = item;
    if (!group.isEmpty()) text[QStringLiteral("group")] = group;
    return BudgetLine(QUuid::createUuid(), text, amount, std::nullopt, std::move(receipt));
}

QString dollars(double v) { return Budget::money(v, QStringLiteral("USD"), true, QLocale()); }

class BudgetPdfTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        store = std::make_unique<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    }

    MediaItem receipt(const QByteArray& bytes, const QString& ext) {
        return MediaItem(QUuid::createUuid(), store->saveMedia(bytes, ext), 0.7, std::nullopt, false);
    }
    static Budget dollarBudget() {
        Budget b = Budget::starting();
        b.lines.clear();
        b.currency = QStringLiteral("USD");
        b.cents = true;
        return b;
    }
    static Board budgetBoard(const QString& title, const QString& client, std::vector<std::optional<Budget>> budgets) {
        Board b = board(1, title, LayoutKind::blank);
        b.client = client;
        b.sections.clear();
        int n = 90;
        for (auto& budget : budgets) {
            BoardSection section(id(++n), SectionKind::budget, QStringLiteral("Budget"));
            section.budget = std::move(budget);
            b.sections.push_back(section);
        }
        b.scenes.clear();
        return b;
    }
    // A model over the board with the views' page painter.
    WendleModel& modelOf(const Board& b) {
        WendleModel& m = makeModel({b});
        m.budgets().setPagePainter(BudgetPaper::budgetPages);
        return m;
    }
    // The future once finished (a long PDF receipt's pages take the reader a while).
    static bool finished(const QFuture<Drawings::Paper>& f) {
        QElapsedTimer clock;
        clock.start();
        while (!f.isFinished() && clock.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return f.isFinished();
    }
    std::optional<QByteArray> made(const Board& b, const QUuid& which) {
        const auto f = modelOf(b).budgets().budgetPDF(which);
        if (!finished(f)) return std::nullopt;
        return f.resultCount() ? f.result().bytes : std::nullopt;
    }
    std::optional<QByteArray> made(const Board& b) { return made(b, b.id); }

    std::unique_ptr<Storage> store;
};

}  // namespace

TEST_F(BudgetPdfTest, TwoTablePagesAndThreeReceiptsNumberedWithTotalsOnTheLast) {
    Budget budget = dollarBudget();
    budget.total = 5000;
    const QByteArray photo = budgetPdfJpeg({600, 900}, QColor(200, 60, 40));
    // 22 lines with the summary: 21 on page 1, 1 on page 2 (a blank one between is never printed).
    for (int i = 0; i < 19; ++i)
        budget.lines.push_back(pdfCost(QStringLiteral("Crew day %1").arg(i + 1), 100, i % 2 ? QStringLiteral("Crew") : QStringLiteral("Kit")));
    budget.lines.insert(budget.lines.begin() + 3, pdfCost(QString(), std::nullopt));
    budget.lines.push_back(pdfCost(QStringLiteral("Duct tape"), std::nullopt, QStringLiteral("Kit")));
    budget.lines.push_back(pdfCost(QString(), 12, QString(), receipt(photo, QStringLiteral("jpg"))));
    budget.lines.push_back(pdfCost(QString(), std::nullopt, QString(), receipt(photo, QStringLiteral("jpg"))));
    budget.lines.push_back(pdfCost(QStringLiteral("Lens hire"), 250, QString(), receipt(photo, QStringLiteral("jpg"))));
    const double spent = 19 * 100 + 12 + 250;

    const auto pdf = made(budgetBoard(QStringLiteral("Launch day"), QStringLiteral("Acme"), {budget}));
    ASSERT_TRUE(pdf);
    const ReadBudgetPdf read = readBudgetPdf(dir, *pdf);
    ASSERT_EQ(read.sizes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(read.sizes[std::size_t(i)], QSizeF(595, 842));
        const QString& text = read.texts[i];
        EXPECT_TRUE(text.contains(QStringLiteral("%1 of 5").arg(i + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Launch day"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Acme \u00B7 Budget"))) << text.toStdString();
        // Receipt columns never print.
        EXPECT_FALSE(text.contains(QStringLiteral("RECEIPT"))) << text.toStdString();
    }
    const QString& first = read.texts[0];
    const QString& second = read.texts[1];
    // The summary only on page 1, the total row and group totals only on page 2.
    for (const char* box : {"BUDGET", "SPENT", "LEFT"}) {
        EXPECT_TRUE(first.contains(QLatin1String(box))) << box;
        EXPECT_FALSE(second.contains(QLatin1String(box))) << box;
    }
    EXPECT_TRUE(first.contains(dollars(5000)));
    EXPECT_TRUE(first.contains(dollars(5000 - spent)));
    EXPECT_TRUE(first.contains(QStringLiteral("ITEM")) && first.contains(QStringLiteral("GROUP"))
                && first.contains(QStringLiteral("AMOUNT")));
    EXPECT_TRUE(first.contains(QStringLiteral("Crew day 19")));
    EXPECT_FALSE(first.contains(QStringLiteral("Total")));
    EXPECT_FALSE(first.contains(QStringLiteral("Other")));
    EXPECT_TRUE(budgetPdfLine(first, QStringLiteral("Acme")).contains(dollars(spent) + QStringLiteral(" spent")))
        << first.toStdString();
    // A line without an amount prints no zero.
    const QString tape = budgetPdfLine(first, QStringLiteral("Duct tape"));
    ASSERT_FALSE(tape.isEmpty()) << first.toStdString();
    EXPECT_FALSE(tape.contains(u'$')) << tape.toStdString();
    EXPECT_TRUE(budgetPdfLine(second, QStringLiteral("Total")).contains(dollars(spent))) << second.toStdString();
    EXPECT_TRUE(budgetPdfLine(second, QStringLiteral("Kit")).contains(dollars(1000))) << second.toStdString();
    EXPECT_TRUE(budgetPdfLine(second, QStringLiteral("Crew")).contains(dollars(900))) << second.toStdString();
    EXPECT_TRUE(budgetPdfLine(second, QStringLiteral("Other")).contains(dollars(262))) << second.toStdString();

    // The receipts in line order, each captioned by its line.
    EXPECT_TRUE(read.texts[2].contains(QStringLiteral("Receipt \u00B7 $12.00"))) << read.texts[2].toStdString();
    EXPECT_TRUE(read.texts[3].contains(QStringLiteral("Receipt")));
    EXPECT_EQ(read.texts[3].count(u'\u00B7'), 1) << read.texts[3].toStdString();
    EXPECT_TRUE(read.texts[4].contains(QStringLiteral("Lens hire \u00B7 $250.00"))) << read.texts[4].toStdString();
    const QString images = popplerTool(QStringLiteral("pdfimages"), {"-list", read.path});
    EXPECT_EQ(images.split(u'\n', Qt::SkipEmptyParts).size() - 2, 3) << images.toStdString();
}

// Forty groups close taller than a page: the totals go on over a page of
// their own, each group printed once, none run off a page.
TEST_F(BudgetPdfTest, GroupTotalsTallerThanAPageGoOnOverThePageAfter) {
    Budget budget = dollarBudget();
    budget.showGroupTotals = true;
    for (int i = 0; i < 40; ++i)
        budget.lines.push_back(pdfCost(QStringLiteral("Cost %1").arg(i + 1), 10 + i, QStringLiteral("Group %1").arg(i + 1, 2, 10, QChar(u'0'))));
    const auto pdf = made(budgetBoard(QStringLiteral("Launch day"), QStringLiteral("Acme"), {budget}));
    ASSERT_TRUE(pdf);
    const ReadBudgetPdf read = readBudgetPdf(dir, *pdf);
    // 24 lines, 16 lines, the total row with 31 groups, then 9 groups.
    ASSERT_EQ(read.sizes.size(), 4u);
    for (int g = 1; g <= 40; ++g) {
        const QString name = QStringLiteral("Group %1").arg(g, 2, 10, QChar(u'0'));
        SCOPED_TRACE(name.toStdString());
        int totals = 0;  // group rows, not the table's lines of the group
        for (const QString& text : read.texts)
            for (const QString& line : text.split(u'\n'))
                totals += line.contains(name) && line.contains(dollars(10 + g - 1)) && !line.contains(QStringLiteral("Cost"));
        EXPECT_EQ(totals, 1);
    }
    EXPECT_TRUE(read.texts[2].contains(QStringLiteral("Total")));
    EXPECT_TRUE(read.texts[3].contains(QStringLiteral("Group 40")) && read.texts[3].contains(QStringLiteral("4 of 4")))
        << read.texts[3].toStdString();
    EXPECT_FALSE(read.texts[3].contains(QStringLiteral("Group 31"))) << read.texts[3].toStdString();
}

TEST_F(BudgetPdfTest, HeadingsAndTheTotalRowFollowTheBoardAndColumns) {
    struct Case {
        const char* what;
        QString title, client;
        Budget budget;
        QStringList has, hasNot;
    };
    Budget amountFirst = dollarBudget();
    amountFirst.columns = {BudgetColumn(QStringLiteral("amount"), BudgetColumn::Kind::amount),
                           BudgetColumn(QStringLiteral("item"), BudgetColumn::Kind::item),
                           BudgetColumn(QStringLiteral("receipt"), BudgetColumn::Kind::receipt)};
    amountFirst.lines = {pdfCost(QStringLiteral("Catering"), 340)};
    amountFirst.showSummary = false;
    Budget totalOnly = dollarBudget();
    totalOnly.total = 800;
    Budget taxed = dollarBudget();
    taxed.addColumn(BudgetColumn::Kind::tax);
    taxed.lines = {pdfCost(QStringLiteral("Studio"), 500), pdfCost(QStringLiteral("Drinks"), 20)};
    taxed.lines[0].tax = 100;
    const std::vector<Case> cases{
        {"an empty title and no client", QString(), QString(), amountFirst,
         {"Untitled board", "Budget", "AMOUNT", "ITEM", "$340.00 spent"}, {"\u00B7", "Total", "RECEIPT", "SPENT"}},
        {"the amount column first: the spent total where Total would be", QStringLiteral("Lunch"), QString(),
         amountFirst, {"Catering", "$340.00"}, {"Total"}},
        {"a total without filled lines", QStringLiteral("Recce"), QStringLiteral("Acme"), totalOnly,
         {"Acme \u00B7 Budget", "BUDGET", "$800.00", "LEFT", "Total", "$0.00", "1 of 1"}, {"OVER"}},
        {"a tax column totals the taxes", QStringLiteral("Studio day"), QString(), taxed,
         {"TAX", "$100.00", "$520.00"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pdf = made(budgetBoard(c.title, c.client, {c.budget}));
        ASSERT_TRUE(pdf);
        const ReadBudgetPdf read = readBudgetPdf(dir, *pdf);
        ASSERT_EQ(read.texts.size(), 1);
        for (const QString& s : c.has) EXPECT_TRUE(read.texts[0].contains(s)) << s.toStdString() << "\n" << read.texts[0].toStdString();
        for (const QString& s : c.hasNot) EXPECT_FALSE(read.texts[0].contains(s)) << s.toStdString() << "\n" << read.texts[0].toStdString();
    }
    // The first column holds the spent total: the total row starts with it.
    const auto pdf = made(budgetBoard(QStringLiteral("Lunch"), QString(), {amountFirst}));
    ASSERT_TRUE(pdf);
    const QString text = readBudgetPdf(dir, *pdf).texts.value(0);
    const QStringList rows = text.split(u'\n');
    const auto catering = std::find_if(rows.begin(), rows.end(), [](const QString& r) { return r.contains(QStringLiteral("Catering")); });
    ASSERT_NE(catering, rows.end());
    const auto total = std::find_if(std::next(catering), rows.end(), [](const QString& r) { return !r.trimmed().isEmpty(); });
    ASSERT_NE(total, rows.end());
    EXPECT_EQ(total->trimmed(), QStringLiteral("$340.00"));
}

// Amounts too wide for their cell or box at the stated size (a few billion
// rupiah, with cents) still print every digit: a figure cut short with an
// ellipsis reads as another amount.
TEST_F(BudgetPdfTest, AmountsWiderThanTheirPlacePrintWhole) {
    Budget budget = dollarBudget();
    budget.currency = QStringLiteral("IDR");
    budget.total = 5'000'000'000;
    budget.showGroupTotals = false;
    budget.lines = {pdfCost(QStringLiteral("Studio and crew"), 4'750'000'000.5), pdfCost(QStringLiteral("Catering"), 12'345'678.25)};
    const auto pdf = made(budgetBoard(QStringLiteral("Feature"), QString(), {budget}));
    ASSERT_TRUE(pdf);
    const ReadBudgetPdf read = readBudgetPdf(dir, *pdf);
    ASSERT_EQ(read.texts.size(), 1);
    const auto spaced = [](QString s) { return s.replace(QChar(0x00A0), u' '); };
    const QString text = spaced(read.texts[0]);
    for (const double amount : {5'000'000'000.0, 4'750'000'000.5, 12'345'678.25, budget.spent(), *budget.total - budget.spent()}) {
        const QString money = spaced(budget.money(amount, QLocale()));
        SCOPED_TRACE(money.toStdString());
        EXPECT_TRUE(text.contains(money)) << text.toStdString();
    }
    // The line's amount, the spent total in the total row, the spent box and the heading.
    EXPECT_EQ(text.count(spaced(budget.money(budget.spent(), QLocale()))), 3) << text.toStdString();
    EXPECT_FALSE(text.contains(u'\u2026')) << text.toStdString();
}

TEST_F(BudgetPdfTest, ReceiptsUpToTheLimitAndOnlyThoseThatRead) {
    Budget budget = dollarBudget();
    budget.showSummary = false;
    budget.lines = {
        pdfCost(QStringLiteral("Hotel"), 300, QString(), receipt(DocumentFixtures::pdfOfPages(25), QStringLiteral("pdf"))),
        pdfCost(QStringLiteral("Van"), 80, QString(), receipt(DocumentFixtures::pdfOfPages(3), QStringLiteral("pdf"))),
        // Not a PDF inside: tried as a picture, which it is (larger than the receipt box).
        pdfCost(QStringLiteral("Taxi"), 20, QString(), receipt(budgetPdfJpeg({2400, 3000}, Qt::darkGreen), QStringLiteral("pdf"))),
        // Neither a PDF nor a picture, and a photo whose file is gone: no page.
        pdfCost(QStringLiteral("Broken"), 5, QString(), receipt("%PDF-1.4 but nothing after it", QStringLiteral("pdf"))),
        pdfCost(QStringLiteral("Lost"), 7, QString(),
                MediaItem(QUuid::createUuid(), QStringLiteral("gone.jpg"), 1, std::nullopt, false)),
    };
    const auto pdf = made(budgetBoard(QStringLiteral("Tour"), QString(), {budget}));
    ASSERT_TRUE(pdf);
    const ReadBudgetPdf read = readBudgetPdf(dir, *pdf);
    ASSERT_EQ(read.texts.size(), 1 + 20 + 3 + 1);
    EXPECT_TRUE(read.texts[0].contains(QStringLiteral("1 of 25")));
    for (int page = 2; page <= 25; ++page) {
        SCOPED_TRACE(page);
        const QString caption = page <= 21 ? QStringLiteral("Hotel \u00B7 $300.00")
                                : page <= 24 ? QStringLiteral("Van \u00B7 $80.00")
                                             : QStringLiteral("Taxi \u00B7 $20.00");
        EXPECT_TRUE(read.texts[page - 1].contains(caption)) << read.texts[page - 1].toStdString();
        EXPECT_TRUE(read.texts[page - 1].contains(QStringLiteral("%1 of 25").arg(page)));
        EXPECT_EQ(read.sizes[std::size_t(page - 1)], QSizeF(595, 842));
    }
    // A PDF receipt's A4 page is drawn to fit the receipt box: two pixels per
    // point of the 515 × 762 a page has within its padding (1030 × 1524),
    // inside 1200 × 1700; no more pixels than the page prints.
    const QString images = popplerTool(QStringLiteral("pdfimages"), {"-list", "-f", "2", "-l", "2", read.path});
    const QStringList cells = images.split(u'\n', Qt::SkipEmptyParts).value(2).simplified().split(u' ');
    ASSERT_GE(cells.size(), 5) << images.toStdString();
    EXPECT_EQ(cells[3].toInt(), 1030) << images.toStdString();
    EXPECT_LE(cells[4].toInt(), 1524) << images.toStdString();
    // A photo larger than that box is scaled down to fit it, its shape kept.
    const QString photo = popplerTool(QStringLiteral("pdfimages"), {"-list", "-f", "25", "-l", "25", read.path});
    const QStringList photoCells = photo.split(u'\n', Qt::SkipEmptyParts).value(2).simplified().split(u' ');
    ASSERT_GE(photoCells.size(), 5) << photo.toStdString();
    EXPECT_EQ(photoCells[3].toInt(), 1030) << photo.toStdString();
    EXPECT_EQ(photoCells[4].toInt(), 1287) << photo.toStdString();
}

// A receipt page's caption too long for the page keeps its amount whole,
// only the item shortened.
TEST_F(BudgetPdfTest, AReceiptCaptionKeepsItsAmountBesideALongItem) {
    Budget budget = dollarBudget();
    budget.showSummary = false;
    const QString item = QStringLiteral("Camera package hire for the second unit including lenses, filters, "
                                        "batteries, monitors and the long cable run to the village");
    budget.lines = {pdfCost(item, 1234.56, QString(), receipt(budgetPdfJpeg({300, 400}, Qt::gray), QStringLiteral("jpg")))};
    const auto pdf = made(budgetBoard(QStringLiteral("Second unit"), QString(), {budget}));
    ASSERT_TRUE(pdf);
    const ReadBudgetPdf read = readBudgetPdf(dir, *pdf);
    ASSERT_EQ(read.texts.size(), 2);
    const QString caption = budgetPdfLine(read.texts[1], QStringLiteral("Camera package"));
    EXPECT_TRUE(caption.contains(QStringLiteral("\u2026 \u00B7 ") + dollars(1234.56))) << caption.toStdString();
}

// A studio name longer than the foot has room for is shortened before the
// page number, never drawn over it or off the page.
TEST_F(BudgetPdfTest, ALongStudioNameLeavesThePageNumberItsPlace) {
    Budget budget = dollarBudget();
    budget.lines = {pdfCost(QStringLiteral("Lights"), 90)};
    WendleModel& m = modelOf(budgetBoard(QStringLiteral("Night shoot"), QString(), {budget}));
    m.studio().updateSettings([](StudioSettings& s) { s.studioName = QString("North Light Pictures ").repeated(8); });
    const auto f = m.budgets().budgetPDF(id(1));
    ASSERT_TRUE(finished(f));
    ASSERT_TRUE(f.resultCount() && f.result().bytes);
    const ReadBudgetPdf read = readBudgetPdf(dir, *f.result().bytes);
    ASSERT_EQ(read.texts.size(), 1);
    // The foot row: the page less its 40-point margin, 24 points high.
    expectNameGivesWayToPageNumber(pdfWords(read.path), 842 - 40 - 24, QStringLiteral("1"), 595 - 40);
}

TEST_F(BudgetPdfTest, NothingToPrintGivesNone) {
    Budget blank = dollarBudget();
    blank.lines = {pdfCost(QString(), std::nullopt), pdfCost(QStringLiteral("  \n"), std::nullopt)};
    Budget filled = dollarBudget();
    filled.lines = {pdfCost(QStringLiteral("Lights"), 90)};
    Board noSection = budgetBoard(QStringLiteral("Plain"), QString(), {});
    struct Case {
        const char* what;
        Board board;
        QUuid asked;
    };
    const std::vector<Case> cases{
        {"an unknown board", budgetBoard(QStringLiteral("B"), QString(), {filled}), id(5)},
        {"no budget section", noSection, id(1)},
        {"a budget section never edited", budgetBoard(QStringLiteral("B"), QString(), {std::nullopt}), id(1)},
        {"only blank lines and no total", budgetBoard(QStringLiteral("B"), QString(), {blank}), id(1)},
        {"a later budget section is never printed", budgetBoard(QStringLiteral("B"), QString(), {std::nullopt, filled}),
         id(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(made(c.board, c.asked), std::nullopt);
    }
    // Without the views' painter nothing is made either.
    WendleModel& bare = makeModel({budgetBoard(QStringLiteral("B"), QString(), {filled})});
    const auto f = bare.budgets().budgetPDF(id(1));
    ASSERT_TRUE(finished(f));
    EXPECT_TRUE(f.resultCount() == 0 || !f.result().bytes);
}

TEST_F(BudgetPdfTest, MadeOffTheGuiThreadWhileTheWindowRunsAndStopped) {
    Budget budget = dollarBudget();
    budget.lines = {pdfCost(QStringLiteral("Lights"), 90)};
    const Board b = budgetBoard(QStringLiteral("Night shoot"), QString(), {budget});
    // The painting is held open until the test lets it go.
    struct Hold {
        QSemaphore entered, go;
        std::atomic<QThread*> thread{nullptr};
    };
    auto hold = std::make_shared<Hold>();
    const auto held = [&] {
        WendleModel& m = makeModel({b});
        m.budgets().setPagePainter([hold](const BudgetPrint& print, const std::function<bool()>& stopped) {
            hold->thread = QThread::currentThread();
            hold->entered.release();
            hold->go.acquire();
            return BudgetPaper::budgetPages(print, stopped);
        });
        return m.budgets().budgetPDF(id(1));
    };

    // Held: the GUI thread goes on with its events, and the flow has not ended.
    auto f = held();
    ASSERT_TRUE(waitFor([&] { return hold->entered.available() > 0; }));
    hold->entered.acquire();
    EXPECT_NE(hold->thread.load(), QCoreApplication::instance()->thread());
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(waitFor([&] { return ticked; }));
    EXPECT_FALSE(f.isFinished());
    hold->go.release();
    ASSERT_TRUE(finished(f));
    ASSERT_EQ(f.resultCount(), 1);
    ASSERT_TRUE(f.result().bytes);
    EXPECT_EQ(readBudgetPdf(dir, *f.result().bytes).texts.size(), 1);

    // Cancelled (its board closed) while painting: no result.
    f = held();
    ASSERT_TRUE(waitFor([&] { return hold->entered.available() > 0; }));
    hold->entered.acquire();
    f.cancel();
    hold->go.release();
    ASSERT_TRUE(finished(f));
    EXPECT_TRUE(f.resultCount() == 0 || !f.result().bytes);

    // The model gone meanwhile: no result.
    f = held();
    ASSERT_TRUE(waitFor([&] { return hold->entered.available() > 0; }));
    hold->entered.acquire();
    model.reset();
    hold->go.release();
    ASSERT_TRUE(finished(f));
    EXPECT_TRUE(f.resultCount() == 0 || !f.result().bytes);
}
