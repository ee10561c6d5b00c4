#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

struct Check2Result;

// The backup state of any file or folder of the working drive, from one backup
// check: how many files at or below each path are on no backup drive, how many
// wait for their copy to be confirmed, and which backup drives hold each project.
struct BackupMarks {
    enum class State { backedUp, notBackedUp, checking };

    struct Mark {
        State state = State::backedUp;
        QString text;
        bool operator==(const Mark&) const = default;
    };

    // Path → files at or below it on no backup drive ("" is the whole drive).
    QHash<QString, int> missing;
    // Path → files at or below it whose backup copy is not confirmed yet.
    QHash<QString, int> waiting;
    // Project path → the backup drives that hold all of it.
    QHash<QString, QStringList> on;

    BackupMarks() = default;
    explicit BackupMarks(const Check2Result& result);

    // The mark of one row of the drive's listing; nothing for an empty folder.
    // Folder counts are grouped as the user's locale groups them.
    std::optional<Mark> mark(const QString& path, bool isFolder, int fileCount) const;

    bool operator==(const BackupMarks&) const = default;
};
