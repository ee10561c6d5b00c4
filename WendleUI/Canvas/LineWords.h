#pragma once
#include <QString>

namespace wendle {

// Every sentence of a line's menu and label.
namespace LineWords {

QString arrows();
QString noArrows();
QString oneEnd();
QString bothEnds();
QString line();
QString solid();
QString dashed();
QString thin();
QString usual();
QString bold();
QString colour();
QString curve();
QString straight();
QString addLabel();
QString editLabel();
QString deleteLine();
QString labelPlaceholder();

}  // namespace LineWords
}  // namespace wendle
