#pragma once
#include <QLayout>
#include <QList>

// A row of buttons that keeps every button whole: the buttons stand side by
// side in their order and, where the width runs out, go on in a further row
// below, each at its own size. Items are centred on their row.
class FlowRow : public QLayout {
public:
    explicit FlowRow(QWidget* parent = nullptr);
    ~FlowRow() override;

    void insertWidget(int index, QWidget* widget);
    // The width the row takes with every visible item on one line.
    int oneLineWidth() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect`, moving them only when `apply`; the height used.
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
};
