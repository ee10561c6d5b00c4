#pragma once
#include <QString>
#include <QStringList>

namespace wendle {

// Every sentence of the write-up: its button on a box and its sheet.
namespace WriteUpWords {

// The button in a box's caption row, and its help.
QString writeItUp();
QString writeItUpHelp();
// The sheet's heading, for the box's name ("Write up Goal"), and the line under it.
QString heading(const QString& label);
QString lead();
// The two columns' captions, and what the right one says while the writer works.
QString yourNotes();
QString writtenUp();
QString writing();
// The note under the columns: the numbers and times the notes never gave
// ("Check: 9 isn't in your notes"), or that the text may still be changed.
QString check(const QStringList& unsupported);
QString canChange();
// The buttons.
QString keepMine();
QString tryAgain();
QString useThis();

}  // namespace WriteUpWords
}  // namespace wendle
