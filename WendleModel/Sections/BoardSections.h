#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/ActiveBox.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

// A board's sections as wholes, and the rows of its call sheets: moved and
// sized by hand or put back in their row, deleted (with a question first when
// something the user wrote or placed would go, at once when they are blank),
// and call-sheet rows taken off and brought back. Each change is an undo step
// of its own through the host's change path; the files of a removed section
// wait for quit, so Undo brings it back whole.
class BoardSections final : public QObject {
    Q_OBJECT

public:
    explicit BoardSections(FeatureHost& host, QObject* parent = nullptr);
    ~BoardSections() override;

    // The focus on one section, every other pick cleared.
    void pickSection(const QUuid& section);

    // ---- The questions asked before deleting ----
    // The section whose delete question is showing.
    const std::optional<QUuid>& askDeleteSection() const;
    void setAskDeleteSection(std::optional<QUuid> value);
    // The call-sheet row whose delete question is showing.
    const std::optional<ActiveBox>& askDeleteRow() const;
    void setAskDeleteRow(std::optional<ActiveBox> value);

    // ---- Deleting ----
    // Asks first when the section holds pictures or text (or is the only hero
    // section of a board with hero videos); else removes it at once.
    void deleteSection(const QUuid& section, const QUuid& board);
    static bool sectionNeedsAsking(const BoardSection& section, const Board& board);
    // The section off the board, one undo step; its files wait for quit.
    void removeSection(const QUuid& section, const QUuid& board);
    static QString sectionDeleteMessage(const BoardSection& section, const Board& board);
    // Asks first when the row holds text; else takes it off at once.
    void deleteRow(const QString& key, const QUuid& section, const QUuid& board);
    void removeRow(const QString& key, const QUuid& section, const QUuid& board);
    void bringBackRow(const QString& key, const QUuid& section, const QUuid& board);

    // ---- Placing ----
    // The section moved (and sized, at least 240 × 260) to `frame`, one undo
    // step: the first placing pins every section at its place in the row,
    // boxes dragged out of the section stay where they are; then the board
    // grows onto the canvas if needed.
    void placeSection(const QUuid& section, const Rect& frame, bool resized, const QUuid& board);
    // Every section back in the default row with its boxes stacked, one undo step.
    void resetSections(const QUuid& board);
    // ---- Preset sections (BoardSectionsPresets.cpp) ----
    // A preset section at its top-left corner, or (no point) in the automatic
    // row when that is clear of cards, else right of the sections, else below
    // everything; one undo step, nothing picked. None when the kind has no
    // preset or may be on a board once and is there already, or the board
    // takes no change (away on the other computer; the picks stay).
    std::optional<QUuid> addPreset(SectionKind kind, std::optional<Point> at, const QUuid& board);
    static bool canAddPreset(SectionKind kind, const Board& board);

    // The section holding the picture.
    std::optional<QUuid> sectionHolding(const QUuid& picture, const QUuid& board) const;

signals:
    // A delete question was asked or answered.
    void changed();

private:
    FeatureHost& host_;
    std::optional<QUuid> askDeleteSection_;
    std::optional<ActiveBox> askDeleteRow_;
};

}  // namespace wendle
