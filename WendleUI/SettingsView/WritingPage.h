#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace wendle {

class PageHeader;
class PlanningLabel;

// The writing voice page: samples of the user's own writing, whether the other
// boards count as samples, the words never to use; each edit written at once.
// Below them the address of the writing server on this computer and the
// writer's status, looked at again whenever the page shows or the address
// changes.
class WritingPage : public QWidget {
    Q_OBJECT
public:
    WritingPage(WendleModel& model, std::function<void()> back, QWidget* parent = nullptr);
    PageHeader* header() const { return header_; }
    QPlainTextEdit* samples() const { return samples_; }
    QCheckBox* learnSwitch() const { return learn_; }
    QLineEdit* avoidField() const { return avoid_; }
    QLineEdit* serverField() const { return server_; }
    // Shown while the address last typed could not be kept.
    PlanningLabel* serverProblem() const { return serverProblem_; }
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    void showWriter();

    WendleModel& model_;
    PageHeader* header_;
    QPlainTextEdit* samples_;
    QCheckBox* learn_;
    QLineEdit* avoid_;
    QLineEdit* server_;
    PlanningLabel* serverProblem_;
    PlanningLabel* status_;
};

}  // namespace wendle
