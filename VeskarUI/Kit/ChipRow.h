#pragma once
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

// Chips joined by "›", wrapping as a set-up flow row; a chip and the arrow
// after it always stay on one line.
class ChipRow : public QWidget {
    Q_OBJECT
public:
    using Chips = std::vector<std::pair<QString, bool>>;  // text, changes
    explicit ChipRow(const Chips& chips, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
};
