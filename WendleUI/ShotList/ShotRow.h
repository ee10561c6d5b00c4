#pragma once
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotList/ShotColumns.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QColor>
#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

namespace wendle {

class MustChip;
class PlainField;
class ShotDescription;
class ShotDim;
class ShotFrame;
class ShotHandle;
class ShotTick;

// One shot in the shot table, written in place: every field's change goes to
// the model at once (Setup trimmed and in capitals, empty as none). A click
// on the number, the frame or the row's own space picks the shot; the row is
// the drop zone that puts a dragged shot in front of it (upper half) or
// behind it (lower half). Rows are kept per shot and shown anew on a change.
class ShotRow final : public QWidget {
    Q_OBJECT
public:
    ShotRow(ShotListContext& context, const Shot& shot, QWidget* parent = nullptr);
    // The shot as the model has it now; nothing is redrawn that did not change.
    void follow(const Shot& shot, bool zebra);
    const Shot& shot() const { return shot_; }
    bool zebra() const { return zebra_; }
    bool picked() const;

    ShotHandle* handle() const { return handle_; }
    ShotTick* tick() const { return tick_; }
    QLabel* number() const { return number_; }
    ShotFrame* frame() const { return frame_; }
    ShotDescription* description() const { return description_; }
    MustChip* chip() const { return chip_; }
    QToolButton* framingButton() const { return framing_; }
    QToolButton* movementButton() const { return movement_; }
    // The single-line field of a column (angle, lens, fps, length, audio, talent, setup).
    PlainField* field(ShotColumns::Position column) const;

    // Setup as typed: trimmed of spaces (of any script) and tabs and in capitals; none when empty.
    static std::optional<QString> setupFrom(const QString& typed);
    // The height of the row of `shot` `width` wide, without making it.
    static int heightFor(const Shot& shot, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void build();
    QToolButton* menuButton(bool framing);
    void change(const std::function<void(Shot&)>& edit);
    // What the row paints under its cells.
    QColor backdrop() const;

    ShotListContext& context_;
    Shot shot_;
    bool zebra_ = false;
    bool shownOnce_ = false;
    ShotHandle* handle_ = nullptr;
    ShotTick* tick_ = nullptr;
    QLabel* number_ = nullptr;
    ShotFrame* frame_ = nullptr;
    ShotDescription* description_ = nullptr;
    MustChip* chip_ = nullptr;
    QToolButton* framing_ = nullptr;
    QToolButton* movement_ = nullptr;
    std::array<PlainField*, ShotColumns::kCount> fields_{};
    QWidget* cells_ = nullptr;
    ShotDim* dim_ = nullptr;
};

}  // namespace wendle
