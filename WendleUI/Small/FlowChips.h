#pragma once
#include <QString>
#include <QWidget>
#include <vector>

namespace wendle {

class FlowChip;

// A row of choice chips that wraps onto further lines, 6 apart. The row keeps
// no choice of its own: its owner says which chip is on in the items and
// changes its own state when `picked` comes (also for the chip already on),
// then gives the items again.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 6;

    struct Item {
        int value = 0;  // tells the chip from the others of the row
        QString title;
        bool selected = false;
    };

    explicit FlowChips(QWidget* parent = nullptr);
    void setItems(const std::vector<Item>& items);
    const std::vector<FlowChip*>& chips() const { return chips_; }
    // The chip with this title; none.
    FlowChip* chip(const QString& title) const;

signals:
    void picked(int value);

private:
    std::vector<FlowChip*> chips_;
};

}  // namespace wendle
