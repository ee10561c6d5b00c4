/*
 * Checks when an automatic update has to wait and how the mark of a quiet relaunch is stored and
 * judged. The waiting cases start from quiet(), a state with no reason to wait, and change just
 * the fields they are about. The mark cases write a setting into a throwaway catalog, read it back
 * and compare it with a launch time some seconds away from the fixed one.
 */
#include "VeskarCore/Status/AutoUpdate.h"

#include "VeskarCore/Catalog/Catalog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using AutoUpdate::Now;
using AutoUpdate::Wait;

// Quiet in every way: nothing runs, the intro is done, the user long gone.
Now quiet() {
    Now n;
    // In seconds, and well past the 600 from which the user counts as away.
    n.idle = 3600;
    n.introDone = true;
    return n;
}

// dir has to stay above catalog: members are initialised in this order and catalog takes its path
// from dir. On destruction the catalog goes first, before its folder is removed.
struct MarkCatalog {
    QTemporaryDir dir;
    Catalog catalog{dir.filePath(QStringLiteral("catalog.sqlite"))};
};

const Date launch = Date::fromUnix(1'765'900'000);

}  // namespace

// Rows with two reasons set pin the order between them. With a card in and a window open, for
// example, the card is the answer.
TEST(AutoUpdate, FirstReasonToWaitInItsOrder) {
    const struct {
        const char* what;
        std::function<void(Now&)> set;
        std::optional<Wait> expected;
    } cases[] = {
        {"nothing going on", [](Now&) {}, std::nullopt},
        {"idle exactly ten minutes", [](Now& n) { n.idle = 600; }, std::nullopt},
        {"idle just under ten minutes", [](Now& n) { n.idle = 599.9; }, Wait::inUse},
        {"intro not done", [](Now& n) { n.introDone = false; }, Wait::intro},
        {"intro not done, checks off", [](Now& n) { n.introDone = false; n.asleep = true; }, Wait::asleep},
        {"checks off alone", [](Now& n) { n.asleep = true; }, Wait::asleep},
        {"a window and a user at the keys", [](Now& n) { n.windowOpen = true; n.idle = 1; }, Wait::windowOpen},
        {"a card in, a window open", [](Now& n) { n.cardIn = true; n.windowOpen = true; }, Wait::cardIn},
        {"checking with a card in", [](Now& n) { n.checking = true; n.cardIn = true; }, Wait::checking},
        {"other work before checking", [](Now& n) { n.otherWork = true; n.checking = true; }, Wait::otherWork},
        {"backing up before other work", [](Now& n) { n.backingUp = true; n.otherWork = true; }, Wait::backingUp},
        {"copying before everything", [](Now& n) {
             // Drops the values from quiet() as well, so copying has to win over the default idle
             // time and intro state too.
             n = Now{};
             n.copying = true;
             n.cardIn = true;
             n.backingUp = true;
         },
         Wait::copying},
    };
    for (const auto& c : cases) {
        Now n = quiet();
        c.set(n);
        EXPECT_EQ(AutoUpdate::wait(n), c.expected) << c.what;
    }
    // The limit itself no longer counts as being back: 29.9 seconds idle does, 30 does not.
    EXPECT_TRUE(AutoUpdate::someoneIsBack(29.9));
    EXPECT_FALSE(AutoUpdate::someoneIsBack(30));
}

// The mark counts for a launch that comes within ten minutes after it.
TEST(AutoUpdate, QuietRelaunchMarkCountsWithinItsWindow) {
    const struct {
        const char* what;
        // An empty QString is a stored value here and goes through setSetting, unlike nullopt.
        std::optional<QString> stored;  // nothing: written by markQuietRelaunch at `launch`
        double secondsLater;
        bool expected;
    } cases[] = {
        {"at once", std::nullopt, 0, true},
        {"ten minutes later", std::nullopt, 600, true},
        {"one second too late", std::nullopt, 601, false},
        {"the clock was set back", std::nullopt, -1, false},
        {"a fraction of a second", QStringLiteral("1765900000.25"), 0.5, true},
        {"a fraction too early", QStringLiteral("1765900000.75"), 0.5, false},
        {"not a number", QStringLiteral("soon"), 0, false},
        {"empty", QString(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkCatalog m;
        if (c.stored) {
            m.catalog.setSetting(AutoUpdate::relaunchSetting, *c.stored);
        } else {
            AutoUpdate::markQuietRelaunch(m.catalog, launch);
        }
        const std::optional<QString> mark = AutoUpdate::readQuietRelaunch(m.catalog);
        // An unreadable or empty mark still has to come back as a value. Turning it down is the
        // job of isQuietRelaunch.
        ASSERT_TRUE(mark);
        // The age may run from 0 to 600 seconds, both included. A stored fraction counts: a mark
        // at .25 is 0.25 seconds old at launch plus 0.5, while one at .75 would lie 0.25 seconds
        // ahead and is refused.
        EXPECT_EQ(AutoUpdate::isQuietRelaunch(*mark, launch.addingSeconds(c.secondsLater)), c.expected);
    }
}

// A whole second keeps its ".0". The fraction .125 is exact in binary, so the expected text does
// not depend on rounding.
TEST(AutoUpdate, MarkIsTheShortestDecimalWithAFraction) {
    MarkCatalog m;
    AutoUpdate::markQuietRelaunch(m.catalog, launch);
    EXPECT_EQ(m.catalog.setting(AutoUpdate::relaunchSetting), QStringLiteral("1765900000.0"));
    AutoUpdate::markQuietRelaunch(m.catalog, Date::fromUnix(1765900000.125));
    EXPECT_EQ(m.catalog.setting(AutoUpdate::relaunchSetting), QStringLiteral("1765900000.125"));
}
