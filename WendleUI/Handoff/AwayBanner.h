#pragma once
#include "WendleModel/WendleModel.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace wendle {

// The strip over the board screen's canvas while the board's project is on
// the user's other computer, or on its way: the move's progress, the way
// back ("Take It Back…"), or, once the other computer sent it back, "Bring
// It Here". It takes no room otherwise, and speaks for the whole project on
// any of its boards.
class AwayBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;
    enum class Form { none, progress, away, back };

    AwayBanner(WendleModel& model, QWidget* parent = nullptr);
    void setBoard(const QUuid& board);
    Form form() const { return form_; }
    QString text() const;
    QPushButton* button() const { return button_; }
    QProgressBar* bar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    WendleModel& model_;
    QUuid board_;
    QUuid project_;
    Form form_ = Form::none;
    QLabel* lead_;
    QLabel* rest_;
    QProgressBar* bar_;
    QPushButton* button_;
};

}  // namespace wendle
