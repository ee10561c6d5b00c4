#include "VeskarUI/Kit/QuestionText.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"

#include <QFont>
#include <QMessageBox>

namespace {

constexpr double kLongestName = 12 * QuestionText::kWidestWord;

}  // namespace

QString QuestionText::quoted(const QString& name) {
    // In the font the question is written in.
    return FittedText::elidedLine(name, QFont(), kLongestName);
}

void QuestionText::set(QMessageBox& box, const QString& windowTitle, const QString& question) {
    // A name in it shows as written: "[*]" is no not-saved mark, a line break no second line.
    box.setWindowTitle(Look::plainTitle(FittedText::elidedLine(windowTitle, box.font(), 2 * kWidestWord)));
    box.setText(FittedText::wordsBroken(question, box.font(), kWidestWord));
}
