#pragma once
#include "ShareStandIn.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

// What the benchmarks against the share service's stand-in share: the stand-in
// run in a child process of the same program (so what it keeps of the uploads
// does not count in the program's memory), and that memory read.
namespace StandInProcess {

// The process's resident memory (VmRSS) or its peak (VmHWM) in bytes.
inline qint64 memoryLine(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(qstrlen(name) + 1).trimmed().split(' ').front().toLongLong() * 1024;
    return 0;
}

// The peak (VmHWM) starts again from the resident memory of now.
inline void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// In the child, run with "--stand-in": the stand-in alone, its port on the
// first line, serving until its input closes; the program's exit code.
// Nothing in the parent.
inline std::optional<int> serveWhenAsked(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--stand-in") != 0) return std::nullopt;
    shareStandIn::StandIn standIn;
    std::cout << standIn.port() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// In the parent: the test certificates made when missing, the child started;
// its address, or nothing (printed) when it did not start.
inline std::optional<QUrl> start(QProcess& child) {
    if (!QFile::exists(shareStandIn::tlsDir() + QStringLiteral("/ca.pem")))
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(VESKAR_SOURCE_DIR "/tests/fixtures/share-tls-setup.sh"), shareStandIn::tlsDir()});
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--stand-in")});
    if (!child.waitForStarted() || !child.waitForReadyRead(30000)) {
        std::printf("the stand-in did not start\n");
        return std::nullopt;
    }
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(child.readLine().trimmed().toInt()));
}

// The child ends once its input closes.
inline void stop(QProcess& child) {
    child.closeWriteChannel();
    child.waitForFinished(30000);
}

}  // namespace StandInProcess
