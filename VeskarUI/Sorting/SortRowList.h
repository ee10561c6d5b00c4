#pragma once
#include <QListView>
#include <optional>

// A list of the sort window's rows: a click anywhere on a row, or Space on the
// focused row, presses it. Up and Down move between rows; Tab leaves the list;
// Return and Escape go on to the window's footer. The list is as tall as its
// rows when `fitRows` is set, so the column around it scrolls or stacks.
// When the rows are replaced, the keyboard stays on the row of the same key
// (`keyRole`), and that row (else the top one, while scrolled) stays where it
// was on screen.
class SortRowList : public QListView {
    Q_OBJECT
public:
    explicit SortRowList(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
    void setKeyRole(int role) { keyRole_ = role; }
    void setFitRows(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rowPressed(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The row held in place across a replacement of the rows.
    struct Anchor {
        QVariant key;
        int top = 0;
        bool current = false;
    };
    void holdAnchor();
    void restoreAnchor();

    bool fitRows_ = false;
    int keyRole_ = -1;
    std::optional<Anchor> anchor_;
};
