#pragma once
#include "WendleUI/ShotList/ShotListContext.h"

#include <QAbstractButton>

namespace wendle {

// The end of a scene: in the table the row "Add a shot to Scene N", on the
// storyboard the dashed "Add a shot" tile. A click opens the add-shot sheet
// for the scene; a shot dropped on it goes last in the scene, and while one
// hovers it shows where (a blue bar along the row's top, a blue dashed edge).
class SceneAddButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { row, tile };
    SceneAddButton(ShotListContext& context, Style style, QWidget* parent = nullptr);
    void setIndex(int index);
    int index() const { return index_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShotListContext& context_;
    Style style_;
    int index_ = -1;
};

}  // namespace wendle
