#pragma once
#include "Common/Date.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/ActiveBox.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

class SendChain;
struct CropJob;

// What a feature object of the planning model reaches of the rest: the boards
// and their one change path, the store, the clock, the camera, what the user is
// told, and the files an edit gives up. The model is the host of every feature
// it owns; a feature includes this header, never the model's.
class FeatureHost {
public:
    using BoardHandle = std::shared_ptr<const Board>;
    using Boards = std::vector<BoardHandle>;

    virtual const Boards& boards() const = 0;
    // The board itself, shared; nothing for an unknown id.
    virtual BoardHandle boardHandle(const QUuid& id) const = 0;
    // One undo step (typing merged), the edited date stamped; nothing for an
    // unknown or away board or a change that leaves it equal.
    virtual void update(const QUuid& board, const std::function<void(Board&)>& change) = 0;
    // The same without undo step or stamp, made inside every kept undo step too.
    virtual void updateQuietly(const QUuid& board, const std::function<void(Board&)>& change) = 0;
    // The same inside the kept undo steps alone: a late correction of a change
    // the user has undone meanwhile, so that Redo brings it back corrected.
    virtual void updateKeptQuietly(const QUuid& board, const std::function<void(Board&)>& change) = 0;
    // updateQuietly, and when the board as it stands is left as it is (the
    // change it corrects was undone meanwhile), updateKeptQuietly.
    virtual void updateQuietlyOrKept(const QUuid& board, const std::function<void(Board&)>& change) = 0;
    // The board hangs below `parent` (none: it is a project), without an undo step.
    virtual void setBoardParent(const QUuid& board, const std::optional<QUuid>& parent) = 0;
    // A discrete command comes: typing never merges into its step.
    virtual void clearLastRecord() = 0;
    // The board point at the middle of the canvas.
    virtual Point camera() const = 0;
    // The board area the canvas shows; none before the canvas is laid out.
    virtual std::optional<Rect> inSight() const = 0;
    virtual Date now() const = 0;
    virtual const std::shared_ptr<Storage>& storage() const = 0;
    // The studio settings as they are now.
    virtual const StudioSettings& settings() const = 0;
    // A sentence for the user (the planning area's alert).
    virtual void setProblem(std::optional<QString> text) = 0;
    // A stored file an edit let go: out of the picture caches now, deleted at
    // quit when nothing uses it.
    virtual void giveUpFile(const QString& file) = 0;

    // ---- What the board search moves to show a hit (Search/) ----
    // The board opens on its board tab.
    virtual void openBoard(const QUuid& board) = 0;
    // The open board's shot list, the shot selected.
    virtual void showShot(const QUuid& shot) = 0;
    // Nothing marked or edited, and the thing (none: nothing) selected.
    virtual void pickOnly(const std::optional<QUuid>& thing) = 0;
    virtual double zoom() const = 0;
    virtual void setZoom(double value) = 0;
    virtual void setCamera(Point value) = 0;

    // ---- What the saved layouts reach (Layouts/) ----
    // A made board as the first project, one undo step on the home screen,
    // opened on its board tab.
    virtual void addProject(BoardHandle board) = 0;

    // ---- What the hero-video jobs reach (Videos/) ----
    // Board y at which free cards begin once a board has sections.
    static constexpr double kSectionsBottom = 1106;
    // The card becomes the selection (box, section and shot let go).
    virtual void setSelection(std::optional<QUuid> value) = 0;

    // ---- What the sub-boards reach (SubBoards/) ----
    // The board or its project is on the user's other computer.
    virtual bool isAway(const QUuid& board) const = 0;
    // One undo step of the board's project (none: of the screen in front),
    // taken before the whole list is replaced.
    virtual void recordUndo(const std::optional<QUuid>& board) = 0;
    // One undo step of the board's project (never folded into typing) for a
    // change that also unlinks board cards of `openers` (as they stand before
    // it), boards that may lie in other projects: undoing it links those
    // cards again, redoing it unlinks them once more.
    virtual void recordUndo(const QUuid& board, Boards openers) = 0;
    // One undo step of the home screen's list, taken before a project goes.
    virtual void recordHomeUndo() = 0;
    // Replaces the whole list; recordUndo first, boardsChanged after.
    virtual void setBoards(Boards value) = 0;
    // The boards changed: saved and shown to live links.
    virtual void boardsChanged() = 0;
    virtual void setEditing(std::optional<QUuid> value) = 0;
    // The board tab, then the screen of the board (none: the home screen).
    virtual void showBoard(const std::optional<QUuid>& board) = 0;

    // ---- What the studio settings reach (Studio/) ----
    // The settings replaced unless equal: published and written at once; a
    // failed write is said in the problem and the change stays in force.
    virtual void putSettings(StudioSettings value) = 0;

    // ---- What the shot list reaches (Shots/) ----
    // The shot picked on the board or in the Shots tab.
    virtual const std::optional<QUuid>& pickedShot() const = 0;
    virtual void setPickedShot(std::optional<QUuid> value) = 0;
    virtual void setActiveBox(std::optional<ActiveBox> value) = 0;
    // The crop sheet opens for the job.
    virtual void openCropJob(const CropJob& job) = 0;
    // Ticks of shots changed since `before`, noted for the crew's phones.
    virtual void noteLocalTicks(const Boards& before) = 0;

    // ---- What the colours reach (Colours/) ----
    // A continuous edit (a drag in the colour panel): like update(), but folded
    // into the last undo step while that is the same edit (`thing` names what
    // it changes) of the same board and recent.
    virtual void updateMerging(const QUuid& board, const QString& thing, const std::function<void(Board&)>& change) = 0;
    // The cards marked as a group pick (selection and editing left alone).
    virtual void setMarked(std::set<QUuid> value) = 0;
    // How long a continuous edit goes on folding into its undo step.
    static constexpr double kMergeWindow = 1.5;

    // ---- What the arranging reaches (Arranging/) ----
    // The card being typed in, if any.
    virtual const std::optional<QUuid>& editing() const = 0;
    // The board's content moved right and down so that nothing lies left of or
    // above 0, without undo step; the camera follows when the board is on screen.
    virtual void growIfNeeded(const QUuid& board) = 0;

    // ---- What the sections reach (Sections/) ----
    // The section picked on its own, and the box being typed in.
    virtual const std::optional<QUuid>& pickedSection() const = 0;
    virtual void setPickedSection(std::optional<QUuid> value) = 0;
    virtual const std::optional<ActiveBox>& activeBox() const = 0;
    // Inside a change of the board: the words just written under `key` in the
    // section, other than by typing, get the room typing them would give
    // (the views' measure); without the views the board stays as it is.
    virtual void makeRoomForWords(Board& board, const QUuid& section, const QString& key) const = 0;

    // ---- What the cards clipboard and the picking reach (Clipboard/, Picking/) ----
    // The board whose canvas is in front: a board screen on its board tab,
    // no sheet over it.
    virtual std::optional<QUuid> boardInFront() const = 0;
    // The pick: the selected card, and the things marked as a group.
    virtual const std::optional<QUuid>& selection() const = 0;
    virtual const std::set<QUuid>& marked() const = 0;

    // ---- What the cards reach (Cards/) ----
    // The board the window shows, on either tab; none on the other screens.
    virtual std::optional<QUuid> boardOnScreen() const = 0;

    // ---- What moving boards reaches (Handoff/) ----
    // Every undo and redo step of the project (none: of the home screen) goes.
    virtual void forgetHistory(const std::optional<QUuid>& project) = 0;
    // The pick lets go of the things, sections, boxes and shots the board in
    // front does not hold (after boards were replaced under it).
    virtual void dropVanishedPicks() = 0;

    // ---- What the sends reach (Sharing/) ----
    // The send chain of the document the board is in (none: the home screen's
    // list), the document made when nothing has made it yet.
    virtual SendChain& sendChain(const std::optional<QUuid>& board) = 0;
    // The send chains of every document there is.
    virtual std::vector<SendChain*> sendChains() = 0;

protected:
    ~FeatureHost() = default;
};

}  // namespace wendle
