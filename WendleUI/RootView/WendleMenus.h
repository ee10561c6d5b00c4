#pragma once
#include "WendleUI/Keys/KeyBindings.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace wendle {

class BoardView;
class WendleRootView;

// The planning area's commands in the main window's menu bar: the File
// menu's board command (moving the board's project to the other computer, or
// taking it back), the Edit items, a Format and an Arrange menu, the View
// menu's zoom and the keyboard shortcuts under Help. They are in the bar only while the planning area is
// in front; their keys come from the binding table. Text being typed in takes
// the edit items and Undo before the board does; under a dialog over the
// window the board takes none of them.
class WendleMenus final : public QObject {
    Q_OBJECT
public:
    WendleMenus(WendleRootView& root, QMenuBar& bar, QObject* parent = nullptr);
    ~WendleMenus() override;
    void setActive(bool active);
    bool isActive() const { return active_; }
    QMenu* fileMenu() const { return file_; }
    QMenu* editMenu() const { return edit_; }
    QMenu* formatMenu() const { return format_; }
    QMenu* arrangeMenu() const { return arrange_; }
    QMenu* viewMenu() const { return view_; }
    // Every item that carries a key, with the binding it stands for.
    QList<QAction*> items() const;

private:
    using Command = KeyBindings::Command;
    void build();
    QAction* add(QMenu* menu, const QString& title, std::optional<Command> keys, std::function<void()> act);
    void addFile();
    void addEdit();
    void addFormat();
    void addArrange();
    void addView();
    void follow();
    void followBoardCommand();
    // The items of the board in front follow it: with none (another screen,
    // the Shot list tab, something over the board) they would act on nothing
    // and are disabled. While the board on screen is away on the other
    // computer the items that would change it are disabled, but for the edits
    // of a text being typed in. Arrange's items follow the pick besides: with
    // too few loose cards picked they would move nothing.
    void followBoard();
    // What the zoom items act on: the client preview's sheet while it shows,
    // else a board on screen with nothing over it; none: they are disabled.
    enum class ZoomTarget { none, board, preview };
    ZoomTarget zoomTarget() const;
    void followZoom();
    // A zoom command on its target, unless a dialog is over the window.
    void zoom(Command command);
    void routeEdit(Command command, std::optional<QKeySequence::StandardKey> standard);
    void routeUndo(bool redo);
    // The board view while its board is in front, with no dialog over the window.
    BoardView* board() const;
    // A modal dialog is up over the window (a sheet, an alert, a chooser): the
    // board and the view beneath take no command; text typed in it still takes
    // the edit items and Undo.
    bool underSheet() const;

    WendleRootView& root_;
    QPointer<QMenuBar> bar_;
    QMenu* file_ = nullptr;
    QMenu* edit_ = nullptr;
    QMenu* format_ = nullptr;
    QMenu* arrange_ = nullptr;
    QMenu* view_ = nullptr;
    QAction* move_ = nullptr;
    QAction* addNext_ = nullptr;
    QAction* helpSeparator_ = nullptr;
    QAction* shortcuts_ = nullptr;
    std::vector<QAction*> zoomItems_;
    std::vector<QAction*> boardLooks_;    // only look at the board in front
    std::vector<QAction*> boardChanges_;  // change the board in front whatever has the keyboard
    std::vector<QAction*> textEdits_;     // change the board unless a text has the keyboard
    std::vector<QAction*> aligns_;        // change the board when two loose cards are picked
    std::vector<QAction*> spreads_;       // change the board when three loose cards are picked
    bool active_ = false;
};

}  // namespace wendle
