#pragma once
#include "WendleCore/Board/RichEdit.h"
#include "WendleUI/FormatStrip/StripTarget.h"

#include <QWidget>
#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace wendle {

class PopTile;
class ToolButton;
class WendleModel;

// The column of format tools the add bar shows while a box, a card being
// typed in or picked cards are what the user works on: the fill colour (a
// wheel and a grid of fills), for note cards the text tools and the text
// colour and highlight tiles, and "Done". Made afresh when what it works on
// changes shape; its on-states follow the model and the typing looks.
class FormatStrip final : public QWidget {
    Q_OBJECT
public:
    FormatStrip(WendleModel& model, QWidget* parent = nullptr);
    ~FormatStrip() override;
    // Works on the target from now on, made afresh when its shape changed.
    void showFor(const StripTarget& target);
    const StripTarget& target() const { return target_; }

    // The strip shown that holds the keyboard (a tool tabbed to), if any.
    static FormatStrip* withKeyboard();
    // A Format command (its menu item, its keys) while the keyboard is on a
    // tool: it goes where the strip's own tools send theirs.
    void format(RichFormatCommand command);

    QString title() const;
    // The fill grid's buttons in order, the text tools in order, the tiles.
    const std::vector<QAbstractButton*>& fills() const { return fills_; }
    const std::vector<ToolButton*>& tools() const { return tools_; }
    QAbstractButton* fillWheel() const { return fillWheel_; }
    QAbstractButton* wordsWheel() const { return wordsWheel_; }
    PopTile* coloursTile() const { return colours_; }
    PopTile* highlightTile() const { return highlight_; }
    ToolButton* doneButton() const { return done_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void buildColourColumn(QVBoxLayout& column);
    void buildTextSection(QVBoxLayout& column);
    void refresh();
    void send(const RichEdit& edit);
    void applyFill(const std::optional<QString>& key);
    void openFillWheel();
    void openWordsWheel();
    static bool wheelOpen();
    void reopenWheel();
    void finish();

    WendleModel& model_;
    StripTarget target_;
    QString shape_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QLabel* title_ = nullptr;
    QAbstractButton* fillWheel_ = nullptr;
    QAbstractButton* wordsWheel_ = nullptr;
    std::vector<QAbstractButton*> fills_;
    std::vector<std::optional<QString>> fillKeys_;
    std::vector<ToolButton*> tools_;
    PopTile* colours_ = nullptr;
    PopTile* highlight_ = nullptr;
    ToolButton* done_ = nullptr;
};

}  // namespace wendle
