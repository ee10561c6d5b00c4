// veskar-instance-helper: starts as the program does, with the one-instance
// check on socket NAME, so that tests can start many at the same moment.
//
//   veskar-instance-helper NAME ARGUMENT [PATIENCE_MS]
//   veskar-instance-helper --hold NAME
//   veskar-instance-helper --hang NAME
//
// Prints "handed", "listening", "busy" or "failed". The one listening then
// prints "got " and each argument list handed to it, and ends when its standard
// input closes. With --hold it only takes the lock beside socket NAME, as a
// program that hangs before it listens, prints "holding" and keeps the lock
// until its standard input closes or it is killed. With --hang it listens on
// socket NAME, as a program that hangs once it listens, prints "hanging" and
// reads nothing until its standard input closes or it is killed.

#include "VeskarApp/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        const QByteArray lock = QByteArray(argv[2]) + ".lock";
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 3;
        std::printf("holding\n");
        std::fflush(stdout);
        char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--hang") == 0) {
        SingleInstance instance(QString::fromLocal8Bit(argv[2]));
        if (!instance.listen()) return 3;
        std::printf("hanging\n");
        std::fflush(stdout);
        char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        return 0;
    }
    if (argc != 3 && argc != 4) return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const SingleInstance::Start start =
        argc == 4 ? instance.start({QString::fromLocal8Bit(argv[2])}, std::atoi(argv[3]))
                  : instance.start({QString::fromLocal8Bit(argv[2])});
    const char* said = start == SingleInstance::Start::Handed      ? "handed"
                       : start == SingleInstance::Start::Listening ? "listening"
                       : start == SingleInstance::Start::Busy      ? "busy"
                                                                   : "failed";
    std::printf("%s\n", said);
    std::fflush(stdout);
    if (start != SingleInstance::Start::Listening) return 0;
    QObject::connect(&instance, &SingleInstance::arrived, [](const QStringList& arguments) {
        std::printf("got %s\n", arguments.join(u' ').toLocal8Bit().constData());
        std::fflush(stdout);
    });
    instance.serve();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) app.quit();
    });
    return app.exec();
}
