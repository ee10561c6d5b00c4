// Card colours in the views: the shared colour panel over a real model, the
// screen sampler against a stand-in portal on the private session bus, the
// card surface and the colour menu items.
#include "PlanningFixture.h"

#include "Support/FakeColourPicker.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleCore/Board/Palette.h"
#include "WendleUI/Colours/CardColourItems.h"
#include "WendleUI/Colours/CardSurface.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Colours/DesktopColours.h"
#include "WendleUI/Colours/ScreenSampler.h"
#include "WendleUI/Colours/SwatchDot.h"

#include <QColorDialog>
#include <QDBusConnection>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The panel's own hex field, which shows "#RRGGBB".
QLineEdit* hexFieldOf(QColorDialog& panel) {
    for (QLineEdit* field : panel.findChildren<QLineEdit*>())
        if (field->text().startsWith(u'#')) return field;
    return nullptr;
}

class CardColourTest : public PlanningTest {
protected:
    // Board 1 with a note and a swatch; the model's colours are the desktop's.
    WendleModel& start() {
        Board b = board(1, "Colours", LayoutKind::blank);
        b.free = {FreeCard(id(10), FreeKind::note, 0, 0), FreeCard(id(11), FreeKind::swatch, 300, 0, std::nullopt, "#1A2B3C")};
        standTheModelsTimeStill();
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(id(1)));
        m.colours().setColourHooks(desktopColourHooks());
        return m;
    }
    const FreeCard& card(int n) const {
        const auto b = model->boardHandle(id(1));
        return *std::find_if(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.id == id(n); });
    }
    std::size_t undoSteps() const {
        return PlanningFixture::undoSteps(*model, 1);
    }
    void TearDown() override {
        ColourPanel::shared().dialog()->hide();
        ColourPanel::close(ColourPanel::shared().target().value_or(QString()));
        settle();
    }
};

// The panel is our own dialog without buttons or alpha; it shows the colour
// it starts from without colouring anything, then every colour the user
// types or drags to fills the card, all of it one undo step.
TEST_F(CardColourTest, ThePanelStreamsColoursIntoOneUndoStep) {
    WendleModel& m = start();
    m.colours().chooseFill({id(10)}, std::nullopt, QStringLiteral("sage"), QStringLiteral("Card colour"), QStringLiteral("strip"), id(1));
    QColorDialog* panel = ColourPanel::shared().dialog();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Card colour");
    EXPECT_TRUE(panel->testOption(QColorDialog::NoButtons));
    EXPECT_TRUE(panel->testOption(QColorDialog::DontUseNativeDialog));
    EXPECT_FALSE(panel->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(Palette::hex(panel->currentColor().redF(), panel->currentColor().greenF(), panel->currentColor().blueF()),
              Palette::fill(QStringLiteral("sage"))->hex);
    EXPECT_EQ(card(10).fill, std::nullopt);
    EXPECT_EQ(undoSteps(), 0u);

    // Typed into the panel's own hex field, key by key: a stream of colours.
    QLineEdit* hexField = hexFieldOf(*panel);
    ASSERT_NE(hexField, nullptr);
    hexField->selectAll();
    QTest::keyClicks(hexField, QStringLiteral("#00ff00"));
    EXPECT_EQ(card(10).fill, "#00FF00");
    panel->setCurrentColor(QColor(255, 0, 0));
    EXPECT_EQ(card(10).fill, "#FF0000");
    EXPECT_EQ(m.colours().lastFill(), "#FF0000");
    EXPECT_EQ(undoSteps(), 1u);
    m.undo();
    EXPECT_EQ(card(10).fill, std::nullopt);

    // Closing for another opener leaves the panel up; for its own target it
    // goes, and later colours colour nothing.
    ColourPanel::close(QStringLiteral("format"));
    settle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(ColourPanel::shared().listening());
    ColourPanel::close(QStringLiteral("strip"));
    EXPECT_TRUE(panel->isVisible()) << "only later, on the event loop";
    settle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(ColourPanel::shared().listening());
    panel->setCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(card(10).fill, std::nullopt);

    // A swatch's panel has no target: a close by name leaves it.
    m.colours().chooseColour(id(11), id(1));
    ColourPanel::close(QStringLiteral("strip"));
    settle();
    EXPECT_TRUE(panel->isVisible());
    panel->setCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(card(11).text, "#0000FF");
}

// An empty swatch opens the panel on no colour (white), not on the colour
// used last, so picking that colour again lands on the swatch.
TEST_F(CardColourTest, AnEmptySwatchOpensThePanelOnNoColour) {
    WendleModel& m = start();
    m.update(id(1), [](Board& b) { b.free.push_back(FreeCard(id(12), FreeKind::swatch, 600, 0)); });
    QColorDialog* panel = ColourPanel::shared().dialog();
    m.colours().chooseColour(id(11), id(1));
    EXPECT_EQ(panel->currentColor(), QColor(0x1A, 0x2B, 0x3C));
    m.colours().chooseColour(id(12), id(1));
    EXPECT_EQ(panel->currentColor(), QColor(Qt::white));
    EXPECT_EQ(card(12).text, QString());
    panel->setCurrentColor(QColor(0x1A, 0x2B, 0x3C));
    EXPECT_EQ(card(12).text, "#1A2B3C");
    EXPECT_EQ(card(11).text, "#1A2B3C");

    // White, the colour it starts on, is a first pick too: typed into the
    // panel's hex field and taken with Return, where the dialog sees no change.
    m.update(id(1), [](Board& b) { b.free.push_back(FreeCard(id(13), FreeKind::swatch, 900, 0)); });
    m.colours().chooseColour(id(13), id(1));
    ASSERT_EQ(panel->currentColor(), QColor(Qt::white));
    // Keeping the colour shown as a custom one chooses nothing.
    QPushButton* keep = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Custom"))) keep = button;
    ASSERT_NE(keep, nullptr);
    QTest::mouseClick(keep, Qt::LeftButton);
    settle();
    EXPECT_EQ(card(13).text, QString());
    QLineEdit* hexField = hexFieldOf(*panel);
    ASSERT_NE(hexField, nullptr);
    hexField->selectAll();
    QTest::keyClicks(hexField, QStringLiteral("#ffffff"));
    EXPECT_EQ(card(13).text, QString()) << "nothing yet: the field's text names the colour shown";
    QTest::keyClick(hexField, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !card(13).text.isEmpty(); }));
    EXPECT_EQ(card(13).text, "#FFFFFF");
    // A swatch with a colour takes none from a click that changes nothing.
    m.colours().chooseColour(id(11), id(1));
    QTest::keyClick(hexField, Qt::Key_Return);
    settle();
    EXPECT_EQ(card(11).text, "#1A2B3C");
}

// The sampler asks the desktop portal; the colour picked becomes the
// swatch's text in one undo step, a cancel changes nothing; with no portal
// (and no X11 here) nothing can be picked and the sampler says so.
TEST_F(CardColourTest, TheSamplerAsksTheDesktopPortal) {
    WendleModel& m = start();
    {
        FakeColourPicker picker(std::array<double, 3>{1.0, 0.5, 0.0});
        ASSERT_TRUE(picker.start());
        EXPECT_TRUE(screenSamplerAnswers());
        m.colours().sampleColour(id(11), id(1));
        ASSERT_TRUE(waitFor([&] { return card(11).text == "#FF8000"; }));
        EXPECT_EQ(picker.asked(), 1);
        EXPECT_EQ(undoSteps(), 1u);
    }
    {
        FakeColourPicker cancelling(std::nullopt);
        ASSERT_TRUE(cancelling.start());
        // The desktop's hooks, with the sampler's answers counted as they land.
        int answers = 0;
        ColourHooks counted = desktopColourHooks();
        counted.sampleScreen = [&answers, sample = counted.sampleScreen](std::function<void(std::optional<QString>)> done) {
            sample([&answers, done = std::move(done)](std::optional<QString> hex) {
                done(hex);
                ++answers;
            });
        };
        m.colours().setColourHooks(counted);
        m.colours().sampleColour(id(11), id(1));
        ASSERT_TRUE(waitFor([&] { return answers == 1; }));
        EXPECT_EQ(cancelling.asked(), 1);
        EXPECT_EQ(card(11).text, "#FF8000");
        EXPECT_EQ(undoSteps(), 1u);
        m.colours().setColourHooks(desktopColourHooks());
    }
    EXPECT_FALSE(screenSamplerAnswers());
    bool answered = false;
    ScreenSampler::pick([&](std::optional<QString> hex) {
        answered = true;
        EXPECT_EQ(hex, std::nullopt);
    });
    EXPECT_TRUE(waitFor([&] { return answered; }));
}

// A bus of its own whose daemon is stopped: neither the question whether a
// colour can be picked nor a pick waits for it; both answer once it goes on.
TEST_F(CardColourTest, TheSamplerNeverWaitsForTheBus) {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" VESKAR_TEST_FIXTURES "/../Support/session-bus.conf"),
                                                 QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return daemon.canReadLine(); }));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("stopped-bus"));
        ASSERT_TRUE(bus.isConnected());
        ASSERT_EQ(::kill(pid_t(daemon.processId()), SIGSTOP), 0);
        std::optional<bool> there;
        std::optional<std::optional<QString>> picked;
        QObject context;
        ScreenSampler::askAvailable(&context, [&](bool answer) { there = answer; }, bus);
        ScreenSampler::pick([&](std::optional<QString> hex) { picked = hex; }, bus);
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        ASSERT_TRUE(waitFor([&] { return turned; }));
        EXPECT_FALSE(there.has_value()) << "the GUI thread goes on while the bus is still to answer";
        EXPECT_FALSE(picked.has_value());
        ASSERT_EQ(::kill(pid_t(daemon.processId()), SIGCONT), 0);
        ASSERT_TRUE(waitFor([&] { return there && picked; }));
        EXPECT_FALSE(*there) << "no portal on that bus, and no X11 here";
        EXPECT_EQ(*picked, std::nullopt);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("stopped-bus"));
    daemon.terminate();
    EXPECT_TRUE(daemon.waitForFinished());
}

// A coloured card takes its scheme from its fill's luminance, whatever the
// window's; "none" is no surface; an unknown fill is a plain card.
TEST(CardSurface, SchemeAndEdgeFollowTheFill) {
    struct Case {
        std::optional<QString> fill;
        bool darkWindow;
        std::optional<QColor> background;
        std::optional<QColor> edge;
        bool darkContent;
    };
    const auto a = [](QColor c, double alpha) {
        c.setAlphaF(float(alpha));
        return c;
    };
    const QColor plainLight = Planning::surface().light, plainDark = Planning::surface().dark;
    const Case cases[] = {
        {"slate", true, QColor(0xD9, 0xDD, 0xE2), a(Qt::black, 0.1), false},
        {"#202020", false, QColor(0x20, 0x20, 0x20), a(Qt::white, 0.12), true},
        {"#0000FF", false, QColor(0, 0, 255), a(Qt::white, 0.12), true},
        {"none", false, std::nullopt, std::nullopt, false},
        {"none", true, std::nullopt, std::nullopt, true},
        {"mauve", true, plainDark, Planning::edge().dark, true},
        {std::nullopt, true, plainDark, Planning::edge().dark, true},
        {std::nullopt, false, plainLight, Planning::edge().light, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill.value_or("(none)").toStdString() + (c.darkWindow ? " in a dark window" : ""));
        const CardSurface surface(c.fill);
        EXPECT_EQ(surface.background(c.darkWindow), c.background);
        EXPECT_EQ(surface.edge(c.darkWindow), c.edge);
        EXPECT_EQ(surface.darkContent(c.darkWindow), c.darkContent);
    }
    // The content's palette names the fill's scheme, so the planning colours follow it.
    QPalette darkWindow;
    darkWindow.setColor(QPalette::Window, QColor(30, 30, 30));
    EXPECT_FALSE(Look::isDark(CardSurface(QStringLiteral("butter")).palette(darkWindow)));
    EXPECT_TRUE(Look::isDark(CardSurface(QStringLiteral("#202020")).palette(QPalette(Qt::white))));
    EXPECT_EQ(Planning::ink().in(CardSurface(QStringLiteral("#202020")).palette(QPalette(Qt::white))), Planning::ink().dark);

    const CardSurface bare(Palette::noCard, 60.0);
    EXPECT_EQ(bare.height(20), 60);
    EXPECT_EQ(bare.height(90), 90);
    QImage drawn(40, 40, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    bare.paint(p, QRectF(0, 0, 40, 40), false, 6);
    CardSurface(QStringLiteral("#FF0000")).paint(p, QRectF(10, 10, 20, 20), false);
    p.end();
    EXPECT_EQ(drawn.pixelColor(5, 5).alpha(), 0) << "a bare card draws nothing";
    EXPECT_EQ(drawn.pixelColor(20, 20), QColor(255, 0, 0));
}

// The colour items: White never checked, the palette fills with the chosen
// one checked, a divider, "No card"; each picks its own fill.
TEST(CardColourItems, ItemsMarkTheCurrentFillAndPickTheirs) {
    struct Case {
        std::optional<QString> current;
        std::vector<QString> checked;
    };
    const Case cases[] = {{std::nullopt, {}}, {"sage", {"Sage  \u2713"}}, {"none", {"No card  \u2713"}}, {"#12AB34", {}}};
    for (const Case& c : cases) {
        QMenu menu;
        std::vector<std::optional<QString>> picked;
        const QList<QAction*> items =
            CardColourItems::addTo(&menu, c.current, [&](const std::optional<QString>& fill) { picked.push_back(fill); });
        std::vector<QString> checked;
        QStringList labels;
        for (QAction* a : menu.actions()) {
            labels << (a->isSeparator() ? QStringLiteral("—") : a->text());
            if (a->text().endsWith(u'\u2713')) checked.push_back(a->text());
        }
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(labels.size(), 11);
        EXPECT_EQ(labels.first().left(5), "White");
        EXPECT_EQ(labels[9], "—");
        for (QAction* a : items) a->trigger();
        ASSERT_EQ(picked.size(), 10u);
        EXPECT_EQ(picked.front(), std::nullopt);
        EXPECT_EQ(picked[1], "sand");
        EXPECT_EQ(picked[8], "slate");
        EXPECT_EQ(picked.back(), "none");
    }
    // Dots keep their colours: a red dot is red at its middle; the empty dot is struck through.
    EXPECT_EQ(swatchDot(QStringLiteral("#FF0000"), 1).toImage().pixelColor(6, 6), QColor(255, 0, 0));
    const QImage empty = swatchDot(std::nullopt, 1).toImage();
    EXPECT_GT(empty.pixelColor(5, 6).red(), 100);
    EXPECT_EQ(empty.pixelColor(6, 3).alpha(), 0);
}

}  // namespace
