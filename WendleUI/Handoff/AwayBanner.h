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
// any of its boards. On a narrow window the sentence ends in "…" where it is
// cut, and its tip is the whole sentence.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    // The sentence's second part cut with "…" to its room, the whole sentence
    // as the tip while it is cut.
    void fitRest();

    WendleModel& model_;
    QUuid board_;
    QUuid project_;
    Form form_ = Form::none;
    QLabel* lead_;
    QLabel* rest_;
    QString restWhole_;  // the second part as written, whatever is shown
    QProgressBar* bar_;
    QPushButton* button_;
};

}  // namespace wendle
