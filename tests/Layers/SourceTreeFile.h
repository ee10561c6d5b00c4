#pragma once
// The small source trees the layer checks read and are tried on: one file
// written with its folders, and every line of the sources under a folder.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>

inline void writeSourceFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

// Calls `line` with each line of every .h and .cpp under `top`/`folder`, in
// file name order, with the file's path relative to `top` and the line's
// number from 1. A file that cannot be read is added to `problems`.
inline void forEachSourceLine(const QDir& top, const QString& folder, QStringList& problems,
                              const std::function<void(const QString& file, int number, const QString& line)>& line) {
    QDirIterator it(top.filePath(folder), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            problems << top.relativeFilePath(file) + QStringLiteral(" cannot be read");
            continue;
        }
        QTextStream in(&f);
        int number = 0;
        while (!in.atEnd()) line(top.relativeFilePath(file), ++number, in.readLine());
    }
}
