#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

class QMessageBox;

namespace wendle {

// The two questions before a project moves: sending it to the other computer
// and taking it back. Each is up while its request stands (askSendAway,
// askTakeBack); confirming clears the request first and then starts the move,
// so a second press starts nothing; Cancel and Escape only clear it.
namespace HandoffQuestions {

void registerWith(SheetPresenter& presenter);
// The question's box for the standing request; none when nothing is asked.
QMessageBox* moveQuestion(WendleModel& model, QWidget* parent);
QMessageBox* takeBackQuestion(WendleModel& model, QWidget* parent);

}  // namespace HandoffQuestions
}  // namespace wendle
