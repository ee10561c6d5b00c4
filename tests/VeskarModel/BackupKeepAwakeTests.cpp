#include "Harness.h"
#include "BackupRunnerProbe.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/Backups/KeepAwake.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

// Keeping the computer awake while backups run: stand-ins for logind and UPower
// on the tests' private session bus, and a power-supply folder of our own.

namespace {

class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList asked;
    int readEnd = -1;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
        asked << what + u'|' + who + u'|' + why + u'|' + mode;
        int fds[2];
        if (::pipe(fds) != 0) return {};
        // The caller gets the writing end; when every copy of it is closed, readEnd reads the end of the pipe.
        readEnd = fds[0];
        QDBusUnixFileDescriptor handed(fds[1]);
        ::close(fds[1]);
        return handed;
    }
};

class FakePower : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)
public:
    bool battery = false;
    bool onBattery() const { return battery; }
};

// Both services on a connection of their own, answering on this thread while the test runs its loop.
class Services {
public:
    Services() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "keep-awake-services")) {}
    ~Services() {
        for (const QString& name : names_) bus_.unregisterService(name);
        bus_.unregisterObject("/org/freedesktop/login1");
        bus_.unregisterObject("/org/freedesktop/UPower");
        QDBusConnection::disconnectFromBus("keep-awake-services");
    }
    bool login() {
        names_ << "org.freedesktop.login1";
        return bus_.registerObject("/org/freedesktop/login1", &login_, QDBusConnection::ExportAllSlots) &&
               bus_.registerService("org.freedesktop.login1");
    }
    bool power(bool battery) {
        power_.battery = battery;
        names_ << "org.freedesktop.UPower";
        return bus_.registerObject("/org/freedesktop/UPower", &power_, QDBusConnection::ExportAllProperties) &&
               bus_.registerService("org.freedesktop.UPower");
    }
    FakeLogin login_;
    FakePower power_;

private:
    QDBusConnection bus_;
    QStringList names_;
};

class KeepingAwake : public ModelFixture {
protected:
    void SetUp() override {
        KeepAwake::where() = {QDBusConnection::sessionBus(), supplies.path()};
    }
    void TearDown() override {
        KeepAwake::where() = {};
        ModelFixture::TearDown();
    }
    void mains(const QString& online) {
        ASSERT_TRUE(QDir().mkpath(supplies.path() + "/AC"));
        QFile type(supplies.path() + "/AC/type"), on(supplies.path() + "/AC/online");
        ASSERT_TRUE(type.open(QIODevice::WriteOnly) && on.open(QIODevice::WriteOnly));
        type.write("Mains\n");
        on.write(online.toLatin1() + "\n");
    }
    // Whether the runner ends up holding the inhibitor while a backup "runs".
    bool heldWhileRunning(AppModel& m) {
        BackupRunner& r = m.backupRunner();
        BackupRunnerProbe::running(r)["B1"];
        BackupRunnerProbe::keepAwake(r);
        EXPECT_TRUE(runUntil([&] { return !BackupRunnerProbe::askingToStayAwake(r); })) << "the answer came";
        return r.keepsAwake();
    }
    QTemporaryDir supplies;
};

}  // namespace

// Held on mains power (UPower's word first, then the supply's), released when
// the backups end; not on battery, not with the setting off.
TEST_F(KeepingAwake, OnlyOnMainsPowerWithTheSettingOn) {
    const struct {
        const char* what;
        std::optional<bool> battery;  // UPower's answer; none: no UPower
        std::optional<QString> mainsOnline;
        bool settingOn;
        bool held;
    } cases[] = {
        {"UPower says mains", false, "0", true, true},
        {"UPower says battery", true, "1", true, false},
        {"no UPower, mains online", std::nullopt, "1", true, true},
        {"no UPower, mains offline", std::nullopt, "0", true, false},
        {"no power information at all", std::nullopt, std::nullopt, true, true},
        {"the setting off", false, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(supplies.path()).removeRecursively();
        QDir().mkpath(supplies.path());
        if (c.mainsOnline) mains(*c.mainsOnline);
        Services services;
        ASSERT_TRUE(services.login());
        if (c.battery) {
            ASSERT_TRUE(services.power(*c.battery));
        }
        AppModel& m = start();
        m.backupChoicesKeeping().setKeepsAwake(c.settingOn);
        EXPECT_EQ(heldWhileRunning(m), c.held);
        if (c.held) {
            EXPECT_EQ(services.login_.asked, QStringList{"idle|Veskar|Backing up to a backup drive|block"});
            BackupRunnerProbe::running(m.backupRunner()).clear();
            BackupRunnerProbe::keepAwake(m.backupRunner());
            EXPECT_FALSE(m.backupRunner().keepsAwake());
            // Every copy of the descriptor closed: the pipe reads its end.
            const int readEnd = services.login_.readEnd;
            ::fcntl(readEnd, F_SETFL, ::fcntl(readEnd, F_GETFL) | O_NONBLOCK);
            char byte = 0;
            EXPECT_TRUE(runUntil([&] { return ::read(readEnd, &byte, 1) == 0; }))
                << "the inhibitor's descriptor was let go";
            ::close(readEnd);
        }
        BackupRunnerProbe::running(m.backupRunner()).clear();
        release();
    }
}

#include "BackupKeepAwakeTests.moc"
