// The menu-bar popover on its own, with stand-ins for what it asks of the
// rest: a pop-up held back while the set-up window holds pop-ups, let through
// once nothing holds it and only while it is still wanted.
#include "VeskarModel/Popover.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct PopoverWorld {
    bool holding = false;
    QSet<QString> wanted;
    QStringList poppedUp;
    Popover popover{{[] {}, [this] { return holding; },
                     [this](const QString& key) { poppedUp << key; },
                     [this](const QString& key) { return wanted.contains(key); }}};
};

TEST(PopoverAlone, AHeldPopUpIsLetThroughOnlyWhenNothingHoldsItAndItIsStillWanted) {
    struct Case {
        const char* name;
        bool wanted;
        bool stillHolding;   // when the release is asked
        QStringList popped;  // after the release
        std::optional<QString> held;
    } cases[] = {
        {"wanted, let through", true, false, {"C2"}, std::nullopt},
        {"no longer wanted, forgotten", false, false, {}, std::nullopt},
        {"still held back, kept", true, true, {}, QString("C2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopoverWorld w;
        w.popover.popUpOrHold("C0");
        EXPECT_EQ(w.poppedUp, QStringList{"C0"}) << "nothing holds it: up at once";
        w.poppedUp.clear();
        w.holding = true;
        w.popover.popUpOrHold("C1");
        w.popover.popUpOrHold("C2");
        EXPECT_TRUE(w.poppedUp.isEmpty());
        EXPECT_EQ(w.popover.held(), QString("C2")) << "the latest request is the one held";
        if (c.wanted) w.wanted << "C2";
        w.holding = c.stillHolding;
        w.popover.releaseHeld();
        EXPECT_EQ(w.poppedUp, c.popped);
        EXPECT_EQ(w.popover.held(), c.held);
    }
}

}  // namespace
