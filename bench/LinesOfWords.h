#pragma once
#include <QString>

// Lines of words of about `letters` letters in all, as a script or a shot list
// copied from a document.
inline QString linesOfWords(qint64 letters) {
    const QString line = QStringLiteral("Shot %1: the quay at first light, long lens, fog if we get it, two fishermen.\n");
    QString text;
    for (int i = 0; text.size() < letters; ++i) text += line.arg(i);
    return text;
}
