#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// The place of a shot's row or tile that is not made yet, because it lies
// far from what the list shows: as high as the row or tile will be, so the
// list scrolls as it will, and in the keyboard's order, where the first
// focus it takes makes the row or tile and hands the focus on to it. The
// Shots tab makes rows and tiles as they come near the screen.
class ShotStandIn final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { row, tile };
    // `wake` makes the row or tile in its place; it is told why the focus came.
    using Wake = std::function<void(ShotStandIn& standIn, Qt::FocusReason reason)>;
    ShotStandIn(Kind kind, const Shot& shot, Wake wake, QWidget* parent = nullptr);

    void follow(const Shot& shot, bool zebra);
    const Shot& shot() const { return shot_; }
    bool zebra() const { return zebra_; }
    // Laid out at least once: its place in the list is known.
    bool placed() const { return testAttribute(Qt::WA_Resized); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    Kind kind_;
    Shot shot_;
    bool zebra_ = false;
    Wake wake_;
    // Layouts ask again and again, at a few widths: the last answers are kept until the shot changes.
    mutable std::vector<std::pair<int, int>> measured_;
    mutable std::optional<QSize> hint_;
};

}  // namespace wendle
