#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace wendle {

// A grid of named colour swatches, three across; a click on one hands its
// key to `pick` (none: the item that takes the colour away). It marks no item.
class SwatchPicker final : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString name;
        std::optional<QString> hex;  // none: no colour, drawn struck through
        std::optional<QString> key;
    };
    SwatchPicker(std::vector<Item> items, std::function<void(const std::optional<QString>&)> pick,
                 QWidget* parent = nullptr);
};

}  // namespace wendle
