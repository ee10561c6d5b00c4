#pragma once
#include "Common/Date.h"

#include <QString>

namespace wendle {

// A moment relative to now in the English words of a named, wide relative
// date: "now", "1 minute ago", "2 hours ago", "yesterday", "3 days ago",
// "last week", "5 months ago", "in 2 hours", "tomorrow". The largest whole unit
// elapsed is named.
QString relativeDate(Date then, Date now);

}  // namespace wendle
