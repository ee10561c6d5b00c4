/*
 * Holds the sentences a user reads when a copy fails or is refused. stopText chooses the closing
 * sentence of a run by the error's kind and takes the names of drives and source from the plan.
 * The smaller functions supply wording for single files and refusals, which can reach stopText
 * again as its `reason`.
 */
#include "VeskarCore/Copy/CopyError.h"

#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Drives/PlugInNotes.h"

#include <cstring>

namespace VerifiedCopy {

QString sourceWord(const Plan& plan) {
    if (const auto* backup = plan.from<BackupSource>()) return backup->working.name;
    if (plan.from<FolderSource>()) return QStringLiteral("the original");
    // A plan from neither a backup nor a folder is taken as a card copy.
    return QStringLiteral("the card");
}

QString cardNotPluggedIn(const QString& card) { return QStringLiteral("%1 isn't plugged in. Nothing was copied.").arg(card); }

QString workingDriveNotPluggedIn(const QString& drive) {
    return QStringLiteral("%1 isn't plugged in as your working drive. Nothing was copied.").arg(drive);
}

QString systemText(int errorNumber) {
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not be in the buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    // The text is copied into the QString before the local buffer goes away.
    return QString::fromLocal8Bit(text);
}

// `reason` counts only for the kinds from destinationRefused on; the kinds before it have fixed
// sentences.
QString stopText(const Plan& plan, CopyError::Kind kind, const QString& reason) {
    using K = CopyError::Kind;
    // There is no default, so a compiler that warns about switches can point out a newly added
    // kind.
    switch (kind) {
    case K::cardGone: return QStringLiteral("The copy stopped: %1 was unplugged.").arg(plan.sourceName());
    case K::driveGone: return QStringLiteral("The copy stopped: %1 was unplugged.").arg(plan.target.name);
    case K::driveFull: return QStringLiteral("The copy stopped: %1 is full.").arg(plan.target.name);
    case K::mismatch:
        return QStringLiteral("The copy stopped: a copy didn't match %1, so Veskar removed it.").arg(sourceWord(plan));
    case K::cardChanged:
        // A folder copy rests on no card check, so it asks for another try and not for a new
        // check.
        if (plan.from<FolderSource>())
            return QStringLiteral("The copy stopped: a file in %1 changed while it was being copied. Try again.")
                .arg(plan.sourceName());
        return QStringLiteral("The copy stopped: a file on the card changed since it was checked. Check the card again.");
    case K::cardUnreadable: return QStringLiteral("The copy stopped: a file on %1 couldn't be read.").arg(plan.sourceName());
    case K::nameTaken:
        return QStringLiteral("The copy stopped: a file with the same name appeared in the folder. Veskar never overwrites.");
    case K::nameBusy:
        return QStringLiteral("The copy stopped: another copy is putting a file with the same name into that folder. "
                              "Copy again once it's done.");
    case K::nameRefused:
        return QStringLiteral("The copy stopped: %1 can't hold the name of a file.").arg(plan.target.name);
    case K::stopped: return youStoppedText();
    case K::destinationRefused:
    case K::notOnTarget:
    case K::noMemory:
    // These reasons are only the cause, so they are wrapped into a full sentence.
    case K::other: return PlugInNotes::copyStopped(reason);
    case K::notConfirmed:
    case K::planProblems:
    case K::clashes:
    case K::sourceRefused:
    case K::targetRefused:
    case K::notEnoughSpace:
    // A refusal is already a whole sentence, such as cardNotPluggedIn's, and no copy had begun
    // that could have stopped.
    case K::folderRefused: return reason;
    }
    // Reached only by a value outside the listed kinds.
    return PlugInNotes::copyStopped(reason);
}

QString youStoppedText() { return QStringLiteral("You stopped the copy."); }

QString cardUnpluggedText() { return QStringLiteral("The card was unplugged."); }

QString nameTakenText(const QString& name) { return QStringLiteral("A file called %1 is already in the folder.").arg(name); }

QString nameBusyText(const QString& name) {
    return QStringLiteral("Another copy is putting a file called %1 into that folder right now.").arg(name);
}

}  // namespace VerifiedCopy
