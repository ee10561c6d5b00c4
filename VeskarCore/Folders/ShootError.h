#pragma once
#include "Common/Problem.h"

#include <QString>
#include <exception>
#include <string>

namespace NewShoot {

// Why a new-project or add-to-project plan can't be carried out. The subject is
// the path or name the kind speaks of; empty for the others.
enum class PlanProblemKind {
    notPluggedIn,            // the mount point isn't a plugged-in drive; subject: the mount point
    folderSetup,             // the drive's folder setup has a problem; subject: as the setup's problem
    missingKeptFolder,       // a folder the setup keeps above the clients is missing; subject: its path
    topOfDrive,              // the setup would put new projects at the top of the drive
    badName,                 // a client, project or camera folder name can't be a folder name; subject: the name
    reservedName,            // the name is kept at the top of a drive for cameras or the drive; subject: the name
    sameCameraFolders,       // two camera folders share a name
    samePhotoCameraFolders,  // two photo camera folders share a name
    sameFolders,             // two folders to make share a path (a camera named as a folder beside it); subject: the path
    nothingToFile,           // nothing on the card needs a project folder, or adding
    projectExists,           // a project of that name is already there; subject: the project folder name
    sameDateProject,         // an unnamed project beside one of the same date; subject: that project's path
    projectGone,             // the project isn't on the drive any more; subject: the project's name
    notAProject,             // the path isn't a project folder of the setup; subject: the path
    noFreeCameraFolder,      // every lettered camera folder name is taken; subject: the short camera name
    cameraQuestion,          // Veskar can't tell whether a body is the one of a folder; subject: the body's key
    unknown,                 // read back from a plan's JSON form, which keeps only the sentences
};
using PlanProblem = Problem<PlanProblemKind>;

// A refusal of a shoot-folder operation: `description` is the whole sentence
// the user reads, `kind` what happened, for callers that act on it.
struct ShootError : std::exception {
    enum class Kind {
        notConfirmed,  // the user hasn't confirmed (or hasn't said to make the folders above)
        wrongDrive,    // not the working drive (for backup folders: not a backup drive plugged in)
        changed,       // the drive's setup, the plan or the project changed since the preview
        problems,      // the plan or the layout has problems; the description holds them all
        outside,       // a folder outside where this operation may make folders
        exists,        // the name is taken
        notAFolder,    // something other than a folder is where a folder is needed
        missing,       // a folder this needs isn't there
        fenced,        // the write fence refused a folder
        badName,       // the name can't be used
        wrongPlace,    // a new folder on this computer goes only in Pictures or Desktop
        noTopFolder,   // the layout has no top folder to make
        notMade,       // the folder wasn't there after it was made
        nameRefused,   // the drive's file system can't hold the folder's name (a character it forbids, or too long)
        unusable,      // a picked folder can't be a folder Veskar works from
    };

    Kind kind;
    QString description;
    QString subject;  // the folder, path or name the refusal is about; empty when none
    qsizetype made;   // folders made before a refusal part-way through ("Stopped: …")

    ShootError(Kind kind, QString text, QString subject = {}, qsizetype made = 0)
        : kind(kind), description(std::move(text)), subject(std::move(subject)), made(made),
          utf8_(description.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::string utf8_;
};

// The refusal sentences several shoot-folder operations share.
inline QString notConfirmedText() { return QStringLiteral("Not created: the user hasn't confirmed."); }
inline QString onlyOnWorkingDriveText() { return QStringLiteral("Not created: folders can only be made on your working drive."); }
// The start of a refusal that names what wasn't made, or why.
inline QString notMadeStart() { return QStringLiteral("Not made: "); }

}  // namespace NewShoot
