#pragma once
#include "WendleUI/Board/ToolUse.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <vector>

namespace wendle {

class FormatStrip;
class PresetsPanel;
class ToolButton;
class WendleModel;

// The column of tools beside the board: the thirteen tools (separators
// above Place and Board) and Presets in a list that scrolls when the window
// is short (the format strip in its place while a box, a card being typed in
// or picked cards are worked on), then the Trash with the count of what waits in it. A tool's click
// adds at the model's place for it, a drag carries it onto the canvas.
class AddBar final : public QWidget {
    Q_OBJECT
public:
    AddBar(WendleModel& model, QWidget* parent = nullptr);
    void showBoard(const QUuid& board);
    // What the tools reach beyond the model (the movie chooser, the colour panel).
    void setReach(ToolUse::Reach reach) { reach_ = std::move(reach); }
    // Opens the board's trash; unset, the Trash item only counts.
    void setOpenTrash(std::function<void(const QUuid&)> open) { openTrash_ = std::move(open); }

    ToolButton* tool(const QString& tag) const;
    ToolButton* presetsButton() const { return presets_; }
    ToolButton* trashButton() const { return trash_; }
    PresetsPanel* presetsPanel() const { return panel_; }
    // The tool list's names in order, with "—" for each separator.
    QStringList listed() const;
    // The format tools shown in place of the tool list while something is
    // being typed in or is picked.
    FormatStrip* strip() const { return strip_; }
    bool showsStrip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    WendleModel& model_;
    QUuid board_;
    ToolUse::Reach reach_;
    std::function<void(const QUuid&)> openTrash_;
    std::vector<ToolButton*> tools_;
    QWidget* list_;
    QWidget* toolsScroll_;
    QWidget* stripScroll_;
    FormatStrip* strip_;
    ToolButton* presets_;
    ToolButton* trash_;
    PresetsPanel* panel_;
};

}  // namespace wendle
