#pragma once
#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace wendle {

// Items at their own sizes, left to right in lines, wrapping where the width
// runs out: lines are left- and top-aligned, `spacing` between items and
// between lines. An item at the start of a line never wraps, even when it is
// wider than the line (it overflows). Asked for a size with no width, the
// layout wraps at 700 and is as wide as its widest line.
class WrapLayout : public QLayout {
public:
    static constexpr int kUnboundedWidth = 700;

    explicit WrapLayout(int spacing, QWidget* parent = nullptr);
    ~WrapLayout() override;

    // The size the items take: the width given (none: the widest line, wrapping
    // at 700) by the lines' height; no items are 0 high.
    static QSize measure(const std::vector<QSize>& items, std::optional<int> width, int spacing);
    // Where each item goes inside `bounds`, wrapping at its right edge.
    static std::vector<QRect> placeIn(const std::vector<QSize>& items, const QRect& bounds, int spacing);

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
    std::vector<QSize> itemSizes() const;

    QList<QLayoutItem*> items_;
};

}  // namespace wendle
