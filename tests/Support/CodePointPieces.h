#pragma once
#include <QChar>
#include <QString>

// Every code point from `start` to `start + 255` (no surrogates), each third one
// followed by marks of different classes (out of order, a character whose
// decomposition is marks, marks beyond the first plane): a piece of text for
// checking a normalisation against Qt's, piece by piece over all of Unicode.
// `spaced`: a space after each code point and its marks, and only the code
// points Qt's tables know.
inline QString codePointPiece(char32_t start, bool spaced = false) {
    static const QString marks[] = {QStringLiteral("\u0301\u0316"), QStringLiteral("\u0344\u0323"),
                                    QStringLiteral("\u0F73\u0F71"), QStringLiteral("\U0001D165\u0301")};
    QString piece;
    for (char32_t c = start; c < start + 256; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (spaced && QChar::unicodeVersion(c) == QChar::Unicode_Unassigned) continue;
        piece += QString::fromUcs4(&c, 1);
        if (c % 3 == 0) piece += marks[(c / 3) % 4];
        if (spaced) piece += u' ';
    }
    return piece;
}
