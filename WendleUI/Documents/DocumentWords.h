#pragma once
#include <QString>

namespace wendle::DocumentWords {

// The viewer's header when its card is gone.
QString document();
QString done();
// A document other than a PDF whose text could not be read.
QString unreadable();

}  // namespace wendle::DocumentWords
