#pragma once
#include <QLayout>
#include <QList>

namespace wendle {

// The storyboard's grid: as many columns as fit, each 230 to 320 wide and 14
// apart, left-aligned; rows 18 apart, each as high as its tallest item, the
// items at the top of their cells. Items keep the order they were added in.
class StoryGridLayout final : public QLayout {
public:
    static constexpr int kLeast = 230;
    static constexpr int kMost = 320;
    static constexpr int kColumnGap = 14;
    static constexpr int kRowGap = 18;

    explicit StoryGridLayout(QWidget* parent = nullptr);
    ~StoryGridLayout() override;

    // Columns and their width for a width.
    static int columnsFor(int width);
    static int columnWidthFor(int width);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    // Puts `to` in the place of `from`; false when `from` is not here.
    bool put(QWidget* from, QWidget* to);
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> items_;
};

}  // namespace wendle
