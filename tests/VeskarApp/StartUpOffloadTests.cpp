// The offload area at start-up: its catalog opened and its first state read on
// a thread of their own while the GUI thread goes on turning its events, and
// the model then starts with what was read.
#include "HeldUntilTheGuiTurns.h"
#include "ShellFixture.h"

#include "VeskarApp/StartUpOffload.h"

#include <QThread>

using StartUpOffloadTest = Shell;

TEST_F(StartUpOffloadTest, TheGuiThreadTurnsWhileTheCatalogIsReadAndTheModelStartsWithWhatWasRead) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W-1", "FAKE-WORK", DriveRole::working);
        c.setSetting("backups.checks", QString("on"));
    }
    HeldUntilTheGuiTurns held;
    std::shared_ptr<StartUpRead> read = StartUpOffload::read(space.catalogPath(), held.hold());
    EXPECT_TRUE(held.released()) << "the GUI thread stood still while the catalog was read";
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->catalog);
    EXPECT_FALSE(read->openFailure);
    EXPECT_EQ(read->catalog->watch().thread(), QThread::currentThread());

    AppDelegate::Options o = options();
    o.model.readAhead = std::move(read);
    AppDelegate& d = launch(std::move(o));
    EXPECT_TRUE(d.model().drive(QString("W-1")));
    EXPECT_TRUE(d.model().sidebar().showBackups());
    ASSERT_TRUE(finished(d.model().idle()));
}
