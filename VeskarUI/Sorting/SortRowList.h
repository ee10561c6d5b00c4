#pragma once
#include <QListView>

// A list of the sort window's rows: a click anywhere on a row, or Space on the
// focused row, presses it. Up and Down move between rows; Tab leaves the list;
// Return and Escape go on to the window's footer. The list is as tall as its
// rows when `fitRows` is set, so the column around it scrolls or stacks.
class SortRowList : public QListView {
    Q_OBJECT
public:
    explicit SortRowList(QWidget* parent = nullptr);
    void setFitRows(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rowPressed(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool fitRows_ = false;
};
