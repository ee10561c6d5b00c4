#pragma once
#include "VeskarCore/Checks/Check1Result.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace VerifiedCopy {
struct Plan;
}

// The words the offload area shows about one card: where its copies are, what
// the copy button does, and what is left over. Pure functions of their arguments;
// they read neither the catalog nor the clock and may be called from any thread.
namespace Summary {

// --- Folders in words

// The folder that most of the given paths on the target lie in (used with the
// matches of a card's green files): the client, or else the project, or else the
// folder holding each file. Ties go to the alphabetically first; none when no
// path names a folder.
std::optional<QString> copiesFolder(const QStringList& paths, const std::optional<FolderTemplate>& layout);

// A destination folder in words: client › project › last folder
// ("2024/Client work/Acme/2024-05-03 Launch/Footage/A7S" reads
// "Acme › 2024-05-03 Launch › A7S"). A path without parts comes back unchanged.
QString folderWords(const QString& path, const std::optional<FolderTemplate>& layout);

// One group's line in the card view: "Not checked yet", "on <target> · <folder>"
// for a green group, "3 of 10 to copy · Acme › 2024-05-03 Launch" otherwise. The
// folder is the suggestion of a red group and the home folder of any other, shown
// by its last two levels. The counts are the view's, not read from the group.
QString groupStatus(const Check1Result::Group& group, int64_t red, int64_t total, const QString& target,
                    const std::optional<QString>& home, bool checked);

// --- Copy button and what cannot be copied

// "Copy 120 clips and their XML files · 45.2 GB to Acme › 2024-05-03 Launch on Working".
QString copyButton(const VerifiedCopy::Plan& plan, const std::optional<FolderTemplate>& layout);
QString copyButton(const VerifiedCopy::Plan& plan);

// "The other 3 files have nowhere to go yet."; none below 1.
std::optional<QString> leftOver(int64_t files);

// Why a folder the user picked cannot take the card's copies.
QString notAProject(const QString& folder, const QString& drive, const FolderTemplate& layout);

// The ask that follows a copy that exists only on this computer.
QString secondCopyAsk();

}  // namespace Summary
