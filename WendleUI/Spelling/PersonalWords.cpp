/*
 * Reads and writes a word list kept as plain text. keep() goes through read() first, and the
 * answer decides what may happen: an empty list lets a new file be made, while nullopt stops the
 * write.
 */
#include "WendleUI/Spelling/PersonalWords.h"

#include "Platform/Folders.h"
#include "WendleUI/Spelling/SpellingLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace wendle {

QString PersonalWords::defaultPath() {
    return Platform::applicationSupportFolder() + QStringLiteral("/spelling-words.txt");
}

std::optional<QStringList> PersonalWords::read(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone needs isSymLink() to be noticed; it
    // then fails below rather than passing for a list not made yet.
    if (!info.exists() && !info.isSymLink()) return QStringList();
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSpelling) << "the word list" << path << "cannot be read:" << (info.isFile() ? file.errorString() : QStringLiteral("not a file"));
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        qCWarning(lcSpelling) << "the word list" << path << "is not UTF-8 text";
        return std::nullopt;
    }
    QStringList words;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Trimming also drops the carriage return of a file with Windows line ends.
        const QString word = line.trimmed();
        if (!word.isEmpty()) words << word;
    }
    return words;
}

bool PersonalWords::keep(const QString& path, const QStringList& words, QString* error) {
    std::optional<QStringList> all = read(path);
    if (!all) {
        *error = QStringLiteral("the list there cannot be read, so it is left as it is");
        return false;
    }
    *all << words;
    all->sort();
    all->removeDuplicates();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("its folder cannot be made");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.write(all->join(QLatin1Char('\n')).toUtf8() + '\n');
    // commit() also fails when an earlier write did, so the result of write() needs no check of
    // its own.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace wendle
