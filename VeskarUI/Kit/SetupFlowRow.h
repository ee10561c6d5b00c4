#pragma once
#include <QLayout>
#include <QList>
#include <optional>

// The set-up pages' wrapping row: children left to right at their own sizes,
// a new line when the next child does not fit, the same spacing between
// children and between lines. A child wider than the line stays first on its
// line and is given the line's width (no less than its least), to cut its
// text in rather than run past the row. Without a width the row measures itself 500 wide; with
// one, exactly that wide.
class SetupFlowRow : public QLayout {
public:
    explicit SetupFlowRow(int spacing, QWidget* parent = nullptr);
    ~SetupFlowRow() override;

    // The row's size for a proposed width (none: unspecified).
    QSize measure(std::optional<int> width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return measure(width).height(); }
    QSize sizeHint() const override { return measure(std::nullopt); }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

private:
    // Walks the children over a line from `left` to `right`; places them when `apply`. The height used.
    int walk(int left, int top, int right, bool apply) const;

    QList<QLayoutItem*> items_;
};
