#pragma once
#include <QString>

namespace wendle::PhoneWords {

// The problem a first upload that failed for another reason than the share
// service's own leaves under the phone key.
QString notOnline();
// The step of a first send while the board goes up after the shot list.
QString addingBoard();

}  // namespace wendle::PhoneWords
