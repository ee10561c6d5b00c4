#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>

namespace wendle {

class BoardSections;
class BoardShots;
class BoardVideos;

// What the user picks on a board and what the pick does: the marquee,
// Shift-click, moving and dragging the marked things, Delete (which chooses
// what the key means from the focus) and Space on a picked video. The pick
// itself is the host's focus fields, which say their own changes, so this
// object keeps no state of its own; changes of the pick are never undo steps,
// moving and deleting are one each through the host's change path.
class BoardPicking final : public QObject {
    Q_OBJECT

public:
    BoardPicking(FeatureHost& host, BoardVideos& videos, BoardSections& sections, BoardShots& shots,
                 QObject* parent = nullptr);
    ~BoardPicking() override;

    // ---- Picking in bulk ----
    // The pick becomes what the rectangle meets: top-level cards (measured
    // heights, else their kind's), free lines with both ends inside, and the
    // pictures of mosaic sections. Nothing for an unknown board.
    void selectArea(const Rect& area, const CardHeights& heights, const QUuid& board);
    // Shift-click: the selection joins the marked things, then the id is added or taken out.
    void toggleMarked(const QUuid& id);
    // Moves the marked top-level cards and lines, one undo step.
    void moveMarked(double dx, double dy, const QUuid& board);

    // ---- Group drags (BoardPickingGroups.cpp) ----
    // True when at least two things are marked and the id is one of them.
    bool movesWithMarked(const QUuid& id) const;
    // The end of a drag of the marked things by (dx, dy), let go at `at`: over
    // a picture section the marked pictures and image cards join it; elsewhere
    // the marked top-level cards and lines move and the marked section pictures
    // become image cards where their tiles stood. One undo step, never merged
    // with typing before or after it, none when nothing changes; the pick is
    // emptied either way.
    void dropGroup(const QUuid& board, double dx, double dy, Point at);

    // ---- Deleting (BoardPickingDeleting.cpp) ----
    // Delete: the focused hero video, else the picked section, else the focused
    // call-sheet row, else the focused shot frame, else the pick, else the picked shot.
    void deletePicked(const QUuid& board);
    // The marked and selected cards, lines and section pictures into the trash
    // in one undo step; the boards their board cards opened stand on their own.
    void deleteSelection(const QUuid& board);
    // A Cut's own things into the trash in one undo step, once its clip is
    // written: the pick is not read, and loses them only while the board is in front.
    void deleteCut(const std::set<QUuid>& ids, const QUuid& board);

    // ---- Picked boxes (BoardPickingBoxes.cpp) ----
    // The focused hero video's index and value, when its box is picked and not typed in.
    std::optional<std::pair<std::size_t, HeroVideo>> pickedHeroVideo(const QUuid& board) const;
    // The section and key of the focused call-sheet row of a logistics section.
    std::optional<std::pair<QUuid, QString>> pickedLogisticsRow(const QUuid& board) const;
    // Space: plays or pauses the picked hero video, else the selected video
    // card's; false when no live player shows it.
    bool togglePickedVideo(const QUuid& board);

private:
    // Lets go of a typed box, a picked section and a picked shot.
    void letGoOfOtherPicks();
    // The things off the board into its trash, one undo step; the pick is left alone.
    void takeOff(const std::set<QUuid>& ids, const QUuid& board);

    FeatureHost& host_;
    BoardVideos& videos_;
    BoardSections& sections_;
    BoardShots& shots_;
};

}  // namespace wendle
