#pragma once
#include <QWidget>

namespace wendle {

// The shot table's row of column titles, laid out by the same columns as its rows.
class ShotTableTitles final : public QWidget {
    Q_OBJECT
public:
    explicit ShotTableTitles(QWidget* parent = nullptr);
    // Where each column starts and how wide it is at a width of the table.
    static std::pair<int, int> column(std::size_t position, int tableWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace wendle
