#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

// A one-line text in a narrow place: its font made smaller (a pixel at a time
// for a font sized in pixels, else half a point) down to `smallest`, until the
// whole text fits the room; cut with "…" only when even that is too wide.
struct FittedText {
    QFont font;
    QString text;

    static FittedText fit(const QString& text, QFont font, double room, double smallest);
    // The text on one line, cut with "…" to the room: a line break in it (a
    // name pasted from several lines) stands as a space, never as a second line.
    static QString elidedLine(const QString& text, const QFont& font, double room);
    // The text with each line break in it standing as a space.
    static QString oneLine(const QString& text);
    // The flags that draw such a line in its own direction, as its first
    // letter reads, at the left edge: a line of Hebrew or Arabic cut short
    // then ends in "…" at its left, where its reader stops, and not beside
    // its first word.
    static int leftInOwnDirection(const QString& line);
    // The text wrapped to `width` on at most `most` lines: between words, and
    // inside a word too long for a line; at its line breaks too. The last line
    // is cut with "…" when more text follows. No limit for `most` below 1.
    static QStringList lines(const QString& text, const QFont& font, double width, int most);
    // The text with each word wider than `widest` (a pasted address) broken
    // across lines where it must, for a box that breaks lines between words
    // alone and would cut such a word off.
    static QString wordsBroken(const QString& text, const QFont& font, double widest);
};
