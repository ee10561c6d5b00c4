#pragma once
#include <QFrame>
#include <QUuid>
#include <vector>

namespace wendle {

class PresetRow;
class WendleModel;

// The add bar's presets: a popup listing the empty sections a board can
// take, in the presets' order. A click on an available row adds its section
// where the model places it and closes the popup; a drag carries it to the
// board. Rows for sections the board may hold once and already holds are
// dimmed.
class PresetsPanel final : public QFrame {
    Q_OBJECT
public:
    PresetsPanel(WendleModel& model, QWidget* parent = nullptr);
    // Rows brought in line with the board, then shown beside `button` (its
    // place on the screen), the button that opens and closes it.
    void open(const QUuid& board, const QRect& button);
    const std::vector<PresetRow*>& rows() const { return rows_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void follow();

    WendleModel& model_;
    QUuid board_;
    QRect button_;
    std::vector<PresetRow*> rows_;
};

}  // namespace wendle
