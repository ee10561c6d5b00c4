#pragma once
#include "VeskarUI/Setup/ReviewCards.h"

#include <QWidget>

class LinkButton;
class QLabel;

// One card of the review page: what a question page decided, in words, with
// "Change" to go back to that page.
class SummaryCard : public QWidget {
    Q_OBJECT
public:
    SummaryCard(const ReviewCards::Card& card, QWidget* parent = nullptr);
    void setCard(const ReviewCards::Card& card);
    LinkButton* change() const { return change_; }

signals:
    void changeClicked(ReviewCards::Page page);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ReviewCards::Card card_;
    QLabel *label_, *value_, *detail_;
    LinkButton* change_;
};
