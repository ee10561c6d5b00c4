#pragma once
#include <QString>

class QMessageBox;

// The words of a question or alert that quotes a user's name or title, kept
// on the screen however long the name: a word of it wider than a line (a
// pasted address) broken across lines, a name as long as a pasted page cut
// with "…", and the window's title cut to what a window manager can show.
struct QuestionText {
    // The widest a word of a question may be: the box's line is at least this
    // wide on any screen it fits.
    static constexpr double kWidestWord = 300;

    // The name as a question quotes it: cut with "…" after a dozen of the
    // question's narrowest lines laid end to end, so that the box keeps its
    // buttons on the screen.
    static QString quoted(const QString& name);
    // Gives the box its window title, cut to twice the widest word (the box
    // is made at least as wide as its title), and its question, each word of
    // it too wide for a line broken where it must be.
    static void set(QMessageBox& box, const QString& windowTitle, const QString& question);
};
