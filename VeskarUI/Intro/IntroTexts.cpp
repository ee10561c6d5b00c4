/*
 * Puts the intro's sentences together from the values passed in and keeps no state. Sizes are
 * worded by Texts::sizeText, and the word for the machine comes from PlatformWords.
 */
#include "VeskarUI/Intro/IntroTexts.h"

#include "Common/PlatformWords.h"
#include "VeskarUI/Kit/Texts.h"

#include <QKeySequence>

namespace IntroTexts {

QString useDrive(const QString& name) {
    // A drive named "A&B" gives "Use A&&B", which a button draws as "Use A&B".
    return QStringLiteral("Use ") + Texts::titleText(name);
}

QString computerOptionDetail(const std::optional<int64_t>& freeBytes) {
    QString line = QStringLiteral("Keep your footage in a folder on this ") + PlatformWords::computer;
    // A missing value leaves this part out, while zero is a known amount and is still shown.
    if (freeBytes) line += QStringLiteral(" \u00B7 ") + Texts::sizeText(*freeBytes) + QStringLiteral(" free");
    return line;
}

QString lockLine(bool online) {
    // The + signs bind tighter than ?:, so each branch is a whole sentence with its own full stop.
    return online ? QStringLiteral("Cards are only ever read. Your footage never leaves this ") + PlatformWords::computer +
                        QStringLiteral(".")
                  : QStringLiteral("Cards are only ever read. Nothing leaves your ") + PlatformWords::computer +
                        QStringLiteral(".");
}

QString sortExplanation(bool keyHeld) {
    const QString text = QStringLiteral("Music, LUTs and fonts you download, copied into the project's Assets folder.");
    if (!keyHeld) return text;
    // The shortcut is spelled from this literal, not from the registered key, so the two must be
    // kept the same.
    const QString keys = QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B).toString(QKeySequence::NativeText);
    return text + QStringLiteral(" Press ") + keys + QStringLiteral(" any time.");
}

QString allSetSubtitle(const std::optional<QString>& driveName) {
    // Just a missing name picks this sentence; an empty one would leave a gap in the other.
    if (!driveName)
        return QStringLiteral("Plug in your working drive any time. Veskar asks what it's for, then sets up its folders.");
    return QStringLiteral("Plug in a card and Veskar shows straight away whether it's all on ") + *driveName +
           QStringLiteral(".");
}

QString willBeMadeAt(const QString& pathWords) {
    return QStringLiteral("Will be made at: ") + pathWords;
}

QString freeOf(int64_t freeBytes, int64_t totalBytes) {
    return Texts::sizeText(freeBytes) + QStringLiteral(" free of ") + Texts::sizeText(totalBytes);
}

QString spaceNote(int64_t reserveBytes) {
    return QStringLiteral("Veskar checks the space before every copy, and always leaves ") + Texts::sizeText(reserveBytes) +
           QStringLiteral(" free so your ") + PlatformWords::computer + QStringLiteral(" keeps running smoothly.");
}

}  // namespace IntroTexts
