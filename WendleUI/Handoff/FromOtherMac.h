#pragma once
#include "Common/Date.h"
#include "WendleModel/WendleModel.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace wendle {

// The block on Home of the boards the user's other computer has left on the
// share service for this one: a row each, with its size and when it was
// sent, and "Bring It Here" or the bringing's progress. Absent, taking no
// room, while nothing waits.
class FromOtherMac : public QWidget {
    Q_OBJECT
public:
    // How long ago a moment was, in the words Home uses.
    using RelativeTime = std::function<QString(Date)>;
    FromOtherMac(WendleModel& model, RelativeTime when, QWidget* parent = nullptr);

    // The rows as shown, for the views' tests and the screenshots.
    struct Row {
        QUuid id;
        QString title;
        QString subtitle;
        QWidget* row = nullptr;
        QWidget* button = nullptr;  // none while it is being brought here
        QString progress;           // the progress line while it is
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    void follow();

    WendleModel& model_;
    RelativeTime when_;
    QVBoxLayout* list_;
    std::vector<Row> rows_;
};

}  // namespace wendle
