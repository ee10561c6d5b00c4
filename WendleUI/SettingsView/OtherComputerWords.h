#pragma once
#include <QString>

namespace wendle {

// The sentences of the settings section for the user's other computer and
// its key dialogs.
namespace OtherComputerWords {

QString section();
QString notSetUp();
QString setUp();
// The key file is there and gives no key (the model's sentence, which a move also says).
QString keyUnreadable();
QString note();
QString makeKey();
QString useKey();
QString forgetKey();
// The dialog that shows a new key once.
QString newKeyTitle();
QString newKeyNote();
QString copy();
QString copied();
QString done();
// The dialog that takes the other computer's key.
QString useKeyTitle();
QString useKeyPrompt();
QString useKeyButton();
QString notAKey();
QString cancel();
// The question before the key goes.
QString forgetTitle();
QString forgetMessage();
QString forgetButton();
// The question before a new key takes the place of a key file that cannot be read.
QString replaceTitle();
QString replaceMessage();
QString replaceButton();

}  // namespace OtherComputerWords

}  // namespace wendle
