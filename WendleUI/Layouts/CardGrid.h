#pragma once
#include <QWidget>
#include <vector>

namespace wendle {

// Cards in as many columns as fit at least `minimum` wide with `spacing`
// between them, each row as tall as its tallest card, cards top-aligned;
// its height follows its width.
class CardGrid : public QWidget {
    Q_OBJECT
public:
    CardGrid(double minimum, int spacing, QWidget* parent = nullptr);
    // Replaces the cards; the grid takes them.
    void setCards(std::vector<QWidget*> cards);
    const std::vector<QWidget*>& cards() const { return cards_; }
    int columns(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the cards for the width; gives the height used.
    int place(int width, bool move) const;

    double minimum_;
    int spacing_;
    std::vector<QWidget*> cards_;
};

}  // namespace wendle
