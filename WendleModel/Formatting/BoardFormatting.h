#pragma once
#include "WendleCore/Board/RichEdit.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QUuid>
#include <functional>

namespace wendle {

// The Format menu's commands on rich text: to the note being typed in, through
// the hook the views set, else to the picked notes of the board in front, one
// undo step of its own through the host's change path.
class BoardFormatting final : public QObject {
    Q_OBJECT

public:
    explicit BoardFormatting(FeatureHost& host, QObject* parent = nullptr);
    ~BoardFormatting() override;

    // A Format menu command: to the note being typed in, else to the picked
    // notes of the board in front. False when neither is there.
    bool format(RichFormatCommand command);
    // The edit on the whole text of every picked note card of the board, as one
    // undo step of its own; false when no picked card of the board is a note.
    bool formatCards(const RichEdit& edit, const QUuid& board);
    // Set by the views: applies an edit to the note editor that has the
    // keyboard, false when none has it.
    void setFormatHook(std::function<bool(const RichEdit&)> hook);

private:
    FeatureHost& host_;
    std::function<bool(const RichEdit&)> formatHook_;
};

}  // namespace wendle
