#include "PlanningFixture.h"

#include "Common/ByteCount.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/Writing/WritingSetup.h"
#include "WendleUI/SettingsView/LogoTile.h"
#include "WendleUI/SettingsView/OtherComputerSection.h"
#include "WendleUI/SettingsView/PageHeader.h"
#include "WendleUI/SettingsView/PageRow.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/SettingsView/StudioPage.h"
#include "WendleUI/SettingsView/UseKeyDialog.h"
#include "WendleUI/SettingsView/WritingPage.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/StudioMark.h"
#include "WriterStandIn.h"
#include "Support/ChooserFilters.h"
#include "Support/FileDialogAnswer.h"
#include "Support/OneCorePool.h"
#include "Support/TestVolumes.h"
#include "Support/TickBoxSight.h"
#include "ModelSupport/StalledDrive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <optional>
#include <unistd.h>

using namespace wendle;
using namespace PlanningFixture;
using SettingsPage = SettingsView::Page;

namespace {

// Catches the addresses the footer links open, in place of a browser.
class OpenedPages : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The main page's footer link of that title, if it shows one.
QAbstractButton* footerLink(const SettingsView& view, const QString& title) {
    for (QAbstractButton* b : view.mainPage()->findChildren<QAbstractButton*>())
        if (b->text() == title) return b;
    return nullptr;
}

TEST(SettingsWords, TheVoiceSummaryCountsRunsOfWrittenLines) {
    struct Case {
        const char* samples;
        bool learn;
        const char* summary;
    };
    const Case cases[] = {
        {"", false, "Not set up"},
        {"", true, "Learns from your boards"},
        {"\n \t\n\n", false, "Not set up"},
        {"We shoot early.\nNothing staged.", true, "Learns from 1 sample"},
        {"\n\nFirst\n\nSecond\n\n", false, "Learns from 2 samples"},
        {"One\n \t\nTwo\n\n\nThree", true, "Learns from 3 samples"},
        // The spaces of another script's keyboard, or of a pasted page, make a line blank too.
        {"\u3000\n\u00A0 ", false, "Not set up"},
        {"One\n\u3000\u3000\nTwo", true, "Learns from 2 samples"},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsWords::voiceSummary(c.samples, c.learn), c.summary) << c.samples;
}

TEST(LogoTile, TheLogoFitsSixtyFourByTwenty) {
    struct Case {
        double aspect;
        QSizeF size;
    };
    const Case cases[] = {{10, {64, 6.4}}, {0.5, {10, 20}}, {0, {1, 20}}, {std::nan(""), {1, 20}}, {3.2, {64, 20}}};
    for (const Case& c : cases) {
        const QSizeF size = LogoTile::pictureSize(c.aspect);
        EXPECT_NEAR(size.width(), c.size.width(), 1e-9) << c.aspect;
        EXPECT_NEAR(size.height(), c.size.height(), 1e-9) << c.aspect;
    }
}

// Calls `paint` whenever the watched widget is painted.
class LogoPaintWatch : public QObject {
public:
    explicit LogoPaintWatch(std::function<void()> paint) : paint_(std::move(paint)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) paint_();
        return false;
    }

private:
    std::function<void()> paint_;
};

class SettingsViewTest : public PlanningTest {
protected:
    QString settingsFile() const { return dir.path() + "/store/settings.json"; }
    // The settings file once the writes asked for have landed.
    StudioSettings stored() const {
        EXPECT_TRUE(waitFor([&] { return !model->writingSettings(); }));
        return Storage(dir.path() + "/store", dir.path()).loadSettings();
    }
    // `page` filling a shown window of the settings window's fixed size;
    // null if the window never showed.
    SettingsView* inSettingsWindow(QWidget& window, WendleModel& m, SettingsPage page) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* view = new SettingsView(m, page, &window);
        column->addWidget(view);
        window.setFixedSize(500, 620);
        window.show();
        return QTest::qWaitForWindowExposed(&window) ? view : nullptr;
    }
    // A dark blue logo of 300 × 100 saved as logo.png in the test's folder.
    QString savedLogo() const {
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        const QString file = dir.path() + "/logo.png";
        EXPECT_TRUE(logo.save(file));
        return file;
    }
};

TEST_F(SettingsViewTest, TheMainPageWritesEachSwitchAndMeasuresTheStore) {
    WendleModel& m = makeModel({board(1, "Launch")});
    SettingsView view(m);
    SettingsMainPage* main = view.mainPage();
    EXPECT_EQ(main->storageText(), QStringLiteral("\u2026"));
    showAt(view, {500, 620});
    EXPECT_EQ(main->studioTitle(), "Your studio");
    ASSERT_TRUE(waitFor([&] { return view.storageBytes().has_value(); }));
    EXPECT_EQ(main->storageText(), ByteCount::fileStyle(m.storage()->usedBytes()));

    ASSERT_EQ(main->switchBoxes().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = SettingsMainPage::switches()[i].field;
        SCOPED_TRACE(SettingsMainPage::switches()[i].title.toStdString());
        QCheckBox* box = main->switchBoxes()[i];
        const bool before = m.settings().*field;
        EXPECT_EQ(box->isChecked(), before);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));  // on its box
        EXPECT_EQ(m.settings().*field, !before);
        EXPECT_EQ(stored().*field, !before);
    }

    // A change elsewhere shows at once and is not written back by the page.
    QFile::remove(settingsFile());
    m.studio().updateSettings([](StudioSettings& s) { s.studioName = "  North Light"; });
    ASSERT_TRUE(waitFor([&] { return !m.writingSettings(); }));
    ASSERT_TRUE(QFile::remove(settingsFile()));
    settle();
    EXPECT_EQ(main->studioTitle(), "  North Light");
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// The store is measured where the screen's painting never waits for it: with
// a drive that stopped answering inside the store's folder, the window is
// drawn while the storage row still waits, even where the global pool has only
// one thread, and the row shows the size once the drive answers again.
TEST_F(SettingsViewTest, AStoreOnADriveThatStoppedAnsweringIsMeasuredWhileTheWindowIsDrawn) {
    TestVolumes::Volume::Options within;
    within.at = dir.path() + "/store/held";
    TestVolumes::Volume drive(TestVolumes::Volume::Type::exfat, within);
    ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
    WendleModel& m = makeModel({board(1, "Launch")});
    QWidget window;
    const OneCorePool oneCore;
    ASSERT_TRUE(flushFileSystemOf(drive.mountPoint().toLocal8Bit().constData()));
    std::optional<StalledDrive> stalled(std::in_place, drive.fuseDaemon(), std::chrono::seconds(20));
    ASSERT_TRUE(stalled->stopped());
    SettingsView* view = inSettingsWindow(window, m, SettingsPage::main);
    ASSERT_TRUE(view);
    window.repaint();
    EXPECT_FALSE(stalled->waited()) << "the window's painting waited for the store's measure";
    EXPECT_EQ(view->mainPage()->storageText(), QStringLiteral("\u2026")) << "measured before the drive answered";
    stalled.reset();
    ASSERT_TRUE(waitFor([&] { return view->storageBytes().has_value(); }));
    EXPECT_EQ(view->mainPage()->storageText(), ByteCount::fileStyle(m.storage()->usedBytes()));
}

TEST_F(SettingsViewTest, TheStudioPageChoosesChangesAndRemovesTheLogo) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    const QString file = savedLogo();
    QStringList asked;
    view.setLogoChooser([&](QWidget*) {
        asked << "asked";
        return file;
    });
    showAt(view, {500, 620});
    QTest::mouseClick(view.mainPage()->studioRow(), Qt::LeftButton);
    EXPECT_EQ(view.page(), SettingsPage::studio);
    StudioPage* studio = view.studioPage();
    // The logo is read off the GUI thread; the tile draws again once it is kept.
    LogoTile* tile = studio->findChild<LogoTile*>();
    ASSERT_TRUE(tile);
    bool drewLogo = false;
    LogoPaintWatch watch([&] {
        const auto& chosen = m.settings().logo;
        if (chosen && m.pictures().keptImage(chosen->file, chosen->edits)) drewLogo = true;
    });
    tile->installEventFilter(&watch);
    EXPECT_EQ(studio->chooseButton()->text(), QStringLiteral("Choose\u2026"));
    EXPECT_FALSE(studio->removeButton()->isVisible());
    EXPECT_FALSE(studio->nameSwitch()->isVisible());

    QTest::keyClicks(studio->nameField(), "Kin");
    EXPECT_EQ(stored().studioName, "Kin");
    QTest::mouseClick(studio->chooseButton(), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    // The logo is made on the picture pool; the page follows once it lands.
    ASSERT_TRUE(waitFor([&] { return m.settings().logo.has_value(); }));
    EXPECT_EQ(stored().logo, m.settings().logo);
    EXPECT_TRUE(waitFor([&] { return drewLogo; }));
    EXPECT_EQ(studio->chooseButton()->text(), QStringLiteral("Change\u2026"));
    EXPECT_TRUE(studio->removeButton()->isVisible());
    ASSERT_TRUE(studio->nameSwitch()->isVisible());
    EXPECT_TRUE(studio->nameSwitch()->isChecked());
    QTest::mouseClick(studio->nameSwitch(), Qt::LeftButton, {}, QPoint(8, studio->nameSwitch()->height() / 2));
    EXPECT_FALSE(stored().showStudioName);

    QTest::mouseClick(studio->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(m.settings().logo);
    EXPECT_FALSE(stored().logo);
    EXPECT_FALSE(studio->removeButton()->isVisible());
    QTest::mouseClick(studio->header()->backButton(), Qt::LeftButton);
    EXPECT_EQ(view.page(), SettingsPage::main);
}

// The settings window is no dialog: Return on a button that has the keyboard
// presses it, as Space and a click do.
TEST_F(SettingsViewTest, ReturnPressesTheButtonWithTheKeyboard) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    const QString file = savedLogo();
    int asked = 0;
    view.setLogoChooser([&](QWidget*) {
        ++asked;
        return file;
    });
    showAt(view, {500, 620});
    ASSERT_TRUE(waitFor([&] { return view.mainPage()->otherComputer()->useButton()->isVisible(); }));
    const auto pressReturn = [](QAbstractButton* button) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
    };
    pressReturn(view.mainPage()->otherComputer()->useButton());
    EXPECT_TRUE(waitFor([&] { return view.findChild<UseKeyDialog*>() != nullptr; }));
    for (UseKeyDialog* dialog : view.findChildren<UseKeyDialog*>()) dialog->reject();

    view.setPage(SettingsPage::studio);
    StudioPage* studio = view.studioPage();
    pressReturn(studio->chooseButton());
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(waitFor([&] { return studio->removeButton()->isVisible(); }));
    pressReturn(studio->removeButton());
    EXPECT_FALSE(m.settings().logo);
    pressReturn(studio->header()->backButton());
    EXPECT_EQ(view.page(), SettingsPage::main);

    OpenedPages opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    for (const SettingsView::LegalPage& page : SettingsView::legalPages()) {
        SCOPED_TRACE(page.title.toStdString());
        QAbstractButton* link = footerLink(view, page.title);
        ASSERT_TRUE(link);
        opened.urls.clear();
        pressReturn(link);
        EXPECT_EQ(opened.urls, QList<QUrl>{page.address});
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// The main page's rows answer Return and Enter as the window's other buttons
// do: each opens its page.
TEST_F(SettingsViewTest, ReturnOnARowOpensItsPage) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    showAt(view, {500, 620});
    struct Case {
        PageRow* row;
        Qt::Key key;
        SettingsPage page;
    };
    for (const Case& c : {Case{view.mainPage()->studioRow(), Qt::Key_Return, SettingsPage::studio},
                          Case{view.mainPage()->writingRow(), Qt::Key_Enter, SettingsPage::writing}}) {
        view.setPage(SettingsPage::main);
        c.row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return c.row->hasFocus(); }));
        QTest::keyClick(c.row, c.key);
        EXPECT_EQ(view.page(), c.page) << c.row->accessibleName().toStdString();
    }
}

// A logo kept from before is not in memory when the main page is made: the
// studio row's tile shows it once its picture has been read.
TEST_F(SettingsViewTest, TheStudioTileShowsALogoReadAfterThePageWasMade) {
    WendleModel& m = makeModel();
    const QString file = savedLogo();
    m.studio().setLogo(file);
    ASSERT_TRUE(waitFor([&] { return m.settings().logo.has_value(); }));
    const MediaItem kept = *m.settings().logo;
    ASSERT_FALSE(m.pictures().keptImage(kept.file, kept.edits));

    SettingsView view(m);
    showAt(view, {500, 620});
    auto* tile = view.mainPage()->findChild<QLabel*>("studioTile");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(waitFor([&] { return m.pictures().keptImage(kept.file, kept.edits).has_value(); }));
    settle();
    const QImage shown = tile->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::darkBlue));
}

// Names are case-sensitive here: the logo chooser offers a LOGO.PNG from a
// designer as it offers a logo.png, and the one chosen becomes the logo.
TEST_F(SettingsViewTest, TheLogoChooserOffersAPictureNamedInCapitals) {
    WendleModel& m = makeModel();
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString file = dir.path() + "/LOGO.PNG";
    ASSERT_TRUE(logo.save(file, "PNG"));
    SettingsView view(m, SettingsPage::studio);
    showAt(view, {500, 620});

    FileDialogAnswer answer(file);
    QTest::mouseClick(view.studioPage()->chooseButton(), Qt::LeftButton);
    ASSERT_TRUE(answer.answered()) << "no logo chooser opened";
    const QStringList filters = answer.filters();
    ASSERT_EQ(filters.size(), 1);
    for (const char* name : {"LOGO.PNG", "logo.png", "Mark.JPG", "MARK.JPEG", "MARK.SVG"})
        EXPECT_TRUE(ChooserFilters::offers(filters[0], QString::fromLatin1(name))) << name << " in " << filters[0].toStdString();
    EXPECT_FALSE(ChooserFilters::offers(filters[0], QStringLiteral("LOGO.TIFF")));
    EXPECT_TRUE(waitFor([&] { return m.settings().logo.has_value(); }));
}

// In the settings window's fixed size every control of each page is whole,
// and Tab brings each one into sight.
TEST_F(SettingsViewTest, TabBringsEveryControlOfEachPageIntoTheWindow) {
    WendleModel& m = makeModel();
    QWidget window;
    SettingsView* view = inSettingsWindow(window, m, SettingsPage::main);
    ASSERT_NE(view, nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The other computer's row has looked at the key: its buttons are in.
    ASSERT_TRUE(waitFor([&] { return view->mainPage()->otherComputer()->makeButton()->isVisible(); }));
    const std::pair<SettingsPage, QWidget*> pages[] = {
        {SettingsPage::main, view->mainPage()}, {SettingsPage::studio, view->studioPage()}, {SettingsPage::writing, view->writingPage()}};
    for (const auto& [page, shown] : pages) {
        view->setPage(page);
        settle();
        QWidget* first = shown->nextInFocusChain();
        while (!(first->focusPolicy() & Qt::TabFocus) || !first->isVisibleTo(shown)) first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        int reached = 0;
        int inPage = 0;
        for (QWidget* at = first; reached < 80; ++reached) {
            settle();
            // Every stop of Tab is a control of the page shown.
            EXPECT_TRUE(shown->isAncestorOf(at)) << at->metaObject()->className();
            if (shown->isAncestorOf(at)) {
                ++inPage;
                SCOPED_TRACE(at->metaObject()->className() + (" " + at->objectName().toStdString()));
                EXPECT_GE(at->height(), at->minimumSizeHint().height());
                const QRect inWindow(at->mapTo(&window, QPoint()), at->size());
                EXPECT_TRUE(window.rect().contains(inWindow)) << inWindow.y() << "+" << inWindow.height();
            }
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            if (!at || at == first) break;
        }
        EXPECT_GE(inPage, 3);
    }
}

// A studio name longer than the window is wide is cut with "…" on its one
// line; the page keeps the window's width, and the row its chevron.
TEST_F(SettingsViewTest, ALongStudioNameIsCutInTheStudioRow) {
    WendleModel& m = makeModel();
    const QString name = QString("North Light Pictures ").repeated(8).trimmed();
    m.studio().updateSettings([&](StudioSettings& s) { s.studioName = name; });
    QWidget window;
    SettingsView* view = inSettingsWindow(window, m, SettingsPage::main);
    ASSERT_NE(view, nullptr);
    settle();
    SettingsMainPage* main = view->mainPage();
    EXPECT_LE(main->width(), window.width());
    const QString shown = main->studioTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
    const QRect row(main->studioRow()->mapTo(&window, QPoint()), main->studioRow()->size());
    EXPECT_TRUE(window.rect().contains(row)) << row.x() << "+" << row.width();

    // Short again: whole.
    m.studio().updateSettings([](StudioSettings& s) { s.studioName = "  Kin"; });
    settle();
    EXPECT_EQ(main->studioTitle(), "  Kin");
}

// On the studio page the preview keeps a long name's mark whole inside its
// card, cut at the card's edge; the fields and buttons below stay in the window.
TEST_F(SettingsViewTest, ALongStudioNameLeavesTheStudioPageItsWidth) {
    WendleModel& m = makeModel();
    m.studio().updateSettings([](StudioSettings& s) { s.studioName = QString("North Light Pictures ").repeated(8); });
    QWidget window;
    SettingsView* view = inSettingsWindow(window, m, SettingsPage::studio);
    ASSERT_NE(view, nullptr);
    settle();
    StudioPage* studio = view->studioPage();
    EXPECT_LE(studio->width(), window.width());
    for (QWidget* control : {static_cast<QWidget*>(studio->nameField()), static_cast<QWidget*>(studio->chooseButton())}) {
        const QRect at(control->mapTo(&window, QPoint()), control->size());
        EXPECT_TRUE(window.rect().contains(at)) << at.x() << "+" << at.width();
    }
}

// The studio tile takes the other appearance's ink when the window's palette
// turns dark, and back, without the page being made again.
TEST_F(SettingsViewTest, TheStudioTileFollowsTheAppearance) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    const auto windowed = [](const QColor& window) {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, window);
        return p;
    };
    view.setPalette(windowed(QColor(236, 236, 236)));
    showAt(view, {500, 620});
    auto* tile = view.mainPage()->findChild<QLabel*>("studioTile");
    ASSERT_TRUE(tile);
    // Above the badge, inside the rounded corners.
    const auto fill = [&] { return tile->pixmap().toImage().pixelColor(24, 3).rgb(); };
    EXPECT_EQ(fill(), Planning::ink().light.rgb());
    view.setPalette(windowed(QColor(30, 30, 30)));
    settle();
    EXPECT_EQ(fill(), Planning::ink().dark.rgb());
    view.setPalette(windowed(QColor(236, 236, 236)));
    settle();
    EXPECT_EQ(fill(), Planning::ink().light.rgb());
}

// A logo whose stored file cannot be read leaves the tile its well, and the
// studio's initial drawn there instead reads against it, light and dark; in
// the ink the badge takes on the dark tile it was all but lost.
TEST_F(SettingsViewTest, TheInitialOnTheTileOfALogoThatCannotBeReadCanBeRead) {
    WendleModel& m = makeModel();
    m.studio().updateSettings([](StudioSettings& s) {
        s.studioName = "Acme";
        MediaItem logo;
        logo.id = QUuid::createUuid();
        logo.file = "gone.png";
        logo.aspect = 3;
        s.logo = logo;
    });
    SettingsView view(m);
    showAt(view, {500, 620});
    ASSERT_TRUE(waitFor([&] { return !m.pictures().isReading("gone.png", std::nullopt); }));
    auto* tile = view.mainPage()->findChild<QLabel*>("studioTile");
    ASSERT_TRUE(tile);
    const auto luminance = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    for (const QColor window : {QColor(236, 236, 236), QColor(30, 30, 30)}) {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, window);
        view.setPalette(p);
        settle();
        const QImage shown = tile->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor fill = shown.pixelColor(shown.width() / 2, 3);
        EXPECT_EQ(fill.rgb(), Planning::well().in(tile).rgb()) << window.name().toStdString();
        // The strongest contrast any pixel of the initial makes with the tile.
        double best = 1;
        for (int y = shown.height() / 4; y < shown.height() * 3 / 4; ++y)
            for (int x = shown.width() / 4; x < shown.width() * 3 / 4; ++x) {
                const double a = luminance(shown.pixelColor(x, y)), b = luminance(fill);
                best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        EXPECT_GE(best, 3.0) << "on " << window.name().toStdString();
    }
}

// The main page's switches show, on or off, on a light and on a dark desktop:
// an empty box is never lost against the page.
TEST_F(SettingsViewTest, TheSwitchBoxesShowLightAndDark) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    showAt(view, {500, 620});
    ASSERT_FALSE(view.mainPage()->switchBoxes().empty());
    QCheckBox* box = view.mainPage()->switchBoxes().front();
    for (const bool ticked : {false, true}) {
        box->setChecked(ticked);
        for (const QColor window : {QColor(236, 236, 236), QColor(40, 40, 40)}) {
            QPalette p(window);
            p.setColor(QPalette::WindowText, window.lightness() < 128 ? Qt::white : Qt::black);
            view.setPalette(p);
            settle();
            EXPECT_GE(tickBoxEdgeContrast(*box), 40) << (ticked ? "on" : "off") << " on " << window.name().toStdString();
        }
    }
}

// The studio tile's badge is drawn at the screen's own pixels, not at one
// pixel to the point and then stretched: without a name or a logo it is the
// kit's photo symbol as the screen draws it (a ctest entry runs this at scale 2).
TEST_F(SettingsViewTest, TheStudioBadgeIsDrawnAtTheScreensPixels) {
    WendleModel& m = makeModel();
    ASSERT_EQ(StudioBadge::of(m.settings(), false).kind, StudioBadge::Kind::symbol);
    SettingsView view(m);
    showAt(view, {500, 620});
    auto* tile = view.mainPage()->findChild<QLabel*>("studioTile");
    ASSERT_TRUE(tile);
    const qreal ratio = tile->devicePixelRatioF();
    const QImage shown = tile->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(48, 48) * ratio);
    // The symbol, half the tile, in its middle, on the tile's ink.
    QImage expected(QSize(24, 24) * ratio, QImage::Format_ARGB32);
    expected.setDevicePixelRatio(ratio);
    expected.fill(Planning::ink().in(tile));
    QPainter p(&expected);
    p.drawPixmap(0, 0, Look::tinted(QStringLiteral("photo"), Planning::surface().in(tile->palette()), 24, ratio));
    p.end();
    const QImage middle = shown.copy(QRect(QPoint(12, 12) * ratio, expected.size()));
    int differ = 0;
    for (int y = 0; y < middle.height(); ++y)
        for (int x = 0; x < middle.width(); ++x) {
            const QColor a = middle.pixelColor(x, y), b = expected.pixelColor(x, y);
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 8)
                ++differ;
        }
    EXPECT_EQ(differ, 0) << "at " << ratio << " device pixels to the point";
}

// The pointer over a row shows the row's hover look in the window, and
// going away takes it off, also under a style that gives buttons no hover
// events of its own (Fusion does).
TEST_F(SettingsViewTest, ARowShowsThePointerOverIt) {
    WendleModel& m = makeModel();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(plain);
    SettingsView view(m);
    showAt(view, {500, 620});
    settle();
    PageRow* row = view.mainPage()->studioRow();
    row->setStyle(plain.get());
    QWindow* window = view.windowHandle();
    // Inside the row's top margin, where none of its pieces draws.
    const QPoint spot = row->mapTo(&view, QPoint(row->width() / 2, 3));
    const QRgb well = Planning::well().in(row).rgb();
    const auto shown = [&] { return view.screen()->grabWindow(view.winId()).toImage().pixelColor(spot).rgb(); };
    const QPoint away = row->mapTo(&view, QPoint(row->width() / 2, row->height() + 40));
    QTest::mouseMove(window, away);
    settle();
    ASSERT_NE(shown(), well);
    QTest::mouseMove(window, row->mapTo(&view, row->rect().center()));
    EXPECT_TRUE(waitFor([&] { return shown() == well; })) << "the row shows the pointer over it";
    QTest::mouseMove(window, away);
    EXPECT_TRUE(waitFor([&] { return shown() != well; })) << "and lets it go";
}

// The footer links are drawn in the link colour of the appearance in force,
// also after the desktop changes it under a window made before.
TEST_F(SettingsViewTest, TheFooterLinksFollowTheAppearance) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    showAt(view, {500, 620});
    QAbstractButton* link = footerLink(view, SettingsView::legalPages().front().title);
    ASSERT_TRUE(link);
    // Whether any pixel of the link is near `colour`.
    const auto drawnIn = [&](const QColor& colour) {
        const QImage image = link->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) < 30)
                    return true;
            }
        return false;
    };
    const QPalette before = QApplication::palette();
    for (const QColor& ink : {QColor(0, 90, 200), QColor(120, 200, 255)}) {
        QPalette p = before;
        p.setColor(QPalette::Link, ink);
        QApplication::setPalette(p);
        EXPECT_TRUE(waitFor([&] { return drawnIn(ink); })) << ink.name().toStdString();
    }
    QApplication::setPalette(before);
}

// Tab shows where it is on each footer link, as on the rows above them.
TEST_F(SettingsViewTest, TheFooterLinksShowTheKeyboardFocus) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    showAt(view, {500, 620});
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    for (const SettingsView::LegalPage& page : SettingsView::legalPages()) {
        SCOPED_TRACE(page.title.toStdString());
        QAbstractButton* link = footerLink(view, page.title);
        ASSERT_TRUE(link);
        view.mainPage()->studioRow()->setFocus(Qt::TabFocusReason);
        settle();
        const QImage idle = link->grab().toImage();
        link->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(link->hasFocus());
        EXPECT_NE(link->grab().toImage(), idle);
    }
}

// A row's chevron takes the other appearance's faint ink when the palette
// turns dark, without the row being made again.
TEST_F(SettingsViewTest, ARowsChevronFollowsTheAppearance) {
    PageRow row(QStringLiteral("Studio"), 14);
    const auto windowed = [](const QColor& window) {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, window);
        return p;
    };
    const auto inked = [&] {
        auto* chevron = row.findChild<QLabel*>("chevron");
        EXPECT_TRUE(chevron);
        const QImage image = chevron ? chevron->pixmap().toImage() : QImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() == 255) return image.pixelColor(x, y).rgb();
        return QRgb(0);
    };
    row.setPalette(windowed(QColor(236, 236, 236)));
    EXPECT_EQ(inked(), Planning::inkFaint().light.rgb());
    row.setPalette(windowed(QColor(30, 30, 30)));
    EXPECT_EQ(inked(), Planning::inkFaint().dark.rgb());
}

// The sub-pages' "Settings" control draws its chevron in the button's ink of
// the appearance in force, also when the appearance changes under a page made
// before (the settings window is made once and kept).
TEST(PageHeader, TheBackChevronFollowsTheAppearance) {
    PageHeader header(QStringLiteral("Studio"), QString(), [] {});
    // The colour of the chevron's most opaque pixel.
    const auto inked = [&] {
        const QImage image = header.backButton()->icon().pixmap(32).toImage();
        QColor most(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > most.alpha()) most = image.pixelColor(x, y);
        return most;
    };
    struct Appearance {
        QColor window, ink;
    };
    for (const Appearance& a : {Appearance{QColor(236, 236, 236), QColor(20, 20, 24)},
                                Appearance{QColor(30, 30, 30), QColor(235, 235, 240)}}) {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, a.window);
        p.setColor(QPalette::ButtonText, a.ink);
        header.setPalette(p);
        const QColor drawn = inked();
        EXPECT_GT(drawn.alpha(), 128) << a.window.name().toStdString();
        for (const auto& [got, want] : {std::pair{drawn.red(), a.ink.red()}, std::pair{drawn.green(), a.ink.green()},
                                        std::pair{drawn.blue(), a.ink.blue()}})
            EXPECT_NEAR(got, want, 3) << a.window.name().toStdString();
    }
}

// The row the window gives the focus to when it opens draws no frame; one
// that Tab or Shift+Tab reaches does, and a click on the window leaves none.
TEST_F(SettingsViewTest, ARowFramesOnlyTheKeyboardsFocus) {
    WendleModel& m = makeModel();
    SettingsView view(m);
    showAt(view, {500, 620});
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    settle();
    PageRow* studio = view.mainPage()->studioRow();
    ASSERT_EQ(QApplication::focusWidget(), studio) << "the window opens with its first row focused";
    // On the frame's two-pixel line, halfway down the row's left edge.
    const auto framed = [&](PageRow* row) {
        return row->grab().toImage().pixelColor(1, row->height() / 2).rgb() ==
               Planning::systemBlue(row->palette()).rgb();
    };
    EXPECT_FALSE(framed(studio));

    QTest::keyClick(studio, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, studio);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), studio);
    EXPECT_TRUE(framed(studio));
    const QList<PageRow*> rows = view.mainPage()->findChildren<PageRow*>();
    ASSERT_EQ(rows.size(), 2);
    PageRow* writing = rows[0] == studio ? rows[1] : rows[0];
    writing->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(framed(writing));
    EXPECT_FALSE(framed(studio));

    // Leaving the window and coming back keeps the keyboard's frame.
    ASSERT_TRUE(awayAndBack(view));
    ASSERT_EQ(QApplication::focusWidget(), writing);
    EXPECT_TRUE(framed(writing));
    // A click's focus (the row had let it go first) draws none.
    writing->clearFocus();
    writing->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), writing);
    EXPECT_FALSE(framed(writing));
}

TEST_F(SettingsViewTest, TheWritingPageWritesAsTheUserTypes) {
    WendleModel& m = makeModel();
    SettingsView view(m, SettingsPage::writing);
    showAt(view, {500, 620});
    WritingPage* writing = view.writingPage();
    EXPECT_EQ(writing->statusText(), message(WriterStatus::notSetUp));
    writing->samples()->setFocus();
    QTest::keyClicks(writing->samples(), "First");
    QTest::keyClick(writing->samples(), Qt::Key_Return);
    QTest::keyClick(writing->samples(), Qt::Key_Return);
    QTest::keyClicks(writing->samples(), "Second");
    EXPECT_EQ(stored().voiceSamples, "First\n\nSecond");
    // No-break spaces and line separators are kept as typed.
    writing->samples()->textCursor().insertText(QStringLiteral("\u00A0take\u2028two"));
    EXPECT_EQ(stored().voiceSamples, QStringLiteral("First\n\nSecond\u00A0take\u2028two"));
    QTest::keyClicks(writing->samples(), "!");
    EXPECT_EQ(stored().voiceSamples, QStringLiteral("First\n\nSecond\u00A0take\u2028two!"));
    QTest::keyClicks(writing->avoidField(), "epic");
    EXPECT_EQ(stored().avoidWords, "epic");
    QTest::mouseClick(writing->learnSwitch(), Qt::LeftButton, {}, QPoint(8, writing->learnSwitch()->height() / 2));
    EXPECT_FALSE(stored().learnFromBoards);
    QTest::mouseClick(writing->header()->backButton(), Qt::LeftButton);
    EXPECT_EQ(view.page(), SettingsPage::main);
    EXPECT_EQ(view.mainPage()->voiceText(), "Learns from 2 samples");
}

// Tab leads out of the samples to the switch and the fields below them, and
// Shift+Tab back into the samples.
TEST_F(SettingsViewTest, TabLeadsThroughTheWritingPage) {
    WendleModel& m = makeModel();
    SettingsView view(m, SettingsPage::writing);
    showAt(view, {500, 620});
    WritingPage* writing = view.writingPage();
    writing->samples()->setFocus();
    QTest::keyClicks(writing->samples(), "First");
    QTest::keyClick(writing->samples(), Qt::Key_Tab);
    EXPECT_EQ(writing->samples()->toPlainText(), "First");
    EXPECT_TRUE(writing->learnSwitch()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(writing->avoidField()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(writing->serverField()->hasFocus());
    QTest::keyClick(writing->serverField(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(writing->samples()->hasFocus());
    EXPECT_EQ(stored().voiceSamples, "First");
}

TEST_F(SettingsViewTest, TheWritingPageShowsWhetherTheServerOnThisComputerAnswers) {
    writerStandIn::StandIn server;
    WendleModel& m = makeModel();
    SettingsView view(m, SettingsPage::writing);
    showAt(view, {500, 620});
    WritingPage* writing = view.writingPage();
    QLineEdit* field = writing->serverField();
    EXPECT_EQ(field->placeholderText(), "http://127.0.0.1:8080");
    EXPECT_EQ(writing->statusText(), message(WriterStatus::notSetUp));
    EXPECT_FALSE(view.mainPage()->writerWarning()->isHidden());
    // A writer that can't write says so in red; a ready one in the page's grey.
    auto* status = writing->findChild<PlanningLabel*>(QStringLiteral("writerStatus"));
    ASSERT_TRUE(status);
    const auto statusColour = [&] { return status->palette().color(QPalette::WindowText); };
    EXPECT_EQ(statusColour(), Planning::systemRed(status->palette()));

    field->setFocus();
    QTest::keyClicks(field, server.address());
    EXPECT_TRUE(waitFor([&] { return writing->statusText() == "Ready"; })) << writing->statusText().toStdString();
    EXPECT_EQ(statusColour(), Planning::inkSoft().in(status));
    EXPECT_EQ(m.writing().server(), server.address());
    EXPECT_EQ(QSettings(dir.filePath(QStringLiteral("writer.ini")), QSettings::IniFormat).value("writerServer").toString(),
              server.address());
    EXPECT_EQ(field->text(), server.address());
    EXPECT_TRUE(view.mainPage()->writerWarning()->isHidden());
    EXPECT_FALSE(server.heard().empty());
    EXPECT_TRUE(server.chats().empty());

    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(waitFor([&] { return writing->statusText() == message(WriterStatus::notSetUp); }));
    EXPECT_EQ(m.writing().server(), QString());
    QTest::keyClicks(field, "http://10.1.2.3:8080");
    EXPECT_TRUE(waitFor([&] { return writing->statusText() == message(WriterStatus::notOnThisComputer); }));
    EXPECT_EQ(field->text(), "http://10.1.2.3:8080");
    EXPECT_FALSE(view.mainPage()->writerWarning()->isHidden());
    EXPECT_EQ(view.mainPage()->writerWarning()->toolTip(), message(WriterStatus::notOnThisComputer));
}

// An address the settings file cannot keep is refused and said; the writer
// goes on with the one it had.
TEST_F(SettingsViewTest, AWriterAddressTheSettingsCannotKeepIsSaid) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("writer.ini"))));
    WendleModel& m = makeModel();
    SettingsView view(m, SettingsPage::writing);
    showAt(view, {500, 620});
    WritingPage* writing = view.writingPage();
    EXPECT_FALSE(writing->serverProblem()->isVisible());
    writing->serverField()->setFocus();
    QTest::keyClicks(writing->serverField(), "http://127.0.0.1:8080");
    EXPECT_TRUE(waitFor([&] { return writing->serverProblem()->isVisible(); }));
    EXPECT_EQ(writing->serverField()->text(), "http://127.0.0.1:8080") << "what was typed stays";
    EXPECT_EQ(writing->serverProblem()->text(),
              "That address couldn't be kept: the settings file can't be written. The writer still uses the one before.");
    EXPECT_EQ(m.writing().server(), QString());
    EXPECT_EQ(writing->statusText(), message(WriterStatus::notSetUp));
}

// The address is written off the GUI thread: while the settings file is
// locked by another writer the page keeps turning and what is typed stays,
// and the address is kept, announced and probed once the file is free.
TEST_F(SettingsViewTest, TheWriterAddressIsWrittenOffTheGuiThread) {
    writerStandIn::StandIn server;
    const QString file = dir.filePath(QStringLiteral("writer.ini"));
    WendleModel& m = makeModel();
    SettingsView view(m, SettingsPage::writing);
    showAt(view, {500, 620});
    WritingPage* writing = view.writingPage();
    QLockFile other(file + QStringLiteral(".lock"));
    ASSERT_TRUE(other.lock());
    writing->serverField()->setFocus();
    QGuiApplication::clipboard()->setText(server.address());
    QTest::keyClick(writing->serverField(), Qt::Key_V, Qt::ControlModifier);  // pasted: one edit
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    EXPECT_TRUE(m.writing().keepingServer()) << "still waiting for the settings file";
    EXPECT_EQ(m.writing().server(), QString());
    EXPECT_EQ(writing->serverField()->text(), server.address());
    other.unlock();
    EXPECT_TRUE(waitFor([&] { return writing->statusText() == "Ready"; })) << writing->statusText().toStdString();
    EXPECT_FALSE(m.writing().keepingServer());
    EXPECT_EQ(m.writing().server(), server.address());
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("writerServer").toString(), server.address()) << "in the file";
    EXPECT_FALSE(writing->serverProblem()->isVisible());
}

}  // namespace

#include "SettingsViewTests.moc"
