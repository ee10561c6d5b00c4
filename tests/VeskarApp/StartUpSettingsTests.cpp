// The program's settings at start-up: read on a thread of their own while the
// GUI thread goes on turning its events, held in memory for the run, and what
// the models start with.
#include "ShellFixture.h"

#include "Common/ProgramSettings.h"
#include "VeskarApp/StartUpSettings.h"

#include <QFile>
#include <QSemaphore>
#include <QSettings>
#include <QTimer>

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
    // The read is held until a timer of the GUI thread has fired three times.
    QSemaphore gate;
    int turns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        if (++turns == 3) gate.release();
    });
    ticking.start(1);
    bool released = false;
    StartUpSettings::read([&] { released = gate.tryAcquire(1, 30000); });
    ticking.stop();
    EXPECT_TRUE(released) << "the GUI thread stood still while the settings were read";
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
