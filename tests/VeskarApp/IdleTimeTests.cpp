// The idle time where the X server's screensaver extension is out of reach:
// the desktop's org.freedesktop.ScreenSaver service on the session bus (here
// a stand-in on the test's private bus), and unknown when nothing answers.
#include "Application.h"

#include "VeskarApp/IdleTime.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

const QString kConnection = QStringLiteral("fake-screensaver");
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// Answers GetSessionIdleTime (milliseconds) on a connection and a thread of
// its own, so the program's blocking call really crosses the bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(uint idleMs) : idleMs_(idleMs) {}
    ~FakeScreenSaver() override { stop(); }

    bool start() {
        thread_.start();
        moveToThread(&thread_);
        bool ok = false;
        QMetaObject::invokeMethod(
            this,
            [this, &ok] {
                QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
                ok = bus.isConnected() && bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                     bus.registerService(kService);
            },
            Qt::BlockingQueuedConnection);
        started_ = true;
        return ok;
    }
    void stop() {
        if (!started_) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QDBusConnection bus(kConnection);
                bus.unregisterService(kService);
                bus.unregisterObject(kPath);
                QDBusConnection::disconnectFromBus(kConnection);
                moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        started_ = false;
    }
    int asked() const { return asked_; }

public slots:
    uint GetSessionIdleTime() {
        ++asked_;
        return idleMs_;
    }

private:
    const uint idleMs_;
    std::atomic<int> asked_ = 0;
    QThread thread_;
    bool started_ = false;
};

}  // namespace

TEST(IdleTime, WithoutX11TheScreenSaverServiceAnswers) {
    ensureApplication();
    // Offscreen with no DISPLAY: no X11 connection, so the extension cannot be asked.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("DISPLAY"));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(!x11 || !x11->connection());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus for the stand-in";
    {
        FakeScreenSaver service(754'250);
        ASSERT_TRUE(service.start()) << "the stand-in could not take the screensaver's name";
        EXPECT_DOUBLE_EQ(IdleTime::seconds(), 754.25);
        EXPECT_EQ(service.asked(), 1);
    }
    // The service gone: unknown, which counts as someone at the computer.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value());
    EXPECT_EQ(IdleTime::seconds(), 0.0);
}

#include "IdleTimeTests.moc"
