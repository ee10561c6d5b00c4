/*
 * Keeps the wording for the other computer's settings row and its dialogs in one place. Each
 * function returns a fixed sentence, except the one for an unreadable key, which passes on the
 * model's own. Several sentences lean on each other, so changing one may call for changing its
 * partner.
 */
#include "WendleUI/SettingsView/OtherComputerWords.h"

#include "WendleModel/Handoff/HandoffWords.h"

namespace wendle::OtherComputerWords {

QString section() { return QStringLiteral("Your other computer"); }
QString notSetUp() { return QStringLiteral("Not set up"); }
QString setUp() { return QStringLiteral("Set up"); }
QString keyUnreadable() { return HandoffWords::keyUnreadable(); }
QString note() {
    return QStringLiteral("Both computers need the same key to move boards between them. The share server only ever "
                          "holds what the key has sealed.");
}
QString makeKey() { return QStringLiteral("Make a key\u2026"); }
QString useKey() { return QStringLiteral("Use a key from your other computer\u2026"); }
QString forgetKey() { return QStringLiteral("Forget the key\u2026"); }
QString newKeyTitle() { return QStringLiteral("Your key"); }
QString newKeyNote() {
    return QStringLiteral("Type or paste this on your other computer. Anyone who has it can open the boards you move.");
}
QString copy() { return QStringLiteral("Copy"); }
// Takes the place of "Copy" on the same button once the key has been copied.
QString copied() { return QStringLiteral("Copied"); }
QString done() { return QStringLiteral("Done"); }
QString useKeyTitle() { return QStringLiteral("Use a key from your other computer"); }
QString useKeyPrompt() {
    // Names the settings section by its title, so it must change together with section().
    return QStringLiteral("Type or paste the key your other computer shows under Your other computer.");
}
QString useKeyButton() { return QStringLiteral("Use Key"); }
QString notAKey() {
    return QStringLiteral("That isn't a key from Veskar Wendle. Copy it again from your other computer.");
}
QString cancel() { return QStringLiteral("Cancel"); }
QString forgetTitle() { return QStringLiteral("Forget the key?"); }
QString forgetMessage() {
    // The two pieces are joined as they stand, so the space ending the first one keeps "set" and
    // "it" apart.
    return QStringLiteral("This computer won't be able to move boards to or from your other computer until you set "
                          "it up again.");
}
// The button that really forgets the key; forgetKey() labels the one that opens the question.
QString forgetButton() { return QStringLiteral("Forget Key"); }
QString replaceTitle() { return QStringLiteral("Replace the key file?"); }
QString replaceMessage() {
    // Asked just when the key's state is unreadable, which is why it warns that the old file may
    // still matter.
    return QStringLiteral("The key file on this computer couldn't be read, but it may still hold the only copy of "
                          "the key your computers share. A new key takes its place for good.");
}
QString replaceButton() { return QStringLiteral("Replace Key"); }

}  // namespace wendle::OtherComputerWords
