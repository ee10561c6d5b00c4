#pragma once
#include <QString>

namespace wendle {

// Every sentence of filling a board from a brief: the board's toolbar button and the sheet.
namespace BriefSheetWords {

// The toolbar button and its help.
QString fromABrief();
QString fromABriefHelp();
// The sheet's heading and the line under it.
QString heading();
QString lead();
// The first face: the paste box, the file row, the main button.
QString pasteHere();
QString chooseFile();
QString chooseMessage();
// The open panel's kinds of file.
QString chooseKinds();
// The file note: "Read from <name>", or what may be dropped.
QString readFrom(const QString& name);
QString fileKinds();
QString keepWhole();
QString keepWholeHelp();
QString reading();
QString fillTheBoard();
// The review list and its buttons.
QString notInTheBrief();
QString replaces();
QString alreadyFilled();
QString backToBrief();
// "Add 3 to the board".
QString addToBoard(qsizetype chosen);
QString cancel();
// The proposal's tick, for the keyboard and screen readers: "Use Goal".
QString use(const QString& label);

}  // namespace BriefSheetWords
}  // namespace wendle
