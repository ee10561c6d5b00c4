#pragma once
#include <QByteArray>

// What veskar-document-reader may reach of the file system once it serves
// requests: it reads the programs, libraries, fonts and data it runs on
// (under /usr, the fonts' settings and caches), /proc and /dev/null, and runs
// antiword; it reads no file of the user's and writes none. The documents it
// reads are handed to it open. Kept by the kernel (Landlock) for this process
// and every program it starts, and never undone.
namespace ReaderSandbox {

enum class Outcome {
    entered,      // the bounds hold from now on
    unavailable,  // the kernel has no Landlock (too old, or switched off): nothing changed
    failed,       // the kernel has it, but the bounds could not be set
};

// Enters the bounds; `program`, when not empty, is a program it may run beside those under /usr.
Outcome enter(const QByteArray& program);

}  // namespace ReaderSandbox
