/*
 * Fixed wording for the write-up, built afresh on each call with no state kept. Where a sentence
 * names the machine, PlatformWords::computer fills it in, so the button's help and the sheet's
 * lead call it the same thing.
 */
#include "WendleUI/WriteUp/WriteUpWords.h"

#include "Common/PlatformWords.h"

namespace wendle::WriteUpWords {

QString writeItUp() { return QStringLiteral("Write it up"); }

QString writeItUpHelp() {
    return QStringLiteral("Turn your notes into something ready for the client, in your voice. Written on your %1; "
                          "you choose whether to use it.")
        .arg(PlatformWords::computer);
}

QString heading(const QString& label) { return QStringLiteral("Write up %1").arg(label); }

QString lead() {
    return QStringLiteral("Written on your %1 in your voice. Nothing is sent anywhere, and nothing changes until you use it.")
        .arg(PlatformWords::computer);
}

QString yourNotes() { return QStringLiteral("Your notes"); }
QString writtenUp() { return QStringLiteral("Written up"); }
QString writing() { return QStringLiteral("Writing\u2026"); }

// Needs at least one entry, since an empty list would leave a gap after "Check:". One entry gives
// "Check: 9 isn't in your notes", two give "Check: 9, 14:30 aren't in your notes".
QString check(const QStringList& unsupported) {
    return QStringLiteral("Check: %1 %2 in your notes")
        .arg(unsupported.join(QStringLiteral(", ")),
             unsupported.size() == 1 ? QStringLiteral("isn't") : QStringLiteral("aren't"));
}

QString canChange() { return QStringLiteral("You can change it before using it."); }
QString keepMine() { return QStringLiteral("Keep mine"); }
QString tryAgain() { return QStringLiteral("Try again"); }
QString useThis() { return QStringLiteral("Use this"); }

}  // namespace wendle::WriteUpWords
