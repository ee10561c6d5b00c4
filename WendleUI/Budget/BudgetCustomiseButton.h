#pragma once
#include "WendleUI/Small/SteadyPicture.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QUuid>

namespace wendle {

class BudgetCustomise;
class BudgetItem;
class WendleModel;

// The "Customise" button at the right of an editable budget block's top row:
// a click opens the customise panel under it (a second click closes it). The
// canvas's Tab stops on it; Space or Return then opens the panel.
class BudgetCustomiseButton final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double kHeight = 22;

    // The button of the block (made, placed or taken away); `model` none: no
    // button, the board is read-only.
    static BudgetCustomiseButton* follow(BudgetItem* block, WendleModel* model, const QUuid& board, const QUuid& section);
    // The button inside an item (a section and its budget block); none when it has none.
    static BudgetCustomiseButton* within(const QGraphicsItem* holder);

    BudgetCustomiseButton(WendleModel& model, QGraphicsItem* parent);
    // The open panel; none while it is closed.
    BudgetCustomise* panel() const;
    // Opens the panel under the button as the view shows it.
    void open(QWidget* view);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double width() const;
    void paintFace(QPainter& p, QWidget* widget);
    // Drawn anew, its picture too.
    void redraw();

    WendleModel& model_;
    QUuid board_;
    QUuid section_;
    bool dark_ = false;
    QPointer<BudgetCustomise> panel_;
    SteadyPicture picture_;
};

}  // namespace wendle
