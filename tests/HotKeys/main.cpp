// The global keys' tests run on a private X server: Xvfb is started on a free
// display before the application object, which then talks to it over xcb.
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

QString xvfbMissing;  // why the tests skip, when they do

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QProcess xvfb;
    if (::testing::GTEST_FLAG(list_tests)) {
        QCoreApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) xvfbMissing = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
    // Servers started side by side by other tests can pick the same display
    // number at the same moment; the loser exits, and is started again.
    for (int attempt = 0; attempt < 3 && !program.isEmpty(); ++attempt) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            xvfbMissing = QStringLiteral("no pipe for Xvfb's display number");
            break;
        }
        // -displayfd: Xvfb picks a free display and writes its number.
        xvfb.setChildProcessModifier([w = pipeFds[1], r = pipeFds[0]] { ::close(r); (void)w; });
        xvfb.start(program, {QStringLiteral("-displayfd"), QString::number(pipeFds[1]), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        ::close(pipeFds[1]);
        char buffer[16] = {};
        const ssize_t n = xvfb.waitForStarted(5000) ? ::read(pipeFds[0], buffer, sizeof buffer - 1) : -1;
        ::close(pipeFds[0]);
        if (n <= 0) {
            xvfb.waitForFinished(3000);
            xvfbMissing = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xvfb.readAllStandardError()).trimmed();
            continue;
        }
        const QByteArray display = QByteArray(":") + QByteArray(buffer, int(n)).trimmed();
        // The application object would abort on a display it cannot reach.
        xcb_connection_t* probe = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(probe)) {
            xvfbMissing = QStringLiteral("the Xvfb display %1 cannot be reached").arg(QString::fromLatin1(display));
        } else {
            xvfbMissing.clear();
            qputenv("DISPLAY", display);
            qputenv("QT_QPA_PLATFORM", "xcb");
        }
        xcb_disconnect(probe);
        break;
    }
    if (!xvfbMissing.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    return result;
}
