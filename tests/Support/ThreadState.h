#pragma once
// What the system tells of a thread of this process, read from /proc. A
// waiter listed under a file's lock says what it waits for; a thread that
// sleeps may sleep anywhere (a lock, a condition, a read), so its sleep says
// only that it is not running. Where a test must know that a thread reached
// a given wait, a seam of the code under test says so.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ThreadState {

// The calling thread's id, as /proc names it.
inline pid_t current() { return pid_t(::syscall(SYS_gettid)); }

// Whether the thread `tid` of this process sleeps, waiting for something:
// which, the kernel does not tell here.
inline bool sleeps(pid_t tid) {
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');  // the state follows the thread's name
    return name >= 0 && line.mid(name + 2, 1) == "S";
}

// Whether someone waits to take a flock on the file `fd` is open on: the
// system lists each waiter under the lock it waits for, marked "->".
inline bool someoneWaitsToLock(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArray file = ' ' +
                            QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                                              static_cast<unsigned long long>(st.st_ino))
                                .toLatin1() +
                            ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("->") && line.contains("FLOCK") && line.contains(file)) return true;
    return false;
}

}  // namespace ThreadState
