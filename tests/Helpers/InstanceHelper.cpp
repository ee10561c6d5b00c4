// veskar-instance-helper: starts as the program does, with the one-instance
// check on socket NAME, so that tests can start many at the same moment.
//
//   veskar-instance-helper NAME ARGUMENT
//
// Prints "handed", "listening" or "failed". The one listening then prints
// "got " and each argument list handed to it, and ends when its standard
// input closes.

#include "VeskarApp/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const SingleInstance::Start start = instance.start({QString::fromLocal8Bit(argv[2])});
    const char* said = start == SingleInstance::Start::Handed      ? "handed"
                       : start == SingleInstance::Start::Listening ? "listening"
                                                                   : "failed";
    std::printf("%s\n", said);
    std::fflush(stdout);
    if (start != SingleInstance::Start::Listening) return 0;
    QObject::connect(&instance, &SingleInstance::arrived, [](const QStringList& arguments) {
        std::printf("got %s\n", arguments.join(u' ').toLocal8Bit().constData());
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) app.quit();
    });
    return app.exec();
}
