/*
 * Lays cards out in equal columns through place(), which either only measures, for
 * heightForWidth(), or also moves the cards, after a resize or a new set.
 */
#include "WendleUI/Layouts/CardGrid.h"

#include <algorithm>

namespace wendle {

CardGrid::CardGrid(double minimum, int spacing, QWidget* parent) : QWidget(parent), minimum_(minimum), spacing_(spacing) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardGrid::setCards(std::vector<QWidget*> cards) {
    for (QWidget* old : cards_) {
        old->hide();
        // Deletion waits for the event loop, so a card's own signal may lead here. A card passed
        // in again would still be deleted.
        old->deleteLater();
    }
    cards_ = std::move(cards);
    for (QWidget* card : cards_) {
        card->setParent(this);
        card->show();
    }
    place(width(), true);
    updateGeometry();
}

int CardGrid::columns(int width) const {
    // Each column but the last brings a gap, hence the spacing on both sides: minimum 200, spacing
    // 10 and width 620 give 630 / 210 = 3.
    return std::max(1, int((width + spacing_) / (minimum_ + spacing_)));
}

int CardGrid::place(int width, bool move) const {
    const int n = columns(width);
    const double cell = (width - spacing_ * (n - 1)) / double(n);
    int y = 0;
    for (std::size_t start = 0; start < cards_.size(); start += std::size_t(n)) {
        const std::size_t end = std::min(cards_.size(), start + std::size_t(n));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) rowHeight = std::max(rowHeight, cards_[i]->heightForWidth(int(cell)));
        if (move)
            for (std::size_t i = start; i < end; ++i) {
                const int column = int(i - start);
                const int x = int(column * (cell + spacing_));
                // The width runs to the rounded right edge: at width 411, two columns with spacing
                // 10 get 200 and 201 and fill the row.
                cards_[i]->setGeometry(x, y, int((column + 1) * (cell + spacing_) - spacing_) - x,
                                       cards_[i]->heightForWidth(int(cell)));
            }
        y += rowHeight + spacing_;
    }
    // Takes back the gap added after the last row.
    return cards_.empty() ? 0 : y - spacing_;
}

int CardGrid::heightForWidth(int width) const { return place(width, false); }

QSize CardGrid::sizeHint() const { return {int(minimum_), heightForWidth(int(minimum_))}; }

QSize CardGrid::minimumSizeHint() const { return {int(minimum_), 0}; }

void CardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
}

}  // namespace wendle
