#pragma once
#include <QString>

namespace wendle {

// What filling a board from a brief tells the user.
namespace BriefWords {

QString noBoxes();
QString nothingMatched();
QString fileUnreadable();

}  // namespace BriefWords
}  // namespace wendle
