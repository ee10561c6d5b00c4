/*
 * A SetupHeading with its sizes fixed and its own object name.
 */
#include "VeskarUI/Kit/Question.h"

Question::Question(const QString& title, const std::optional<QString>& detail, QWidget* parent)
    : SetupHeading(title, detail, Sizes{21, 13.5, 5}, parent) {
    setObjectName(QStringLiteral("question"));
}
