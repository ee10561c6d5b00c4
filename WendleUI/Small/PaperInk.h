#pragma once
#include <QColor>
#include <QFont>

namespace wendle {

// The colours and font of printed pages (the PDFs, the shot list's A4 pages):
// paper is always light, whatever the window's appearance.
namespace PaperInk {

QColor ink();
QColor soft();
QColor faint();
QColor well();
QColor rule();

// The planning font at a size in points (its digits are all one width).
QFont font(double points, QFont::Weight weight, double tracking = 0);

}  // namespace PaperInk
}  // namespace wendle
