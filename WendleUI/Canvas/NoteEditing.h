#pragma once
#include "WendleUI/RichText/RichEditor.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QUuid>

namespace wendle {

class BoardScene;
class CardItem;
class WendleModel;

// The note being written on the board: while the model's `editing` names a
// note card of the shown board, that card holds an editor in place of its
// text. Every edit goes to the model as the card's new text; Escape ends the
// writing. The model's Format commands reach the editor while it has the
// keyboard.
class NoteEditing final : public QObject {
public:
    NoteEditing(WendleModel& model, BoardScene& scene);
    // Gives back the model's hooks when it holds them.
    ~NoteEditing() override;

    // Only the live canvas's editing takes them: the model's check for
    // typing (which merges the keystrokes into one undo step), its Format
    // commands, and the end of typing before a project is sent away. A scene
    // drawn for paper or a preview never does.
    void takeModelHooks();

    // Brings the editor in line with the model's `editing` and the card's text.
    void follow();
    RichEditor* editor() const;
    // Whether a scene point falls on the editor.
    bool writingAt(QPointF scenePoint) const;

private:
    void open(const QUuid& card);
    void close();
    // The click that started the writing, in scene points, taken once.
    std::optional<RichEditor::Click> takeClick() const;
    // The height of the text being written, at least one line.
    static double writingHeight(const QPointer<RichEditor>& editor);

    WendleModel& model_;
    BoardScene& scene_;
    // Whether the model is still there when the editing goes.
    QPointer<QObject> modelAlive_;
    QPointer<RichEditor> editor_;
    QUuid card_;
    QUuid board_;
    // The card item told the editor's height, and the height it was told.
    CardItem* writingItem_ = nullptr;
    double writingHeight_ = 0;
};

}  // namespace wendle
