// A notification server the tests' activating bus starts on demand: it takes
// the service's name and holds it until its bus goes away.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) return 1;
    // The bus daemon ends with its session; a lost connection ends the server.
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected()) QCoreApplication::quit();
    });
    alive.start(200);
    return app.exec();
}
