#pragma once
#include "VeskarUI/Kit/SetupHeading.h"

// The heading of a question page: 21 px bold and a 13.5 px detail, 5 px apart.
class Question : public SetupHeading {
    Q_OBJECT
public:
    Question(const QString& title, const std::optional<QString>& detail, QWidget* parent = nullptr);
};
