#pragma once
#include <QImage>
#include <QString>

namespace PlanningFixture {

// What zbarimg, a reader of its own, reads in a picture (the first code's text), or empty.
QString readCode(const QImage& picture);

}  // namespace PlanningFixture
