#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Makes a hand-made tree of folders and empty files under `root`: an entry that
// ends with "/" is a folder, any other a file (its folders are made too).
inline void makeTree(const QString& root, const QStringList& entries) {
    for (const QString& e : entries) {
        const QString path = root + u'/' + e;
        if (e.endsWith(u'/')) {
            ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
            continue;
        }
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
}
