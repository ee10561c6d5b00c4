#pragma once
// Small folder trees for the set-up window's tests: each path is made below
// the root; a path whose last part has an extension is a file of a few bytes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline bool makeTree(const QString& root, const QStringList& paths) {
    for (const QString& path : paths) {
        const QString full = root + u'/' + path;
        if (QFileInfo(path).suffix().isEmpty()) {
            if (!QDir().mkpath(full)) return false;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(full).path())) return false;
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly) || f.write("footage") != 7) return false;
    }
    return true;
}

// The names at the top of a folder, hidden ones and lost+found left out, sorted.
inline QStringList topNames(const QString& root) {
    QStringList names = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("lost+found"));
    return names;
}
