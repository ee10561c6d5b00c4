// A card's notification on the desktop (a stand-in server on the tests'
// private bus) while the card stays plugged in: one that said it was safe to
// format goes once its check finds files missing again, also after it waited
// for its working drive, and a check that is only being read again leaves it.
#include "Harness.h"

#include "Support/FakeNotifications.h"
#include "VeskarModel/DesktopNotifications.h"
#include "VeskarModel/ShellHooks.h"

#include <gtest/gtest.h>

namespace {

class CardNotification : public ModelFixture {
protected:
    static Check1Result check(Status file, std::optional<Check1Result::Waiting> waiting = {}) {
        Check1Result r;
        r.cardUUID = "CARD";
        r.card = "Card A";
        r.targetPluggedIn = true;
        r.waiting = waiting;
        Check1Result::File f;
        f.path = "DCIM/A.MOV";
        f.status = file;
        r.files.push_back(f);
        return r;
    }

    static bool answeredAll(AppModel& m) {
        const auto* notifications = m.findChild<DesktopNotifications*>();
        return notifications && notifications->answeredAll();
    }
};

TEST_F(CardNotification, SafeToFormatIsWithdrawnOnceFilesAreMissingAgain) {
    FakeNotifications server(true);
    ASSERT_TRUE(server.start());
    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}});
    StandInDrives::records(m) = {CatalogRows::drive("CARD", "Card A", DriveRole::card)};
    StandInDrives::mounts(m) = {{"CARD", "/media/CARD"}};

    setCheck(m, "CARD", check(Status::green));
    ASSERT_EQ(m.card("CARD")->verdict(), CardVerdict::safe);
    m.openCard("CARD").announce();
    ASSERT_TRUE(runUntil([&] { return server.shown().size() == 1 && answeredAll(m); }));
    EXPECT_TRUE(server.shown()[0].body.contains("Safe to format")) << server.shown()[0].body.toStdString();

    // Read again (a quiet recheck): nothing new is known against it.
    setCheck(m, "CARD", check(Status::grey, Check1Result::Waiting::reading));
    setCheck(m, "CARD", check(Status::green));
    ASSERT_TRUE(runUntil([&] { return answeredAll(m); }));
    EXPECT_TRUE(server.closed().empty());

    // The working drive went and came back without the copy: the card is
    // red, and the notification that said it was safe is taken back.
    setCheck(m, "CARD", check(Status::grey, Check1Result::Waiting::workingDrive));
    ASSERT_TRUE(runUntil([&] { return answeredAll(m); }));
    EXPECT_TRUE(server.closed().empty());
    setCheck(m, "CARD", check(Status::red));
    ASSERT_EQ(m.card("CARD")->verdict(), CardVerdict::toCopy);
    ASSERT_TRUE(runUntil([&] { return !server.closed().empty(); }));
    EXPECT_EQ(server.closed(), std::vector<uint>{server.shown()[0].id});
    release();
    server.stop();
}

}  // namespace
