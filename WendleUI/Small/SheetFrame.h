#pragma once
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace wendle {

// The column of a sheet that shows one thing: a header row of the title (it
// takes the room left) and "Done" as the default button (Return presses it),
// a divider across, then the body, kept at the top when it holds nothing.
struct SheetFrame {
    QHBoxLayout* header = nullptr;
    QPushButton* done = nullptr;
    QVBoxLayout* body = nullptr;

    // Lays out `sheet` with the header inset by `inset` on every side.
    static SheetFrame make(QDialog& sheet, QWidget* title, const QString& doneWords, int inset, int spacing);
};

}  // namespace wendle
