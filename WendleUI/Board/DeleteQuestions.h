#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <vector>

class QMessageBox;

namespace wendle {

// The questions before a shot, a section or a call-sheet row with the user's
// work in it goes: a Delete button that deletes and a Cancel button that
// Escape presses too. Either answer clears the question.
namespace DeleteQuestions {

void registerWith(SheetPresenter& presenter);
// The question's box, for the asked thing on the open board; none when nothing is asked.
QMessageBox* shotQuestion(WendleModel& model, QWidget* parent);
QMessageBox* sectionQuestion(WendleModel& model, QWidget* parent);
QMessageBox* rowQuestion(WendleModel& model, QWidget* parent);

}  // namespace DeleteQuestions
}  // namespace wendle
