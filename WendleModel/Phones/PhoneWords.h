#pragma once
#include <QString>

namespace wendle::PhoneWords {

// The problem a first upload that failed for another reason than the share
// service's own leaves under the phone key.
QString notOnline();

}  // namespace wendle::PhoneWords
