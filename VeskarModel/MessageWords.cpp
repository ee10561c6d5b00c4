/*
 * Builds each sentence from a name, an error text or both, and keeps no state. An empty error text
 * is replaced by a stock phrase, so no sentence ends in a blank reason.
 */
#include "VeskarModel/MessageWords.h"

namespace MessageWords {

QString failed(FailureKind kind, const QString& name, const QString& detail) {
    const QString what = detail.isEmpty() ? QStringLiteral("Unknown error") : detail;
    // A refusal drops the name even when one is given, because its text already reads as a full
    // sentence.
    if (kind == FailureKind::refused || name.isEmpty()) return what;
    return name + QStringLiteral(": ") + what;
}

QString notCheckedAfterCopy(const QString& name, const QString& detail) {
    const QString what = detail.isEmpty() ? QStringLiteral("Unknown error") : detail;
    return name + QStringLiteral(": The copy worked, but Veskar couldn't check the card again, so don't format it yet. ") +
           what;
}

QString settingNotSaved(const QString& detail) {
    const QString what = detail.isEmpty() ? QStringLiteral("Unknown error") : detail;
    // The reason goes inside the brackets, so "disk full" reads "couldn't be saved (disk full), so
    // it holds only until Veskar quits."
    return QStringLiteral("That setting couldn't be saved (") + what +
           QStringLiteral("), so it holds only until Veskar quits.");
}

QString plugInWorkingFirst() { return QStringLiteral("Plug in your working drive first."); }

QString notMade(const QString& detail) {
    // No name is added here, so the fallback has to be a whole sentence by itself.
    return detail.isEmpty() ? QStringLiteral("Not created: something went wrong.") : detail;
}

QString notReadBack(const QString& name) {
    return QStringLiteral("Veskar couldn't read \u201C") + name +
           QStringLiteral("\u201D back from its catalog, so its folders can't be set up yet. Set them up later in Settings.");
}

}  // namespace MessageWords
