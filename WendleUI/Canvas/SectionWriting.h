#pragma once
#include <QPointF>
#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

struct Board;
class BoardScene;
class SectionTextItem;
class WendleModel;

// The words written on the board's sections: the text places of every shown
// section kept as children of the section's item, in line with the board, the
// model's active box and the read-only switch. A click on a text panel puts
// the caret in it; a click on a text box makes it the active box, typed in.
// Every edit goes to the section's text through one board change, which the
// model folds into the typing's undo step.
class SectionWriting final {
public:
    SectionWriting(WendleModel& model, BoardScene& scene);

    // After the section items are drawn.
    void follow();
    // One section's places, for the size its item shows now.
    void follow(const QUuid& section);
    // The text place under a scene point, topmost first.
    SectionTextItem* placeAt(QPointF scenePoint) const;
    SectionTextItem* place(const QUuid& section, const QString& key) const;
    // A press on a text place of an editable board. True when the press goes
    // on to the place's editor (the caret lands where it was pressed).
    bool press(SectionTextItem& target, QPointF scenePoint);
    // A press anywhere else on the board ends the typing in a text panel.
    void pressElsewhere(QPointF scenePoint);

private:
    void followSection(const Board& board, const QUuid& section);
    void write(const QUuid& section, const QString& key, const QString& text);
    // The height the words a place's editor holds now need: its section's,
    // title strip included, for a text panel, the box's own for a box; none
    // for a place with no editor.
    std::optional<double> wordsNeed(const QUuid& section, const QString& key) const;
    void done(const QUuid& section, const QString& key);

    WendleModel& model_;
    BoardScene& scene_;
    // Where the press that made a box active fell: its caret goes there.
    std::optional<QPointF> pendingClick_;
};

}  // namespace wendle
