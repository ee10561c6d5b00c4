#pragma once
#include <QString>
#include <map>

// The backup check of one working drive. Only what opening a project beside its
// backup reads is here so far.
struct Check2Result {
    // One project folder of the working drive.
    struct Project {
        QString path;  // relative to the working drive's root; empty for the root itself
        // Backup drive name to the path, relative to that drive's root, of the same folder there.
        std::map<QString, QString> sameFolderOn;
        bool operator==(const Project&) const = default;
    };
};
