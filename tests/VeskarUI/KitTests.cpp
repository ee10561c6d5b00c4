// The shared pieces of the main window: texts, the ring, the
// dots and the two bars, drawn and clicked for real.
#include "Application.h"
#include "Appearance.h"
#include "FocusRing.h"
#include "VeskarUI/StdText.h"

#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/BuilderRow.h"
#include "VeskarUI/Kit/FlowRow.h"
#include "VeskarUI/Kit/IconButton.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/MenuKeys.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/SmallButton.h"
#include "VeskarUI/Kit/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <QVBoxLayout>
#include <cmath>
#include <ctime>
#include <optional>
#include <gtest/gtest.h>

namespace {

class Kit : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

TEST(KitTexts, SmallTextFunctions) {
    struct Case {
        QString got, want;
    };
    const Case cases[] = {
        {Texts::clockNoteText("Unknown camera"), "This camera's clock looks wrong"},
        {Texts::clockNoteText("unknown camera"), "The unknown camera's clock looks wrong"},
        {Texts::clockNoteText("Sony FX3"), "The Sony FX3's clock looks wrong"},
        {Texts::digitPlaceholder("Card 7, 12 of 1500"), "Card 0000, 0000 of 0000"},
        {Texts::digitPlaceholder("3 of 120 files"), "000 of 000 files"},
        {Texts::digitPlaceholder("12 of 7"), "00 of 00"},
        {Texts::digitPlaceholder("no digits"), "no digits"},
        {Texts::digitPlaceholder(QString::fromUtf8("٣ of ١٢")), "00 of 00"},  // numbers beyond ASCII count too
        {Texts::compactNameList({}), ""},
        {Texts::compactNameList({"Card A", "Card B", "Card C"}), "Card A, B, C"},
        {Texts::compactNameList({"Sony FX3", "Canon R5"}), "Sony FX3, Canon R5"},
        {Texts::compactNameList({"Alpha", "Alpha 2"}), "Alpha, Alpha 2"},
        {Texts::compactNameList({"Sony A7 III", "Sony A7 IV"}), "Sony A7 III, IV"},
        {Texts::shortDayText("2024-03-07"), "7 Mar"},
        {Texts::shortDayText("not a day"), "not a day"},
        {Texts::kindText("photos.jpg", true), "Folder"},
        {Texts::kindText("README", false), "Document"},
        {Texts::kindText("clip.qqzz", false), "QQZZ file"},
    };
    for (const Case& c : cases) EXPECT_EQ(s(c.got), s(c.want));
    // One cache entry for both letter cases, and the desktop's own description.
    EXPECT_EQ(Texts::kindText("A.JPG", false), Texts::kindText("b.jpg", false));
    EXPECT_NE(Texts::kindText("b.jpg", false), "JPG file");

    const QString stop = Texts::stopCountingText("THM", 12, "Card A");
    EXPECT_TRUE(stop.startsWith("Veskar will stop counting .THM files on every card (12 on Card A). Only do this"));
    EXPECT_TRUE(stop.endsWith("isn't.\n\nNothing on the card is changed. You can count them again in Settings."));
}

// Names reach button and menu titles, where Qt reads "&" as a mnemonic and a
// tab as a menu item's key column: the kit's title shows them as written on
// one line, and a doubled title gives no Alt key.
TEST_F(Kit, TitlesKeepTheAmpersandsOfNames) {
    const struct {
        QString name, title;
    } cases[] = {
        {"Tom & Jerry", "Tom && Jerry"},
        {"&&", "&&&&"},
        {"A&B&", "A&&B&&"},
        {"No ampersand", "No ampersand"},
        {"", ""},
        // A tab would start a menu item's key column, a line break a second line.
        {"Ann & Bo\tCuts", "Ann && Bo Cuts"},
        {"A\nB\r\nC", "A B  C"},
        {QString("A") + QChar(0x2028) + "B" + QChar(0x2029) + "C", "A B C"},
    };
    for (const auto& c : cases) EXPECT_EQ(s(Texts::titleText(c.name)), s(c.title));

    // Qt's own reading of a title: the doubled one gives no Alt key.
    EXPECT_FALSE(QKeySequence::mnemonic("Tom & Jerry").isEmpty());  // as plain text it takes Alt+J
    EXPECT_TRUE(QKeySequence::mnemonic(Texts::titleText("Tom & Jerry")).isEmpty());
}

// A link or small button naming something ("Add to Ann & Bo instead…",
// "Same camera → R&D cam") is as wide as the name as written, reads it so, and
// gives no Alt key (Qt's would be Alt+Space and Alt+D).
TEST_F(Kit, ButtonsNamingSomethingShowTheNameAsWrittenAndTakeNoAltKey) {
    const struct {
        QString named;
        std::function<QAbstractButton*(const QString&, QWidget*)> make;
        int pad;  // the button's room beside its text
    } cases[] = {
        {"Add to Ann & Bo instead\u2026", [](const QString& t, QWidget* w) { return new LinkButton(t, 11, w); }, 4},
        {"Same camera \u2192 R&D cam", [](const QString& t, QWidget* w) { return new SmallButton(t, false, w); }, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        QWidget window;
        QAbstractButton* button = c.make(Texts::titleText(c.named), &window);
        window.resize(400, 60);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(button->accessibleName(), c.named);
        EXPECT_EQ(button->sizeHint().width(), QFontMetrics(button->font()).horizontalAdvance(c.named) + c.pad);
        const QKeyCombination taken = QKeySequence::mnemonic(c.named)[0];
        QTest::keyClick(&window, taken.key(), taken.keyboardModifiers());
        EXPECT_FALSE(button->isDown()) << "the name's \"&\" gave the button an Alt key";
        if (auto* link = qobject_cast<LinkButton*>(button)) {
            link->resize(link->sizeHint().width() / 2, link->sizeHint().height());
            link->repaint();
            EXPECT_EQ(link->toolTip(), Look::plainTip(c.named)) << "cut, the link is read whole from its tip";
        }
    }
}

// A button reached by Tab shows that it has the keyboard, the blue primary one
// as plainly as the others: its edge changes colour where the ring goes.
TEST_F(Kit, ButtonsReachedByTabShowAFocusRing) {
    for (const KitButton::Kind kind : {KitButton::Kind::primary, KitButton::Kind::secondary}) {
        SCOPED_TRACE(kind == KitButton::Kind::primary ? "primary" : "secondary");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new KitButton(KitButton::Kind::secondary, "Before", &window);
        auto* button = new KitButton(kind, "Copy 3 files", &window);
        column->addWidget(before);
        column->addWidget(button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
        const QImage plain = button->grab().toImage();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        const QImage ringed = button->grab().toImage();
        ASSERT_EQ(plain.size(), ringed.size());
        // Along the left edge, where either ring is drawn, halfway down.
        const int y = plain.height() / 2;
        int changed = 0;
        for (int x = 0; x < 5; ++x) {
            const QColor a = plain.pixelColor(x, y), b = ringed.pixelColor(x, y);
            if (std::abs(a.lightness() - b.lightness()) + std::abs(a.hue() - b.hue()) > 40) ++changed;
        }
        EXPECT_GE(changed, 1) << "no ring to be seen";
    }
}

// The rows that are buttons (a card on a drive's page, a drive offered as a
// copy's target) show the keyboard's ring when Tab reaches them.
TEST_F(Kit, RowButtonsReachedByTabShowAFocusRing) {
    {
        SCOPED_TRACE("card row");
        CardRowButton row(CardOnPage{"C1", "A001", "A001", std::nullopt, {Status::green, "Safe to format", std::nullopt}});
        EXPECT_TRUE(ringShowsOnTab(&row));
    }
    {
        SCOPED_TRACE("target choice");
        TargetChoice choice("externaldrive", "Studio", "2 TB free");
        EXPECT_TRUE(ringShowsOnTab(&choice));
    }
}

// A folder row's actions, drawn only under the pointer, show while Tab has
// brought the keyboard to one of them: no invisible button takes a Space.
TEST_F(Kit, AFolderRowsActionsShowWhileTheyHaveTheKeyboard) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* name = new QLineEdit("Edits");
    auto* row = new BuilderRow(0, name, &window);
    auto* remove = new IconButton(QStringLiteral("xmark"), QStringLiteral("Remove"));
    row->addAction(remove);
    auto* after = new QLineEdit("After", &window);
    column->addWidget(row);
    column->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_FALSE(row->hovered());
    name->setFocus(Qt::OtherFocusReason);
    const QRect place(remove->mapTo(row, QPoint(0, 0)), remove->size());
    const QImage hidden = row->grab(place).toImage();
    QTest::keyClick(name, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), remove);
    const QImage shown = row->grab(place).toImage();
    EXPECT_NE(hidden, shown) << "the focused action is not drawn";
    // Gone on again, the action hides as before.
    QTest::keyClick(remove, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(row->grab(place).toImage(), hidden);
}

// A menu button pressed with Space opens its menu on the first entry that can
// be chosen (past a header), and Return chooses it; clicked open, nothing is
// highlighted until the pointer moves.
TEST_F(Kit, AMenuOpenedByKeysHighlightsItsFirstEntry) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* button = new QToolButton(&window);
    button->setText("Another folder");
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::StrongFocus);
    auto* menu = new QMenu(button);
    menu->addAction("Projects on this day")->setEnabled(false);
    QAction* first = menu->addAction("New project\u2026");
    menu->addAction("Launch");
    button->setMenu(menu);
    MenuKeys::install(menu);
    column->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto openWith = [&](const std::function<void()>& press, bool andReturn) {
        QAction* highlighted = nullptr;
        QTimer::singleShot(0, menu, [&] {
            highlighted = menu->activeAction();
            if (andReturn) QTest::keyClick(menu, Qt::Key_Return);
            else menu->close();
        });
        press();
        return highlighted;
    };
    int chosen = 0;
    QObject::connect(first, &QAction::triggered, &window, [&] { ++chosen; });
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(openWith([&] { QTest::keyClick(button, Qt::Key_Space); }, true), first);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(openWith([&] { QTest::mousePress(button, Qt::LeftButton); }, false), nullptr);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(chosen, 1);
}

// The colour of the ring's stroke at a clock position (fraction of a turn from twelve).
QColor kitRingAt(const QImage& image, double turn) {
    const double a = turn * 2 * M_PI;
    const double r = 26 - 2.5;
    return image.pixelColor(qRound(26 + std::sin(a) * r - 0.5), qRound(26 - std::cos(a) * r - 0.5));
}

bool kitNear(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40 &&
           a.alpha() > 200;
}

TEST_F(Kit, RingArcsRunClockwiseFromTwelve) {
    HeaderRing ring(HeaderRing::ToCopy{12, 0.25});
    QImage image = ring.grab().toImage();
    EXPECT_TRUE(kitNear(kitRingAt(image, 0.125), Look::statusGreen()));  // half past one: green
    EXPECT_TRUE(kitNear(kitRingAt(image, 0.5), Look::statusRed()));      // six o'clock: red
    EXPECT_TRUE(kitNear(kitRingAt(image, 0.875), Look::statusRed()));    // half past ten: red (not counter-clockwise)
    EXPECT_EQ(ring.accessibleName(), "12 files to copy");

    ring.setKind(HeaderRing::ToCopy{3, 0});
    image = ring.grab().toImage();
    EXPECT_TRUE(kitNear(kitRingAt(image, 0.05), Look::statusRed()));
    ring.setKind(HeaderRing::ToCopy{0, 1});
    image = ring.grab().toImage();
    EXPECT_TRUE(kitNear(kitRingAt(image, 0.95), Look::statusGreen()));

    ring.setKind(HeaderRing::Safe{});
    image = ring.grab().toImage();
    for (double t : {0.0, 0.3, 0.7}) EXPECT_TRUE(kitNear(kitRingAt(image, t), Look::statusGreen())) << t;
}

TEST_F(Kit, RingSpokenLabels) {
    struct Case {
        HeaderRing::Kind kind;
        const char* want;
    };
    const Case cases[] = {
        {HeaderRing::Full{42}, "42 percent full"},
        {HeaderRing::ToCopy{1, 0.5}, "1 file to copy"},
        {HeaderRing::ToCopy{12, 0.5}, "12 files to copy"},
        {HeaderRing::Waiting{true}, "Not checked yet"},
        {HeaderRing::Safe{}, "Safe to format"},
        {HeaderRing::Remembered{}, "Backed up, from memory"},
        {HeaderRing::OnlyOnComputer{}, "Copied to your computer only. Don't format yet"},
        {HeaderRing::Empty{}, "Nothing to check"},
    };
    for (const Case& c : cases) EXPECT_EQ(s(HeaderRing::spoken(c.kind)), c.want);
    HeaderRing busy(HeaderRing::Waiting{true});
    EXPECT_TRUE(busy.findChild<Spinner*>()->isVisibleTo(&busy));
    busy.setKind(HeaderRing::Waiting{false});
    EXPECT_FALSE(busy.findChild<Spinner*>()->isVisibleTo(&busy));
}

// A card of many thousands of files still to copy: the count is drawn whole
// inside the ring, never over its stroke nor cut at the ring's edge (where
// 123456 would read as 2345); a short count keeps its full size.
TEST_F(Kit, ALargeCountStaysWholeInsideTheRing) {
    struct Case {
        int64_t remaining;
        int leastHeight;  // the digits' drawn height at least
    };
    const Case cases[] = {{12, 10}, {1234, 5}, {12345, 5}, {123456, 5}, {12345678, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        HeaderRing ring(HeaderRing::ToCopy{c.remaining, 0});
        QPalette light = ring.palette();
        light.setColor(QPalette::Window, Qt::white);
        light.setColor(QPalette::WindowText, Qt::black);
        ring.setPalette(light);
        const QImage image = ring.grab().toImage();
        QRect digits;
        int overRing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                if (px.red() > 120) continue;  // the background, the red stroke and its track
                digits |= QRect(x, y, 1, 1);
                if (std::hypot(x + 0.5 - 26, y + 0.5 - 26) > 21) ++overRing;
            }
        }
        EXPECT_EQ(overRing, 0) << "digits from x " << digits.left() << " to " << digits.right();
        EXPECT_GE(digits.height(), c.leastHeight);
    }
}

TEST_F(Kit, GreyDotIsGreyButTheHeaderDotIsRed) {
    StatusDot dot(Status::grey);
    const QColor grey = dot.grab().toImage().pixelColor(3, 3);
    EXPECT_FALSE(kitNear(grey, Look::statusRed()));
    EXPECT_EQ(dot.accessibleName(), "Not checked yet");

    StatusHeader header({HeaderRing::Empty{}, "Card", "2 files to copy", Status::grey, {}, {}});
    auto* headerDot = header.findChild<StatusDot*>("headerDot");
    ASSERT_NE(headerDot, nullptr);
    EXPECT_EQ(headerDot->status(), Status::red);
    EXPECT_TRUE(kitNear(headerDot->grab().toImage().pixelColor(3, 3), Look::statusRed()));

    // No dot, no sub-detail, no note: two lines of text.
    header.setContent({HeaderRing::Empty{}, "Card", "detail", std::nullopt, std::nullopt, std::nullopt});
    EXPECT_FALSE(headerDot->isVisibleTo(&header));
    EXPECT_FALSE(header.findChild<QLabel*>("headerSubdetail")->isVisibleTo(&header));
    EXPECT_FALSE(header.findChild<QLabel*>("headerNote")->isVisibleTo(&header));
}

QList<QAbstractButton*> crumbs(QWidget& bar) {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : bar.findChildren<QAbstractButton*>("crumb")) out << b;
    return out;
}

TEST_F(Kit, PathBarCrumbsOpenTheirPaths) {
    QStringList opened;
    PathBar bar(std::nullopt, "FAKE_DRIVE", QString("A/B/"), "Nothing picked", "Show in the file manager",
                [&](const QString& p) { opened << p; });
    bar.resize(500, 24);
    bar.show();
    const QList<QAbstractButton*> all = crumbs(bar);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]->text(), "FAKE_DRIVE");
    EXPECT_EQ(all[2]->text(), "B");
    EXPECT_TRUE(all[2]->property("current").toBool());
    EXPECT_FALSE(all[1]->property("current").toBool());
    QTest::mouseClick(all[1], Qt::LeftButton);
    QTest::mouseClick(all[0], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({"A", ""}));

    PathBar empty(QString("To"), "FAKE_DRIVE", std::nullopt, "Nothing picked", "", [](const QString&) {});
    EXPECT_TRUE(crumbs(empty).isEmpty());
    bool shown = false;
    for (QLabel* l : empty.findChildren<QLabel*>()) shown |= l->text() == "Nothing picked" && l->font().italic();
    EXPECT_TRUE(shown);
}

// A bar's long empty text never widens its window: it is cut at the bar's end
// with "…", and given whole as its tip.
TEST_F(Kit, APathBarsLongEmptyTextEndsInAnEllipsis) {
    const QString text = QStringLiteral("No folder yet. Add to ") + QString(12, u'X').replace("X", "Interviews Day Two ") +
                         QStringLiteral("to keep its copies together.");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* bar = new PathBar(QString("To"), "FAKE_DRIVE", std::nullopt, text, "", [](const QString&) {}, &window);
    column->addWidget(bar);
    window.resize(500, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width(), 500);
    LineLimitedLabel* said = nullptr;
    for (auto* l : bar->findChildren<LineLimitedLabel*>()) said = l->text() == text ? l : said;
    ASSERT_NE(said, nullptr) << "the empty text is drawn on one line, cut with an ellipsis";
    EXPECT_TRUE(said->font().italic());
    EXPECT_LE(said->geometry().right(), bar->width());
    const QStringList lines = said->shownLines(said->contentsRect().width());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("No folder yet."))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(u'…')) << lines.first().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return said->toolTip() == Look::plainTip(text); }, 2000));
}

// The rows of a crumb's picture that hold ink.
std::pair<int, int> inkRows(QWidget& crumb) {
    const QImage picture = crumb.grab().toImage();
    const QRgb ground = picture.pixel(picture.width() - 1, 0);
    int top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 30; x < picture.width(); ++x)  // past the symbol
            if (picture.pixel(x, y) != ground) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

// A folder whose name holds a line break shows its name on the crumb's one line.
TEST_F(Kit, ACrumbShowsANameWithALineBreakOnOneLine) {
    PathBar broken(std::nullopt, "FAKE_DRIVE", QString("Day\nTwo"), "", "", [](const QString&) {});
    PathBar plain(std::nullopt, "FAKE_DRIVE", QString("Day Two"), "", "", [](const QString&) {});
    for (PathBar* bar : {&broken, &plain}) {
        bar->resize(500, 24);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    }
    const QList<QAbstractButton*> brokenCrumbs = crumbs(broken), plainCrumbs = crumbs(plain);
    ASSERT_EQ(brokenCrumbs.size(), 2);
    ASSERT_EQ(plainCrumbs.size(), 2);
    const auto rows = inkRows(*brokenCrumbs[1]);
    EXPECT_GE(rows.second, rows.first);
    EXPECT_EQ(rows, inkRows(*plainCrumbs[1]));
}

// A name holding a mark that turns the text after it around (U+202E: a file
// "gnp.exe" shown as "exe.png") is drawn as its characters are stored, on a
// crumb and on a banner, exactly as the same name without the mark.
TEST_F(Kit, ANameWithADirectionMarkIsDrawnAsStored) {
    const QString marked = QString("FAKE ") + QChar(0x202E) + "gnp.exe", plain = "FAKE gnp.exe";
    const auto crumbPicture = [](const QString& name) {
        PathBar bar(std::nullopt, "FAKE_DRIVE", name, "", "", [](const QString&) {});
        bar.resize(500, 24);
        const QList<QAbstractButton*> all = crumbs(bar);
        return all.size() == 2 ? all[1]->grab().toImage() : QImage();
    };
    const auto bannerPicture = [](const QString& name) {
        Banner banner(Banner::Tone::grey, name, "is plugged in");
        banner.resize(500, 38);
        return banner.grab().toImage();
    };
    const QImage crumbWant = crumbPicture(plain), bannerWant = bannerPicture(plain);
    ASSERT_FALSE(crumbWant.isNull());
    EXPECT_TRUE(crumbPicture(marked) == crumbWant);
    EXPECT_TRUE(bannerPicture(marked) == bannerWant);
}

// A folder sixty levels deep never widens the window its bars stand in: each
// bar keeps the window's width, starts with the drive, and what does not fit
// is cut off at its end.
TEST_F(Kit, ADeepPathNeverWidensTheWindow) {
    QStringList folders;
    for (int i = 0; i < 60; ++i) folders << QStringLiteral("Folder %1").arg(i);
    const QString deep = folders.join(u'/');
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* path = new PathBar(QString("On"), "FAKE_DRIVE", deep, "", "", [](const QString&) {}, &window);
    auto* folder = new FolderBar("FAKE_DRIVE", deep, [] {}, [](const QString&) {}, &window);
    column->addWidget(path);
    column->addWidget(folder);
    window.resize(600, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width(), 600);
    for (QWidget* bar : {static_cast<QWidget*>(path), static_cast<QWidget*>(folder)}) {
        EXPECT_LE(bar->geometry().right(), window.width()) << bar->objectName().toStdString();
        const QList<QAbstractButton*> all = crumbs(*bar);
        ASSERT_EQ(all.size(), 61);
        EXPECT_EQ(all[0]->text(), "FAKE_DRIVE");
        EXPECT_LT(all[0]->geometry().right(), bar->width()) << bar->objectName().toStdString();
        // Not crushed into a sliver to make room for the rest.
        EXPECT_GE(all[0]->width(), all[0]->minimumSizeHint().width()) << bar->objectName().toStdString();
    }
}

// A status line naming a drive of a long name never widens its window: the
// line keeps the window's width, centred, ends in "…" and is given whole as its tip.
TEST_F(Kit, ALongStatusLineNeverWidensTheWindow) {
    const QString text = QStringLiteral("1,204 items \u00b7 312.4 GB available \u00b7 files open once ") +
                         QString(20, u'X').replace("X", "Long drive name ") + QStringLiteral("is plugged in");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* bar = new StatusBar(text, &window);
    column->addWidget(bar);
    window.resize(600, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.width(), 600);
    EXPECT_EQ(bar->text(), text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->toolTip() == Look::plainTip(text); }, 2000));

    // A short line stands whole in the middle, with no tip.
    bar->setText(QStringLiteral("12 items"));
    bar->repaint();
    EXPECT_EQ(bar->toolTip(), QString());
    const QImage shot = bar->grab().toImage();
    const QRgb ground = shot.pixel(0, 0);
    int left = shot.width(), right = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != ground) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, shot.width() / 2.0, 4 * bar->devicePixelRatioF());
}

// A bar too narrow for every name gives the name of the folder or file it
// stands at its whole width first; the folders above it are cut.
TEST_F(Kit, ANarrowBarKeepsTheCurrentNameWhole) {
    const QString path = QStringLiteral("Clients of the studio/Acme Corporation/2026-03-14 Launch film, day two");
    PathBar pathBar(std::nullopt, "FAKE_DRIVE", path, "", "", [](const QString&) {});
    FolderBar folderBar("FAKE_DRIVE", path, [] {}, [](const QString&) {});
    for (QWidget* bar : {static_cast<QWidget*>(&pathBar), static_cast<QWidget*>(&folderBar)}) {
        bar->resize(500, bar->height());
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        const QList<QAbstractButton*> all = crumbs(*bar);
        ASSERT_EQ(all.size(), 4);
        // The bar is narrower than its names.
        int wanted = 0;
        for (QAbstractButton* c : all) wanted += c->sizeHint().width();
        ASSERT_GT(wanted, bar->width());
        EXPECT_TRUE(QTest::qWaitFor([&] { return all[3]->width() >= all[3]->sizeHint().width(); }))
            << bar->objectName().toStdString() << ": " << all[3]->width() << " of " << all[3]->sizeHint().width();
        EXPECT_LE(all[3]->geometry().right(), bar->width()) << bar->objectName().toStdString();
        EXPECT_LT(all[1]->width(), all[1]->sizeHint().width()) << bar->objectName().toStdString();
    }
}

TEST_F(Kit, FolderBarBackAndCrumbs) {
    QStringList opened;
    int ups = 0;
    FolderBar bar("FAKE_DRIVE", "Clients/Acme", [&] { ++ups; }, [&](const QString& p) { opened << p; });
    bar.resize(500, 32);
    bar.show();
    auto* back = bar.findChild<QToolButton*>("folderBack");
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(back->toolTip().contains("Back to Clients"));
    const QList<QAbstractButton*> all = crumbs(bar);
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0]->property("clickable").toBool());
    EXPECT_TRUE(all[1]->property("clickable").toBool());
    EXPECT_FALSE(all[2]->property("clickable").toBool());  // Acme: where we are
    QTest::mouseClick(all[1], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"Clients"});
    QTest::mouseClick(back, Qt::LeftButton);
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    QTest::keyClick(&bar, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(ups, 2);

    FolderBar one("FAKE_DRIVE", "Clients", [] {}, [](const QString&) {});
    EXPECT_TRUE(one.findChild<QToolButton*>("folderBack")->toolTip().contains("Back to FAKE_DRIVE"));

    int rootUps = 0;
    FolderBar root("FAKE_DRIVE", "", [&] { ++rootUps; }, [](const QString&) {});
    root.show();
    EXPECT_FALSE(root.findChild<QToolButton*>("folderBack")->isEnabled());
    EXPECT_TRUE(root.findChild<QToolButton*>("folderBack")->toolTip().isEmpty());
    EXPECT_FALSE(crumbs(root)[0]->property("clickable").toBool());
    root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    QTest::keyClick(&root, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(rootUps, 0);
}

TEST_F(Kit, BannerWithoutDetailHasNoTrailingSpace) {
    Banner plain(Banner::Tone::green, "Safe to format", "");
    EXPECT_EQ(plain.shownText(), "Safe to format");
    Banner both(Banner::Tone::red, "Don't format", "3 files");
    EXPECT_EQ(both.shownText(), "Don't format 3 files");
    EXPECT_NE(Banner::background(Banner::Tone::red, plain.palette()), Banner::background(Banner::Tone::green, plain.palette()));
}

// A band too narrow for its text ends it with "…" and gives the whole of it as
// its tip; names holding line breaks or control characters still show on its
// one line, and are given back as they were.
TEST_F(Kit, ABannerFitsItsTextOnOneLineEndingWhatDoesNotFit) {
    struct Case {
        const char* what;
        QString title, detail;
        int width;
        QString fitted;  // empty: all of it fits
    };
    const QString line = QStringLiteral("Backing up \u201cShoot\nDay\u2029Two\u201d");
    const Case cases[] = {
        {"wide enough", "Don't format", "3 files", 800, ""},
        {"the detail cut", "Don't format", "3 files are only on the card " + QString(40, u'x'), 320, "Don't format"},
        {"the title cut, no detail", QString(80, u'T'), "3 files", 260, "TT"},
        {"breaks in a name", line, "2 of 9 \u00b7 Paused", 800, ""},
    };
    for (const Case& c : cases) {
        Banner banner(Banner::Tone::grey, c.title, c.detail);
        banner.resize(c.width, banner.height());
        banner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner)) << c.what;
        const QString given = c.detail.isEmpty() ? c.title : c.title + u' ' + c.detail;
        EXPECT_EQ(banner.shownText(), given) << c.what;
        const QString fitted = banner.fittedText();
        for (QChar ch : fitted)
            EXPECT_FALSE(ch == u'\n' || ch == QChar(0x2029) || ch.category() == QChar::Other_Control) << c.what;
        auto* text = banner.findChild<QWidget*>("bannerText");
        ASSERT_NE(text, nullptr);
        // The title is drawn semibold, the detail after it regular.
        const QFontMetrics bold(Look::digitsFont(12, QFont::DemiBold)), regular(Look::digitsFont(12));
        const QString title = fitted.left(std::min(fitted.size(), c.title.size()));
        EXPECT_LE(bold.horizontalAdvance(title) + regular.horizontalAdvance(fitted.mid(title.size())), text->width())
            << c.what;
        if (c.fitted.isEmpty()) {
            EXPECT_FALSE(fitted.endsWith(u'\u2026')) << c.what;
            EXPECT_EQ(fitted.size(), given.size()) << c.what;
            EXPECT_TRUE(text->toolTip().isEmpty()) << c.what;
        } else {
            EXPECT_TRUE(fitted.startsWith(c.fitted)) << c.what << ": " << fitted.toStdString();
            EXPECT_TRUE(fitted.endsWith(u'\u2026')) << c.what << ": " << fitted.toStdString();
            EXPECT_EQ(text->toolTip(), Look::plainTip(given)) << c.what << ": what is cut can be read whole";
        }
    }
}

TEST_F(Kit, CountingLineKeepsTheWidthOfItsLongestNumber) {
    CountingLine line("Checking 5 of 120");
    const int wide = line.sizeHint().width();
    line.setLine("Checking 120 of 120");
    EXPECT_EQ(line.sizeHint().width(), wide);
    line.setLine("no numbers");
    EXPECT_EQ(line.sizeHint().width(), QFontMetrics(line.font()).horizontalAdvance("no numbers") + 2);
}

QPalette paletteOf(bool dark) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
    return p;
}

// A header's detail: whole while it fits two lines, then cut at the end of the
// second with "…"; a line break starts a new line; the text itself stays whole.
TEST_F(Kit, DetailWrapsToTwoLinesThenEndsInAnEllipsis) {
    LineLimitedLabel label(2);
    const QFontMetrics m(label.font());
    const int width = m.horizontalAdvance(QStringLiteral("Every file on this card is")) + 2;
    const QString longText =
        QStringLiteral("Every file on this card is copied and checked on the working drive, so Veskar says Safe to "
                       "format once it sees a second copy too.");
    const struct {
        QString text;
        int lines;
        bool cut;
    } cases[] = {
        {QStringLiteral("Short"), 1, false},
        {QStringLiteral("Every file on this card is\nchecked"), 2, false},
        {longText, 2, true},
        {QStringLiteral("A\nB\nC"), 2, true},
    };
    for (const auto& c : cases) {
        label.setText(c.text);
        const QStringList lines = label.shownLines(width);
        EXPECT_EQ(lines.size(), c.lines) << c.text.toStdString();
        EXPECT_EQ(lines.last().endsWith(u'…'), c.cut) << lines.join('|').toStdString();
        for (const QString& line : lines) EXPECT_LE(m.horizontalAdvance(line), width) << line.toStdString();
        EXPECT_EQ(label.heightForWidth(width), c.lines * m.lineSpacing());
        EXPECT_EQ(label.text(), c.text);
    }
    label.setText(longText);
    EXPECT_TRUE(label.shownLines(width).first().startsWith("Every file")) << "the start is never lost";
}

// A one-line label draws a line feed of its text as a space, as every other
// one-line text does (a card's name typed with one, a status line), rather
// than cutting the text there; its hint is wide enough for the whole line.
TEST_F(Kit, AOneLineLabelDrawsALineFeedAsASpace) {
    LineLimitedLabel label(1);
    label.setText(QStringLiteral("Day\nTwo"));
    const QFontMetrics m(label.font());
    EXPECT_EQ(label.shownLines(m.horizontalAdvance(QStringLiteral("Day Two")) + 4), QStringList{"Day Two"});
    const QStringList narrow = label.shownLines(m.horizontalAdvance(QStringLiteral("Day Tw")));
    ASSERT_EQ(narrow.size(), 1);
    EXPECT_TRUE(narrow.first().startsWith(QStringLiteral("Day ")) && narrow.first().endsWith(u'…'))
        << narrow.first().toStdString();
    // Shown at its hint it is whole: no tip.
    label.resize(label.sizeHint());
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.repaint();
    EXPECT_EQ(label.shownLines(label.contentsRect().width()), QStringList{"Day Two"});
    EXPECT_EQ(label.toolTip(), QString());
    EXPECT_EQ(label.text(), QStringLiteral("Day\nTwo"));
}

// A text cut with "…" is given whole as the tip, drawn at the width it has,
// as written (a name that looks like markup is never read as markup); a tip
// of the label's own stays. A button that may shrink and a link do the same.
TEST_F(Kit, ACutTextOrTitleIsGivenWholeAsItsTip) {
    const QString longText = QStringLiteral("Offsite <b>Backup</b> Western Digital 8TB <i>Copy</i>");
    LineLimitedLabel label(1);
    label.setText(longText);
    label.resize(label.sizeHint().width() / 2, label.sizeHint().height());
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    EXPECT_TRUE(QTest::qWaitFor([&] { return label.toolTip() == Look::plainTip(longText); }, 2000));
    label.resize(label.sizeHint());
    label.repaint();
    EXPECT_EQ(label.toolTip(), QString()) << "whole again: no tip";
    label.setToolTip("Its own tip");
    label.resize(label.sizeHint().width() / 2, label.sizeHint().height());
    label.repaint();
    EXPECT_EQ(label.toolTip(), "Its own tip");

    KitButton button(KitButton::Kind::primary, "Create " + longText);
    button.setShrinks(true);
    EXPECT_LT(button.minimumSizeHint().width(), button.sizeHint().width());
    button.resize(button.sizeHint().width() / 2, button.sizeHint().height());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.repaint();
    EXPECT_TRUE(button.shownTitle().endsWith(u'…'));
    EXPECT_EQ(button.toolTip(), Look::plainTip(button.text()));
    EXPECT_EQ(button.accessibleName(), button.text());
    button.resize(button.sizeHint());
    button.repaint();
    EXPECT_EQ(button.shownTitle(), button.text());
    EXPECT_EQ(button.toolTip(), QString());
    // A name with an "&" (doubled in the title so it shows as written) is read,
    // and given whole in the tip, with one "&".
    const QString named = "Copy to Ann & Bo " + longText + " instead";
    KitButton ampersand(KitButton::Kind::secondary, Texts::titleText(named));
    ampersand.setShrinks(true);
    ampersand.resize(ampersand.sizeHint().width() / 2, ampersand.sizeHint().height());
    ampersand.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ampersand));
    ampersand.repaint();
    EXPECT_EQ(ampersand.toolTip(), Look::plainTip(named));
    EXPECT_EQ(ampersand.accessibleName(), named);

    LinkButton link("Open " + longText, 13);
    link.resize(link.sizeHint().width() / 2, link.sizeHint().height());
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    link.repaint();
    EXPECT_EQ(link.toolTip(), Look::plainTip(link.text()));
    link.resize(link.sizeHint());
    link.repaint();
    EXPECT_EQ(link.toolTip(), QString());
}

// A button that may shrink gives way in a row narrower than its title: the
// row keeps the width it is given, the button stays inside it and ends its
// title in "…". With room it is whole again; one that may not shrink holds the
// row at its whole title.
TEST_F(Kit, AButtonThatMayShrinkFitsANarrowRow) {
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    auto* cancel = new KitButton(KitButton::Kind::secondary, "Cancel", &host);
    auto* main = new KitButton(KitButton::Kind::primary,
                               "Create Offsite Backup Western Digital 8TB Copy and Interviews Day Two", &host);
    main->setShrinks(true);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(main);
    const int whole = row->sizeHint().width();
    const int narrow = whole / 2;
    ASSERT_GT(narrow, row->minimumSize().width()) << "the row may be as narrow as the test asks";
    host.resize(narrow, row->sizeHint().height());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.width() == narrow; }, 2000)) << host.width() << " for " << narrow;
    EXPECT_LE(main->geometry().right(), host.contentsRect().right());
    EXPECT_GE(main->geometry().left(), cancel->geometry().right());
    EXPECT_EQ(cancel->width(), cancel->sizeHint().width()) << "the short title stays whole";
    main->repaint();
    EXPECT_TRUE(main->shownTitle().endsWith(u'…')) << main->shownTitle().toStdString();
    EXPECT_EQ(main->toolTip(), Look::plainTip(main->text()));

    host.resize(whole, host.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->width() == main->sizeHint().width(); }, 2000));
    main->repaint();
    EXPECT_EQ(main->shownTitle(), main->text());
    EXPECT_EQ(main->toolTip(), QString());

    main->setShrinks(false);
    row->activate();
    EXPECT_EQ(row->minimumSize().width(), whole) << "a button that may not shrink is never narrower than its title";
}

// Buttons in a row go on in a second row where the width runs out, each whole.
TEST_F(Kit, FlowRowWrapsAndKeepsEveryButtonWhole) {
    QWidget host;
    auto* row = new FlowRow(&host);
    row->setSpacing(8);
    QList<KitButton*> buttons;
    for (const char* text : {"Camera card", "Working drive", "Backup drive", "Ignore"}) {
        buttons << new KitButton(KitButton::Kind::secondary, QString::fromUtf8(text), &host);
        row->addWidget(buttons.back());
    }
    const int oneLine = row->oneLineWidth();
    int widest = 0;
    for (KitButton* b : buttons) widest = std::max(widest, b->sizeHint().width());
    for (const int width : {oneLine, oneLine - 1, 200, widest}) {
        host.resize(width, row->heightForWidth(width));
        row->setGeometry(host.rect());
        int rows = 0, lastTop = -1;
        for (int i = 0; i < buttons.size(); ++i) {
            const QRect at = buttons[i]->geometry();
            EXPECT_EQ(at.width(), buttons[i]->sizeHint().width()) << width;
            EXPECT_TRUE(host.rect().contains(at)) << width;
            if (at.top() != lastTop) ++rows, lastTop = at.top();
            for (int j = 0; j < i; ++j) EXPECT_FALSE(at.intersects(buttons[j]->geometry())) << width;
        }
        EXPECT_EQ(rows == 1, width >= oneLine) << width;
    }
}

TEST_F(Kit, SharedDateForms) {
    const QDateTime now(QDate(2024, 3, 7), QTime(15, 5));
    struct Case {
        QDateTime when;
        const char* want;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 7), QTime(9, 30)), "Today, 9:30 AM"},
        {QDateTime(QDate(2024, 3, 6), QTime(21, 0)), "Yesterday, 9:00 PM"},
        {QDateTime(QDate(2023, 12, 25), QTime(8, 0)), "25 Dec 2023, 8:00 AM"},
    };
    for (const Case& c : cases) EXPECT_EQ(s(Texts::relativeDateTimeText(c.when, now)), c.want);
    EXPECT_EQ(Texts::dayTimeText(now), "7 Mar, 3:05 PM");
    EXPECT_EQ(Texts::dayYearText(now), "7 Mar 2024");
}

TEST_F(Kit, SharedDateFormsShowTheUsersClock) {
    // Dates reach the views from the records in UTC, as the drive browser's do.
    const auto utc = [](int day, int hour, int minute) {
        return Date::fromQDateTime(QDateTime(QDate(2024, 3, day), QTime(hour, minute), QTimeZone::utc())).toQDateTime();
    };
    // New York is five hours behind UTC in early March; the zone is put back after.
    const std::optional<QByteArray> zone =
        qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
    qputenv("TZ", "America/New_York");
    ::tzset();
    const QDateTime now(QDate(2024, 3, 7), QTime(22, 0));  // local
    EXPECT_EQ(s(Texts::relativeDateTimeText(utc(7, 20, 5), now)), "Today, 3:05 PM");
    EXPECT_EQ(s(Texts::relativeDateTimeText(utc(8, 2, 0), now)), "Today, 9:00 PM") << "a UTC day ahead of the local one";
    EXPECT_EQ(s(Texts::relativeDateTimeText(utc(7, 3, 30), now)), "Yesterday, 10:30 PM");
    EXPECT_EQ(s(Texts::relativeDateTimeText(utc(1, 4, 0), now)), "29 Feb 2024, 11:00 PM");
    EXPECT_EQ(s(Texts::dayTimeText(utc(8, 2, 0))), "7 Mar, 9:00 PM");
    EXPECT_EQ(s(Texts::dayYearText(utc(8, 2, 0))), "7 Mar 2024");
    // The clock note names the clips' day as the user's calendar has it.
    const ClockNote clock(CameraClock::Wrong{"Unknown camera", Date::fromQDateTime(utc(8, 2, 0))});
    EXPECT_EQ(s(clock.findChild<QLabel*>("clockMessage")->text()),
              "Its clips say 7 Mar 2024. New project will use today's date instead.");
    if (zone) qputenv("TZ", *zone);
    else qunsetenv("TZ");
    ::tzset();
}

// The tray's answer line shown while the desktop turns dark and back: its
// words and its symbol take the new scheme's colours, where the dark green or
// red of the light scheme stayed hard to read on the dark popover.
TEST_F(Kit, AnAnswerFollowsTheSchemeWhileItShows) {
    for (const bool safe : {true, false}) {
        SCOPED_TRACE(safe ? "safe" : "not safe");
        QWidget host;
        host.setPalette(paletteOf(false));
        auto* answer = new PopUpAnswer("Safe to format", "checkmark.circle.fill", safe, &host);
        host.show();
        QLabel* words = nullptr;
        QLabel* symbol = nullptr;
        for (QLabel* l : answer->findChildren<QLabel*>()) (l->text().isEmpty() ? symbol : words) = l;
        ASSERT_NE(words, nullptr);
        ASSERT_NE(symbol, nullptr);
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            host.setPalette(paletteOf(dark));
            const QColor want = PopUpAnswer::colour(safe, paletteOf(dark));
            EXPECT_EQ(words->palette().color(QPalette::WindowText), want);
            EXPECT_TRUE(kitNear(symbolInk(symbol), want));
        }
    }
}

TEST_F(Kit, NotesFollowTheSchemeAndTheirInputs) {
    CameraClock::Wrong wrong{"Unknown camera", Date::fromQDateTime(QDateTime(QDate(2019, 1, 1), QTime(12, 0)))};
    ClockNote unknown(wrong);
    EXPECT_EQ(unknown.findChild<QLabel*>("clockTitle")->text(), "This camera's clock looks wrong");
    EXPECT_EQ(unknown.findChild<QLabel*>("clockMessage")->text(), "Its clips say 1 Jan 2019. New project will use today's date instead.");
    wrong.camera = "<b>FX3</b>";
    ClockNote named(wrong);
    EXPECT_EQ(named.findChild<QLabel*>("clockTitle")->text(), "The <b>FX3</b>'s clock looks wrong");
    EXPECT_EQ(named.findChild<QLabel*>("clockTitle")->textFormat(), Qt::PlainText);

    // On glass under the dark scheme the note keeps its tinted fill; only light glass is white.
    for (const bool dark : {true, false}) {
        QWidget host;
        host.setPalette(paletteOf(dark));
        SecondCopyNote onGlass("Studio SSD", true, &host);
        OnlyOnComputerNote plain(false, &host);
        EXPECT_EQ(onGlass.fill().alphaF() < 0.2, dark) << dark;
        EXPECT_NEAR(plain.fill().alphaF(), 0.12, 0.01);
        EXPECT_EQ(PopUpAnswer::colour(true, host.palette()), dark ? Look::statusGreen() : Look::darkStatusGreen());
        EXPECT_EQ(PopUpAnswer::colour(false, host.palette()), dark ? Look::statusRed() : Look::darkStatusRed());
    }
    EXPECT_EQ(SecondCopyNote::text("Studio SSD"),
              "Every file on this card has a checked copy on Studio SSD. Keep a second copy before you format.");
    // "your Mac" becomes "your computer", as in every other sentence about copies on it.
    EXPECT_EQ(OnlyOnComputerNote::text(),
              "Only one copy so far. Every file is checked and safe on your computer, but a computer can be lost, "
              "stolen or fail. Copy it to a backup drive or an SSD too: Veskar says Safe to format once it sees it "
              "there.");
}

}  // namespace
