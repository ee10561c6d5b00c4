#pragma once
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QUuid>

class QMenu;
class QWidget;

namespace wendle {

struct Board;
struct BoardSection;
struct StudioSettings;
class BoardScene;
class CallSheetItem;
class SectionTextEditor;
class WendleModel;

// The call sheets of the shown board's logistics sections, kept as children
// of the sections' items in line with the board, the model's active box, the
// studio's settings for clients and the read-only switch. A press on a row's
// label picks it; a press on its value starts typing in it, every change
// written through to the section's text, the section growing to its rows.
// The right-click menu deletes a row (asking first when it is written in)
// and brings deleted rows back.
class CallSheets final {
public:
    CallSheets(WendleModel& model, BoardScene& scene);

    // After the section items are drawn.
    void follow();
    CallSheetItem* sheet(const QUuid& section) const;
    CallSheetItem* sheetAt(QPointF scenePoint) const;
    // The editor over the row typed in; none while no row of the section is.
    SectionTextEditor* editor(const QUuid& section) const;
    // A press on an editable board; false when it hit no row. True with
    // `toEditor` set when the press goes on to the editor (the caret moves).
    bool press(QPointF scenePoint, bool& toEditor);
    // The menu of a row (an empty key: of the empty-state text).
    QMenu* menu(const QUuid& section, const QString& key, QWidget* parent);
    // A logistics section just changed (sized by hand, a row brought back) or
    // shown shorter than its rows is made as tall as its rows need at its
    // width, within the same undo step (when shown: with none).
    void makeRoom(const QUuid& section, const QUuid& board);
    // A copy of the board whose call sheets are each at least as tall as the
    // rows shown need at their width (those a client sees, or every row kept
    // on a board away on the other computer): a read-only view cannot make
    // that room on the board itself.
    static Board withRoomForRows(const Board& board, const StudioSettings& settings, bool forClients);
    // A row picked (typing: typed in), as a press on its label (its value) does.
    void pick(const QUuid& section, const QString& key, bool typing);

private:
    void followEditor(CallSheetItem& sheet);
    void bringBack(const QUuid& section, const QString& key, const QUuid& board);
    void write(const QUuid& section, const QString& key, const QString& text);
    void done(const QUuid& section, const QString& key);
    void growToRows(BoardSection& section, const Board& board, const QString& typedKey) const;

    WendleModel& model_;
    BoardScene& scene_;
};

}  // namespace wendle
