#pragma once
#include "WendleModel/Search/SearchHit.h"

#include <QFrame>
#include <QUuid>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace wendle {

class SearchRow;
class WendleModel;

// The floating "Search this board" panel over the board: a field with a
// close button and, once the query has two characters, a rule and the first
// 40 hits (or "Nothing found"). The hits are asked for again at every change
// of the model, so typing, board edits and newly read picture words show at
// once. Return chooses the first hit, a click on a row its hit; Escape or the
// close button turn the model's search off. Made anew each time it is shown:
// the query starts empty, the field takes the keyboard, and the words in the
// board's pictures start being read.
class SearchPanel final : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kMostRows = 40;
    static constexpr int kListHeight = 320;

    SearchPanel(WendleModel& model, const QUuid& board, QWidget* parent = nullptr);
    const QUuid& board() const { return board_; }
    QLineEdit* field() const { return field_; }
    QToolButton* closeButton() const { return close_; }
    const std::vector<SearchRow*>& rows() const { return rows_; }
    QScrollArea* list() const { return list_; }
    QLabel* nothingFound() const { return nothing_; }
    // Whether the rule and a list (or "Nothing found") are shown below the field.
    bool showsResults() const;
    // Gives the keyboard to the field, its text all picked.
    void focusField();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab go round the field, the close button and the rows; the
    // board's own Tab would pick its cards from here.
    bool focusNextPrevChild(bool next) override;

private:
    void follow();
    void showRows(const std::vector<SearchHit>& hits);
    // The list as high as its rows, up to the most it may be.
    void fitList();
    void chooseFirst();
    void choose(std::size_t index);
    void applyColours();

    WendleModel& model_;
    QUuid board_;
    QWidget* header_;
    QLabel* glass_;
    QLineEdit* field_;
    QToolButton* close_;
    QScrollArea* list_;
    QWidget* rowsHolder_;
    QVBoxLayout* rowsColumn_;
    QLabel* nothing_;
    std::vector<SearchRow*> rows_;
    std::vector<SearchHit> hits_;  // the rows' hits, in row order
    bool started_ = false;
    // Return was pressed on this text before its hits had come: the first is chosen when they land.
    std::optional<QString> choosing_;
};

}  // namespace wendle
