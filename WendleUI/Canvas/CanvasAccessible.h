#pragma once
#include <QAccessibleWidget>
#include <QHash>
#include <QUuid>

namespace wendle {

class BoardCanvas;

// What assistive programs see of the canvas: the board with its sections and
// cards as children in reading order, each with its role, name, place on
// screen and whether it is picked; pressing one picks it.
class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(BoardCanvas* canvas);
    ~CanvasAccessible() override;
    // Installs the factory that gives every canvas this interface; once is enough.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    BoardCanvas* canvas() const;
    QAccessibleInterface* childFor(const QUuid& id) const;

    mutable QHash<QUuid, QAccessible::Id> children_;
};

}  // namespace wendle
