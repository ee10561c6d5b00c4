#pragma once
#include <QAccessibleInterface>
#include <QPointer>
#include <QUuid>

class QGraphicsItem;

namespace wendle {

class BoardCanvas;

// One section or card of the canvas as an accessible child: a list item for
// a card, a group for a section; its press action picks it.
class CanvasItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CanvasItemAccessible(BoardCanvas* canvas, const QUuid& id);
    const QUuid& id() const { return id_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QGraphicsItem* item() const;

    QPointer<BoardCanvas> canvas_;
    QUuid id_;
};

}  // namespace wendle
