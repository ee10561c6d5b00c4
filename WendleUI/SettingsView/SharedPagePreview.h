#pragma once
#include "WendleModel/WendleModel.h"

#include <QWidget>

namespace wendle {

// A miniature of the top of a shared page: the studio mark beside a sample
// board title over a rule and three empty picture wells, with a faint shadow.
class SharedPagePreview : public QWidget {
    Q_OBJECT
public:
    explicit SharedPagePreview(WendleModel& model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace wendle
