// The program's settings at start-up: read on a thread of their own while the
// GUI thread goes on turning its events, held in memory for the run, and what
// the models start with.
#include "HeldUntilTheGuiTurns.h"
#include "ShellFixture.h"

#include "Common/ProgramSettings.h"
#include "VeskarApp/StartUpSettings.h"

#include <QFile>
#include <QSettings>

namespace {

class StartUpSettingsTest : public Shell {
protected:
    void TearDown() override {
        Shell::TearDown();
        ProgramSettings::release();
    }
};

}  // namespace

TEST_F(StartUpSettingsTest, TheGuiThreadTurnsWhileTheReadIsHeldAndTheModelsStartWithWhatWasRead) {
    const QString macID = "0123456789abcdef0123456789abcdef";
    {
        QSettings settings;
        settings.setValue(Wendle::kSetting, "wendle");
        settings.setValue("wendleMacID", macID);
    }
    HeldUntilTheGuiTurns held;
    StartUpSettings::read(held.hold());
    EXPECT_TRUE(held.released()) << "the GUI thread stood still while the settings were read";
    ASSERT_TRUE(ProgramSettings::held());

    // Every read after comes from what was read: with the file gone from the
    // disk, the models still start with what it held.
    const QString file = QSettings().fileName();
    ASSERT_TRUE(QFile::remove(file));
    AppDelegate& d = launch();
    EXPECT_EQ(d.wendle().area(), Wendle::Area::wendle);
    EXPECT_EQ(d.planning().macID(), macID);

    // A change still reaches the file.
    d.wendle().setArea(Wendle::Area::veskar);
    ProgramSettings::flush();
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(Wendle::kSetting).toString(), "veskar");
}
