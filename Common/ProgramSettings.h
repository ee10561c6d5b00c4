#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

// What the program's own settings file (~/.config/Veskar/Veskar.conf) holds,
// read whole once at start-up off the GUI thread and held in memory for the
// rest of the run: reads on the GUI thread never wait on the disk. While a
// copy is held, a write changes it at once and goes to the file on a thread of
// its own, one write after another in the order given.
//
// Until a copy is held (tools, and tests that make a part alone) every read
// and write goes to the file at once, on the caller's thread.
class ProgramSettings {
public:
    // Every key of the program's settings with its value, and the file they
    // were read from (where the writes go).
    struct Copy {
        QVariantMap values;
        QString file;
    };
    // Reads the file; off the GUI thread.
    static Copy readFile();
    // Reads answer from the copy from now on.
    static void hold(Copy copy);
    // Back to the file: the writes still waiting are written first.
    static void release();
    static bool held();

    static QVariant value(const QString& key, const QVariant& fallback = {});
    // The value kept from now on (an invalid one removes the key). Held, one
    // the file does not take is written again with the next write that lands.
    static void setValue(const QString& key, const QVariant& value);
    // What is held follows a write the caller made to the file itself.
    static void follow(const QString& key, const QVariant& value);
    // Returns once every write given so far was made or failed (and logged).
    static void flush();
};
