#pragma once
#include "WendleModel/Sharing/SendProgress.h"

#include <QWidget>

class QProgressBar;

namespace wendle {

class PlanningLabel;

// The line of a running send: its words ("Uploading · 1.5 of 24 MB") in
// digits of one width, so the count does not shake as it grows, and a bar
// 120 wide of how much has gone.
class SendingLine final : public QWidget {
    Q_OBJECT
public:
    explicit SendingLine(QWidget* parent = nullptr);
    void showProgress(const SendProgress& progress);
    QString text() const;
    QProgressBar* bar() const { return bar_; }

private:
    PlanningLabel* words_;
    QProgressBar* bar_;
};

}  // namespace wendle
