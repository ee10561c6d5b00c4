#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace wendle {

// The user's own word list for spelling ("Add to Dictionary"): one word a
// line, UTF-8, sorted. Plain file steps, run off the GUI thread.
class PersonalWords {
public:
    // "spelling-words.txt" in the program's data folder.
    static QString defaultPath();
    // The words in the file; none when there is no file yet. Nothing (logged)
    // when a file is there but cannot be read as a word list.
    static std::optional<QStringList> read(const QString& path);
    // Writes the file's words and `words` together, replacing the file only
    // once the whole new list is on disk. A list that is there but cannot be
    // read is never replaced. False, with the reason in `error`, when nothing
    // was written.
    static bool keep(const QString& path, const QStringList& words, QString* error);
};

}  // namespace wendle
