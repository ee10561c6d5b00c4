// The clash and result sheets around a copy, over a real model (offscreen,
// clicked and keyed for real): headings, lines, the copy button's enabling,
// Escape and Return, results shown one after the other; and on real volumes a
// clashing file left untouched while the others copy.
#include "ShootFixture.h"
#include "Appearance.h"
#include "DrawnLines.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/CopyClashSheet.h"
#include "VeskarUI/ShootSheets/CopyResultSheet.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

VerifiedCopy::Item item(const QString& name, const QString& folder) {
    VerifiedCopy::Item i;
    i.source = "DCIM/100TEST/" + name;
    i.name = name;
    i.folder = folder;
    i.size = 10;
    return i;
}

QStringList labels(QWidget& w, const char* name) {
    QStringList out;
    for (QLabel* l : w.findChildren<QLabel*>(name)) out << l->text();
    return out;
}

class CopySheets : public ShootDrives {
protected:
    // The main window's view, nothing selected, shown: where the sheets come up.
    static std::unique_ptr<MainView> shownView(AppModel& m) {
        m.setSelection(std::nullopt);
        auto view = std::make_unique<MainView>(m);
        view->resize(900, 600);
        view->show();
        return view;
    }
};

TEST_F(CopySheets, ClashSheetCountsListsAndEnablesTheCopy) {
    AppModel& m = start();
    struct Case {
        const char* what;
        std::vector<VerifiedCopy::Item> items, clashes;
        bool problem;
        QStringList unfinished;
        QString heading;
        QStringList lines;
        QString button;
        bool enabled;
    } cases[] = {
        {"one clash, two others", {item("A.MOV", "Clients/Acme/Launch/Video"), item("B.MOV", "Clients/Acme/Launch/Video")},
         {item("C.MOV", "Clients/Acme/2024-05-02 Launch/Video/FX3")}, false, {}, "1 file is already in the folder",
         {"C.MOV  \u2192  2024-05-02 Launch \u203A Video \u203A FX3"}, "Copy the other 2", true},
        {"short folders, nothing else to copy", {}, {item("C.MOV", "Video"), item("D.MOV", "Day/Video")}, false, {},
         "2 files are already in the folder", {"C.MOV  \u2192  Video", "D.MOV  \u2192  Day \u203A Video"},
         "Copy the other 0", false},
        {"a plan with problems", {item("A.MOV", "V")}, {item("C.MOV", "V")}, true, {}, "1 file is already in the folder",
         {"C.MOV  \u2192  V"}, "Copy the other 1", false},
        {"a copy cut short among them", {item("A.MOV", "V")}, {item("C.MOV", "V"), item("D.MOV", "V")}, false,
         {"V/D.MOV"}, "2 files are already in the folder",
         {"C.MOV  \u2192  V", "D.MOV  \u2192  V \u2014 the one there is another size and was never checked: likely a "
                              "copy cut short. Move it away, then copy again."},
         "Copy the other 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifiedCopy::Plan plan;
        plan.items = c.items;
        plan.clashes = c.clashes;
        plan.unfinished = c.unfinished;
        if (c.problem) plan.problems.push_back({VerifiedCopy::PlanProblem::Kind::notEnoughSpace, {}, "No room."});
        m.copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"CARD-1", plan});
        CopyClashSheet sheet(m);
        EXPECT_EQ(sheet.findChild<QLabel*>("heading")->text(), c.heading);
        EXPECT_EQ(labels(sheet, "clashLine"), c.lines);
        auto* copy = sheet.findChild<KitButton*>("mainButton");
        EXPECT_EQ(copy->text(), c.button);
        EXPECT_EQ(copy->isEnabled(), c.enabled);
    }
}

// The longest names a user gives: a clash line stays within its box, read
// whole or cut with "…" and given whole as its tip.
TEST_F(CopySheets, ALongClashLineIsCutWithinItsBox) {
    AppModel& m = start();
    VerifiedCopy::Plan plan;
    plan.items = {item("A.MOV", "V")};
    const QString name = "HARBOUR_FESTIVAL_EVENING_RECEPTION_SECOND_ANGLE_FROM_THE_LIGHTHOUSE_0001.MOV";
    plan.clashes = {item(name, "Clients/Northern Lights/2024-05-03 Harbour Festival Evening Reception/Video/FX3 Lighthouse")};
    m.copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"CARD-1", plan});
    auto* shown = new CopyClashSheet(m);
    SheetDialog dialog(shown, "clash", nullptr);  // as the main window shows it
    dialog.show();
    QCoreApplication::processEvents();
    dialog.grab();  // drawn, as on the screen
    const QWidget& sheet = *shown;
    EXPECT_EQ(ShootFixture::runOff(sheet), QStringList());
    EXPECT_EQ(LayoutCheck::problems(sheet), QStringList());
    auto* line = sheet.findChild<QLabel*>("clashLine");
    EXPECT_TRUE(line->text().startsWith(name));
    EXPECT_TRUE(line->toolTip().contains(name)) << "the cut line is read whole from its tip";
}

TEST_F(CopySheets, EscapeCancelsTheClashAndReturnOnlyPressesAnEnabledCopy) {
    AppModel& m = start();
    VerifiedCopy::Plan plan;
    plan.clashes = {item("C.MOV", "V")};
    m.copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"CARD-1", plan});
    auto* sheet = new CopyClashSheet(m);
    SheetDialog dialog(sheet, "clash", nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(m.copyOutcomes().clashes()) << "Copy the other 0 is off: Return does nothing";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(m.copyOutcomes().clashes());
    EXPECT_EQ(sheet->shown()->plan, plan) << "a closing sheet keeps what it showed";
}

// A new ask for the same card replaces the open sheet in place: its window's
// title counts the new clashes as its heading does.
TEST_F(CopySheets, AClashSheetReplacedInPlaceRetitlesItsWindow) {
    AppModel& m = start();
    VerifiedCopy::Plan plan;
    plan.clashes = {item("C.MOV", "V")};
    m.copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"CARD-1", plan});
    auto* sheet = new CopyClashSheet(m);
    SheetDialog dialog(sheet, ShootTexts::clashHeading(1), nullptr);
    dialog.show();
    plan.clashes.push_back(item("D.MOV", "V"));
    m.copyOutcomes().setClashes(CopyOutcomes::CopyAsk{"CARD-1", plan});
    EXPECT_EQ(sheet->findChild<QLabel*>("heading")->text(), "2 files are already in the folder");
    EXPECT_EQ(dialog.windowTitle(), "2 files are already in the folder");
    EXPECT_EQ(dialog.accessibleName(), "2 files are already in the folder");
}

TEST_F(CopySheets, ResultSheetsShowTheirLinesOneAfterTheOther) {
    AppModel& m = start();
    const std::unique_ptr<MainView> shown = shownView(m);
    MainView& view = *shown;

    VerifiedCopy::Plan plan;
    plan.items = {item("A.MOV", "V")};
    CopyOutcomes::CopyResult stopped{"CARD-A", plan, {}};
    stopped.report.stopped = QString("The card was unplugged.");
    CopyOutcomes::CopyResult leftOut{"CARD-B", plan, {}};
    leftOut.report.outcomes = {{plan.items[0], VerifiedCopy::Result::skipped("already in the folder")}};
    m.copyOutcomes().setResult(stopped);
    m.copyOutcomes().setResult(leftOut);

    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "copyResult"; }));
    auto* dialog = qobject_cast<SheetDialog*>(view.presented());
    ASSERT_NE(dialog, nullptr);
    QWidget* sheet = dialog->content();
    auto* heading = sheet->findChild<QLabel*>("heading");
    EXPECT_EQ(heading->text(), "Copy stopped");
    EXPECT_EQ(dialog->windowTitle(), "Copy stopped") << "a stopped copy is never called finished";
    EXPECT_EQ(dialog->accessibleName(), "Copy stopped");
    EXPECT_TRUE(heading->property("stopped").toBool());
    EXPECT_EQ(labels(*sheet, "summaryLine"), stopped.lines());
    EXPECT_EQ(labels(*sheet, "summaryLine").value(0), "The card was unplugged.") << "the reason comes first";

    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] {
        auto* d = qobject_cast<SheetDialog*>(view.presented());
        return d && d->content()->findChild<QLabel*>("heading")->text() == "Copy finished, with files left out";
    })) << "the second result follows the first";
    dialog = qobject_cast<SheetDialog*>(view.presented());
    sheet = dialog->content();
    EXPECT_EQ(dialog->windowTitle(), "Copy finished, with files left out");
    EXPECT_FALSE(sheet->findChild<QLabel*>("heading")->property("stopped").toBool());
    EXPECT_EQ(labels(*sheet, "summaryLine"), leftOut.lines());

    // The same card's next copy stopped: the open sheet says so in place, its title too.
    CopyOutcomes::CopyResult stoppedAgain{"CARD-B", plan, {}};
    stoppedAgain.report.stopped = QString("The card was unplugged.");
    m.copyOutcomes().setResult(stoppedAgain);
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] {
        auto* d = qobject_cast<SheetDialog*>(view.presented());
        return d && d->content()->findChild<QLabel*>("heading")->text() == "Copy stopped";
    }));
    EXPECT_EQ(view.presented()->windowTitle(), "Copy stopped");
    EXPECT_EQ(view.presented()->accessibleName(), "Copy stopped");
    QTest::keyClick(view.presented(), Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    EXPECT_FALSE(m.copyOutcomes().result());
}

// Return or Escape held down answers the sheet it was pressed on, once: the
// next result that comes up in its place is not dismissed, unread, by the
// same key repeating.
TEST_F(CopySheets, AKeyHeldDownDismissesOnlyTheSheetItWasPressedOn) {
    AppModel& m = start();
    const std::unique_ptr<MainView> shown = shownView(m);
    MainView& view = *shown;
    VerifiedCopy::Plan plan;
    plan.items = {item("A.MOV", "V")};
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        CopyOutcomes::CopyResult first{"CARD-A", plan, {}}, second{"CARD-B", plan, {}};
        first.report.stopped = QString("The card was unplugged.");
        second.report.stopped = QString("The working drive was unplugged.");
        m.copyOutcomes().setResult(first);
        m.copyOutcomes().setResult(second);
        ASSERT_TRUE(runUntil([&] { return view.presentedName() == "copyResult"; }));
        QTest::keyPress(view.presented(), key);
        ASSERT_TRUE(runUntil([&] {
            auto* d = qobject_cast<SheetDialog*>(view.presented());
            return d && labels(*d->content(), "summaryLine").value(0) == "The working drive was unplugged.";
        })) << "the press answered the first, and the second came up";
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(view.presented(), &repeat);
        }
        ASSERT_TRUE(m.copyOutcomes().result()) << "the key repeating dismissed the next result";
        EXPECT_EQ(m.copyOutcomes().result()->card, "CARD-B");
        QTest::keyRelease(view.presented(), key);
        QTest::keyClick(view.presented(), key);
        EXPECT_FALSE(m.copyOutcomes().result()) << "a fresh press dismisses it";
        ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    }
}

// The heading says what became of the copy: stopped, finished with files left
// out (with the note that those are still red on the card), or finished whole
// with something to know, where nothing is said to be left out or stopped.
TEST_F(CopySheets, TheResultHeadingSaysWhetherFilesWereLeftOut) {
    AppModel& m = start();
    VerifiedCopy::Plan plan;
    plan.items = {item("A.MOV", "V"), item("B.MOV", "V")};
    plan.target.name = "FAKE-WORK";
    const auto outcome = [&](size_t i, VerifiedCopy::Result result,
                             std::optional<VerifiedCopy::ReadBackWay> way = VerifiedCopy::ReadBackWay::fromDevice) {
        return VerifiedCopy::Outcome{.item = plan.items[i], .result = result,
                                     .readBack = result.kind == VerifiedCopy::Result::Case::copied ? way : std::nullopt};
    };
    const VerifiedCopy::Result copied = VerifiedCopy::Result::copied();
    struct Case {
        const char* what;
        VerifiedCopy::Report report;
        QString heading;
        bool stillRed;
        QString line;
    } cases[] = {
        {"stopped", {{outcome(0, copied), outcome(1, VerifiedCopy::Result::notStarted())}, QString("The card was unplugged.")},
         "Copy stopped", true, "The card was unplugged."},
        {"a name left alone", {{outcome(0, copied), outcome(1, VerifiedCopy::Result::skipped("taken"))}},
         "Copy finished, with files left out", true, "Left alone, name already in the folder (1): B.MOV"},
        {"a hidden copy left behind", {{outcome(0, copied), outcome(1, copied)}, std::nullopt, {".A.MOV.veskar"}},
         "Copy finished, with something to know", false,
         "An unfinished hidden copy may be left on FAKE-WORK (.A.MOV.veskar); Veskar removes it next time."},
        {"maybe checked from memory",
         {{outcome(0, copied), outcome(1, copied, VerifiedCopy::ReadBackWay::maybeFromMemory)}},
         "Copy finished, with something to know", false, "Maybe checked from memory rather than read back from FAKE-WORK (1): B.MOV."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.copyOutcomes().setResult(CopyOutcomes::CopyResult{"CARD-1", plan, c.report});
        auto* sheet = new CopyResultSheet(m);
        SheetDialog dialog(sheet, sheet->title(), nullptr);
        dialog.show();
        EXPECT_EQ(sheet->findChild<QLabel*>("heading")->text(), c.heading);
        EXPECT_EQ(dialog.windowTitle(), c.heading);
        EXPECT_EQ(sheet->findChild<QLabel*>("stillRed")->isVisible(), c.stillRed);
        EXPECT_TRUE(labels(*sheet, "summaryLine").contains(c.line)) << labels(*sheet, "summaryLine").join('\n').toStdString();
        m.copyOutcomes().setResult(std::nullopt);
    }
}

// The desktop turning dark and back while a result shows: the heading and the
// symbol of a copy that finished take the appearance's ink, where the ink of
// the light sheet they were drawn in stayed black on the dark sheet; a stopped
// copy's stay red. The symbol's "!" stands out from its triangle in each: on
// the light triangle of a dark sheet it is no white mark lost on white.
TEST_F(CopySheets, TheResultHeadingAndSymbolFollowTheAppearance) {
    // The spread in grey between the symbol's opaque pixels: its triangle and its mark.
    const auto markContrast = [](const QPixmap& drawn) {
        const QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
        int lightest = 0, darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() == 255) {
                    lightest = std::max(lightest, qGray(c.rgb()));
                    darkest = std::min(darkest, qGray(c.rgb()));
                }
        return lightest - darkest;
    };
    AppModel& m = start();
    VerifiedCopy::Plan plan;
    plan.items = {item("A.MOV", "V")};
    plan.target.name = "FAKE-WORK";
    const VerifiedCopy::Outcome copied{.item = plan.items[0], .result = VerifiedCopy::Result::copied(),
                                       .readBack = VerifiedCopy::ReadBackWay::maybeFromMemory};
    const VerifiedCopy::Outcome notStarted{.item = plan.items[0], .result = VerifiedCopy::Result::notStarted()};
    const struct {
        const char* what;
        VerifiedCopy::Report report;
        bool stopped;
    } cases[] = {{"finished", {{copied}}, false}, {"stopped", {{notStarted}, QString("The card was unplugged.")}, true}};
    for (const auto& c : cases) {
        m.copyOutcomes().setResult(CopyOutcomes::CopyResult{"CARD-1", plan, c.report});
        auto* sheet = new CopyResultSheet(m);
        SheetDialog dialog(sheet, sheet->title(), nullptr);
        dialog.setPalette(Appearance::scheme(false));
        dialog.show();
        auto* heading = sheet->findChild<QLabel*>("heading");
        QLabel* symbol = nullptr;
        for (QLabel* l : sheet->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) symbol = l;
        ASSERT_TRUE(heading && symbol);
        for (const bool dark : {false, true, false}) {
            dialog.setPalette(Appearance::scheme(dark));
            SCOPED_TRACE(std::string(c.what) + (dark ? " in dark" : " in light"));
            const QColor headingInk = heading->palette().color(QPalette::WindowText), symbolInk = Appearance::symbolInk(symbol->pixmap());
            if (c.stopped) {
                EXPECT_EQ(headingInk, Look::statusRed());
                EXPECT_GT(symbolInk.red(), symbolInk.green() + 80) << "red";
            } else {
                EXPECT_EQ(headingInk.lightness() > 127, dark);
                EXPECT_EQ(symbolInk.lightness() > 127, dark);
            }
            EXPECT_GE(markContrast(symbol->pixmap()), 60) << "the mark is lost on its triangle";
        }
        m.copyOutcomes().setResult(std::nullopt);
    }
}

// A clip of a long one-word name that failed, and the path of its hidden copy
// left on the drive: every line of the result is broken within the sheet's
// width, in light and in dark, where a plain label ran the name and the path
// past the sheet's right edge, cut mid-letter.
TEST_F(CopySheets, ALongNameOrPathInTheResultIsBrokenWithinTheSheet) {
    AppModel& m = start();
    const QString name = "HARBOUR_FESTIVAL_EVENING_RECEPTION_SECOND_ANGLE_FROM_THE_LIGHTHOUSE_0001.MOV";
    const QString folder = "Clients/Northern_Lights/2024-05-03_Harbour_Festival_Evening_Reception/Video/FX3_Lighthouse";
    VerifiedCopy::Plan plan;
    plan.items = {item("A.MOV", folder), item(name, folder)};
    plan.target.name = "FAKE-WORK";
    plan.source = VerifiedCopy::CardSource{{.name = "FAKE-CARD"}};
    CopyOutcomes::CopyResult result{"CARD-1", plan, {}};
    result.report.outcomes = {{.item = plan.items[0], .result = VerifiedCopy::Result::copied(),
                               .readBack = VerifiedCopy::ReadBackWay::fromDevice},
                              {plan.items[1], VerifiedCopy::Result::failed("FAKE-WORK is full.")}};
    result.report.stopped = QString("The copy stopped: FAKE-WORK is full.");
    result.report.leftovers = {"/media/photographer/FAKE-WORK/" + folder + "/." + name + ".veskar-copy"};
    m.copyOutcomes().setResult(result);
    auto* sheet = new CopyResultSheet(m);
    SheetDialog dialog(sheet, sheet->title(), nullptr);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        dialog.setPalette(Appearance::scheme(dark));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab();  // drawn, as on the screen
        const QList<QLabel*> lines = sheet->findChildren<QLabel*>("summaryLine");
        ASSERT_EQ(lines.size(), result.lines().size());
        for (QLabel* line : lines) {
            SCOPED_TRACE(line->text().toStdString());
            expectLinesFit(line);
            EXPECT_LE(line->mapTo(sheet, QPoint(line->width(), 0)).x(), sheet->width()) << "past the sheet's edge";
            EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "its last lines cut off";
        }
        EXPECT_EQ(ShootFixture::runOff(*sheet), QStringList());
    }
    m.copyOutcomes().setResult(std::nullopt);
}

// A batch of photos whose drive died under it, each leaving its hidden copy
// on the drive: the result names every one, yet the sheet stays within the
// screen, its buttons in sight below the lines, and the lines scroll, from the
// keyboard too, where the sheet grew taller than the screen and its buttons
// went off its bottom edge.
TEST_F(CopySheets, AResultTallerThanTheScreenScrollsItsLinesAboveItsButtons) {
    AppModel& m = start();
    const QString folder = "Clients/Northern Lights/2024-05-03 Harbour Festival/Photo/Z9";
    VerifiedCopy::Plan plan;
    plan.target.name = "FAKE-WORK";
    plan.source = VerifiedCopy::CardSource{{.name = "FAKE-CARD"}};
    CopyOutcomes::CopyResult result{"CARD-1", plan, {}};
    for (int i = 1; i <= 64; ++i) {
        const QString name = QString("DSC_%1.NEF").arg(i, 4, 10, QChar(u'0'));
        result.plan.items.push_back(item(name, folder));
        result.report.outcomes.push_back({result.plan.items.back(), VerifiedCopy::Result::notStarted()});
        result.report.leftovers << "/media/photographer/FAKE-WORK/" + folder + "/." + name + ".veskar-copy";
    }
    result.report.stopped = QString("The copy stopped: FAKE-WORK was unplugged.");
    m.copyOutcomes().setResult(result);
    auto* sheet = new CopyResultSheet(m);
    SheetDialog dialog(sheet, sheet->title(), nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.height(), screen.height()) << "the sheet is taller than the screen";
    auto* ok = sheet->findChild<KitButton*>("mainButton");
    ASSERT_TRUE(ok);
    EXPECT_LE(ok->mapTo(&dialog, QPoint(0, ok->height())).y(), screen.height()) << "OK is below the screen's edge";

    const QList<QLabel*> lines = sheet->findChildren<QLabel*>("summaryLine");
    ASSERT_EQ(lines.size(), result.lines().size());
    QScrollArea* scroll = nullptr;
    for (QWidget* up = lines.back(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(scroll) << "the lines do not scroll";
    EXPECT_LE(scroll->mapTo(sheet, QPoint(0, scroll->height())).y(), ok->mapTo(sheet, QPoint()).y()) << "the lines run over OK";
    for (QLabel* line : lines) {
        SCOPED_TRACE(line->text().left(40).toStdString());
        scroll->ensureWidgetVisible(line, 0, 0);
        const QRect seen(line->mapTo(scroll->viewport(), QPoint()), line->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(seen) || seen.height() > scroll->viewport()->height());
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "its last lines cut off";
        expectLinesFit(line);
    }
    // From the keyboard: Tab reaches the lines, Page Down and Page Up scroll them.
    QScrollBar& bar = *scroll->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(0);
    ok->setFocus();
    for (int i = 0; i < 8 && QApplication::focusWidget() != scroll; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), scroll);
    for (int i = 0; i < 40 && bar.value() < bar.maximum(); ++i) QTest::keyClick(scroll, Qt::Key_PageDown);
    EXPECT_EQ(bar.value(), bar.maximum());
    for (int i = 0; i < 40 && bar.value() > 0; ++i) QTest::keyClick(scroll, Qt::Key_PageUp);
    EXPECT_EQ(bar.value(), 0);
    // Return still answers the sheet from the lines.
    QTest::keyClick(scroll, Qt::Key_Return);
    EXPECT_FALSE(m.copyOutcomes().result());
}

// A card whose second clip's name is taken in the project by other bytes, its
// copy asked for in the main window: the clash sheet comes up and nothing copies
// before the answer.
class ClashingCard : public CopySheets {
protected:
    void SetUp() override {
        CopySheets::SetUp();
        card.emplace(space.volumeRoot(), "FAKE-CARD");
        work.emplace(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
    }
    void TearDown() override {
        view.reset();
        CopySheets::TearDown();
    }
    // The clash sheet shown for the card's copy, or null.
    SheetDialog* asked() {
        fillCard(card->mountPoint(), 200000);
        {
            Catalog c(space.catalogPath());
            cardId = catalogueVolume(c, card->mountPoint(), DriveRole::card).uuid;
            c.setSetting(RoleKeeping::cardAnswerKey(cardId), "1");
            workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
            dest = project(c, workId, work->mountPoint(), "Launch");
            write(work->mountPoint() + "/" + dest + "/CLIP2.MOV", theirs);
            catalogueVolume(c, work->mountPoint(), DriveRole::working);
        }
        AppModel& m = start();
        if (!finished(m.idle(), 30000)) return nullptr;
        rememberFolder(m, cardId, workId, dest);
        m.openCard(cardId).recheck();
        if (!finished(m.idle(), 30000)) return nullptr;
        m.setSelection(cardId);
        view = std::make_unique<MainView>(m);
        view->resize(1000, 700);
        view->show();
        m.card(cardId)->copy(false);
        if (!runUntil([&] { return view->presentedName() == "copyClash"; }, 30000)) return nullptr;
        return qobject_cast<SheetDialog*>(view->presented());
    }
    // The clash asked, "Copy the other 2" pressed and its plan held while the
    // user answers the sheet so: nothing copies. Call it under ASSERT_NO_FATAL_FAILURE.
    void expectNothingCopiedAfter(const std::function<void(SheetDialog&)>& answer) {
        REQUIRE_VOLUME(*card);
        REQUIRE_VOLUME(*work);
        SheetDialog* dialog = asked();
        ASSERT_NE(dialog, nullptr) << "the clash asks first";
        AppModel& m = model();
        const std::shared_ptr<HeldStep> plan = holdFirstPlan();
        QTest::mouseClick(dialog->content()->findChild<KitButton*>("mainButton"), Qt::LeftButton);
        ASSERT_TRUE(runUntil([&] { return plan->reached.tryAcquire(); }, 30000)) << "the copy of the others was never planned";
        const auto held = qScopeGuard([&] { plan->goOn.release(); });
        ASSERT_TRUE(m.copyOutcomes().clashes()) << "the question stands while the plan is made";
        answer(*dialog);
        plan->goOn.release();
        ASSERT_TRUE(runUntil([&] { return !askCard(m.card(cardId), &CardSession::copyPlanning); }, 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
        cardPlanned = {};
        EXPECT_FALSE(m.copyOutcomes().clashes());
        EXPECT_TRUE(m.cards().values(&CardSession::copying).empty()) << "the copy started after the answer";
        EXPECT_FALSE(m.copyOutcomes().result()) << "a copy ran";
        EXPECT_EQ(filesUnder(work->mountPoint() + "/" + dest).join(", ").toStdString(), "CLIP2.MOV") << "nothing copied";
    }
    std::optional<MountedVolume> card, work;
    std::unique_ptr<MainView> view;
    QString cardId, workId, dest;
    const QByteArray theirs = bytes(1000, 99);
};

// "Copy the other 2" copies the others, the taken file is untouched and the
// result sheet says what was left alone.
TEST_F(ClashingCard, CopyingTheOthersLeavesTheClashingFileUntouched) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    SheetDialog* dialog = asked();
    ASSERT_NE(dialog, nullptr) << "the clash asks first";
    AppModel& m = model();
    EXPECT_EQ(dialog->content()->findChild<QLabel*>("heading")->text(), "1 file is already in the folder");
    EXPECT_TRUE(m.cards().values(&CardSession::copying).empty()) << "nothing copies before the answer";
    auto* copy = dialog->content()->findChild<KitButton*>("mainButton");
    EXPECT_EQ(copy->text(), "Copy the other 2");
    QTest::mouseClick(copy, Qt::LeftButton);

    ASSERT_TRUE(runUntil([&] { return view->presentedName() == "copyResult"; }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_EQ(read(work->mountPoint() + "/" + dest + "/CLIP2.MOV"), theirs) << "the taken file is untouched";
    for (const char* name : {"CLIP1.MOV", "CLIP3.MOV"})
        EXPECT_EQ(read(work->mountPoint() + "/" + dest + "/" + name),
                  read(card->mountPoint() + "/DCIM/100TEST/" + name));
    QWidget* result = qobject_cast<SheetDialog*>(view->presented())->content();
    EXPECT_EQ(result->findChild<QLabel*>("heading")->text(), "Copy finished, with files left out");
    const QStringList lines = labels(*result, "summaryLine");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith("Left alone, name already in the folder (1): CLIP2.MOV");
    })) << lines.join(" | ").toStdString();
}

// "Copy the other 2" pressed in the sheet, and that copy's plan held while it
// is looked at: a second press would do nothing, so the button no longer looks
// pressable. Let go, the other two are copied and the taken name is left alone.
TEST_F(ClashingCard, CopyTheOthersIsDisabledWhileItsPlanIsMade) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    SheetDialog* dialog = asked();
    ASSERT_NE(dialog, nullptr) << "the clash asks first";
    AppModel& m = model();
    auto* copy = dialog->content()->findChild<KitButton*>("mainButton");
    ASSERT_TRUE(copy->isEnabled());
    const std::shared_ptr<HeldStep> plan = holdFirstPlan();
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return plan->reached.tryAcquire(); }, 30000)) << "the copy of the others was never planned";
    const auto held = qScopeGuard([&] { plan->goOn.release(); });
    ASSERT_TRUE(drained());
    ASSERT_TRUE(askCard(m.card(cardId), &CardSession::copyPlanning));
    ASSERT_EQ(view->presented(), dialog) << "the question stands while the plan is made";
    EXPECT_FALSE(copy->isEnabled()) << "Copy the other 2 looks pressable while a press does nothing";

    plan->goOn.release();
    ASSERT_TRUE(runUntil([&] { return !askCard(m.card(cardId), &CardSession::copyPlanning); }, 30000));
    ASSERT_TRUE(runUntil([&] { return view->presentedName() == "copyResult"; }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    cardPlanned = {};
    EXPECT_EQ(read(work->mountPoint() + "/" + dest + "/CLIP2.MOV"), theirs) << "the taken name was written over";
    EXPECT_EQ(filesUnder(work->mountPoint() + "/" + dest).size(), 3) << "the other two were not copied";
}

// "Copy the other 2" pressed, then "Cancel" while that copy's plan is still
// being looked at (held there): nothing is copied. So for the sheet's window
// closed instead.
TEST_F(ClashingCard, CancelWhileTheOthersArePlannedCopiesNothing) {
    ASSERT_NO_FATAL_FAILURE(expectNothingCopiedAfter([](SheetDialog& dialog) {
        QTest::mouseClick(dialog.content()->findChild<KitButton*>("cancelButton"), Qt::LeftButton);
    }));
}

TEST_F(ClashingCard, ClosingTheSheetWhileTheOthersArePlannedCopiesNothing) {
    ASSERT_NO_FATAL_FAILURE(expectNothingCopiedAfter([](SheetDialog& dialog) { dialog.close(); }));
}

// So for "Open both in the file manager": the user goes to look at both sides instead.
TEST_F(ClashingCard, OpeningBothWhileTheOthersArePlannedCopiesNothing) {
    ASSERT_NO_FATAL_FAILURE(expectNothingCopiedAfter([](SheetDialog& dialog) {
        QTest::mouseClick(dialog.content()->findChild<QAbstractButton*>("openBoth"), Qt::LeftButton);
    }));
}

// The card pulled while its clash question is open: the question goes with
// it, since nothing can be copied from a card that is not there (its copy
// button would do nothing).
TEST_F(ClashingCard, TheClashQuestionGoesWithItsCard) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NE(asked(), nullptr);
    AppModel& m = model();
    const QString point = card->mountPoint();
    ASSERT_TRUE(card->volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(finished(m.drivesGone()));
    ASSERT_TRUE(runUntil([&] { return !view->presented(); })) << "the sheet closed";
    EXPECT_FALSE(m.copyOutcomes().clashes());
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::copying).empty());
    EXPECT_EQ(read(work->mountPoint() + "/" + dest + "/CLIP2.MOV"), theirs);
}

}  // namespace
