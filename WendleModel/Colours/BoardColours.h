#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/Palette.h"
#include "WendleModel/ActiveBox.h"
#include "WendleModel/Colours/ColourHooks.h"
#include "WendleModel/FeatureHost.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <set>

namespace wendle {

class BoardPictures;

// The colours of a board: card and box fills from menus and the colour panel,
// swatch cards' colours, the screen colour sampler, the board's backdrop and
// pattern, and a picture's main colours taken as a row of swatches. A menu
// choice is a fresh undo step; a drag in the colour panel is one step, merged
// through the host. The panel and the sampler are the views' (the hooks);
// without them nothing opens. Work still going when the colours go lands nowhere.
class BoardColours final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    BoardColours(FeatureHost& host, BoardPictures& pictures, QObject* parent = nullptr);
    ~BoardColours() override;

    // ---- Fills ----
    // Each a fresh undo step; `lastFill` takes the fill even when nothing changed.
    // Only cards of fillable kinds (Fills::fillKinds) take it.
    void setFill(const std::optional<QString>& fill, const std::set<QUuid>& cards, const QUuid& board);
    // The box's fill under its fill key as given; none removes it.
    void setBoxFill(const std::optional<QString>& fill, const QUuid& section, const QString& key, const QUuid& board);
    // The colour panel on a swatch card, starting from its colour: each colour
    // rewrites the card's text; a drag is one undo step.
    void chooseColour(const QUuid& card, const QUuid& board);
    // The colour panel filling the box (when its section is on the board), else
    // the fillable cards, starting from `current` (white for none, "none" or
    // an unknown value); each colour also becomes `lastFill`; a drag is one undo step.
    void chooseFill(const std::set<QUuid>& cards, const std::optional<ActiveBox>& box,
                    const std::optional<QString>& current, const QString& title, const std::optional<QString>& target,
                    const QUuid& board);
    // The screen colour sampler: the colour picked becomes the card's text, one
    // undo step; cancelling changes nothing.
    void sampleColour(const QUuid& card, const QUuid& board);
    // The fill of the last note coloured, given to new notes.
    const std::optional<QString>& lastFill() const;
    void setLastFill(std::optional<QString> value);
    // Filled by the views.
    void setColourHooks(ColourHooks hooks);

    // ---- The board's background colour and pattern ----
    // Each choice from a menu is an undo step of its own; a drag in the colour
    // panel is one step. The backdrop is stored as given (none: the usual page colour).
    void setBackdrop(const std::optional<QString>& backdrop, const QUuid& board);
    // Dots are the board's pattern when none is stored, so choosing them stores none.
    void setGrid(Palette::Grid grid, const QUuid& board);
    // The colour panel on the board's background, starting from its colour;
    // each colour the user moves to becomes the backdrop as "#RRGGBB".
    void chooseBackdrop(const QUuid& board);

    // ---- Colours taken from a picture ----
    // Up to five swatch cards of the picture's main colours (as the board shows
    // it), 154 apart: 30 right of the card, level with its top, or above the
    // view's middle without one (the board moved right and down when that
    // lies off the canvas). One fresh undo step; the new cards become the
    // pick while their board is in front. The picture is read and sampled on
    // the picture pool; nothing happens when it cannot be read.
    Task takeColours(const MediaItem& from, const std::optional<FreeCard>& beside, const QUuid& board);

signals:
    // The last fill changed.
    void changed();

private:
    void noteFill(std::optional<QString> fill);

    FeatureHost& host_;
    BoardPictures& pictures_;
    std::optional<QString> lastFill_;
    ColourHooks hooks_;
    // Each opening of the panel is a run of its own: a drag in it never folds
    // into the drag of the panel opened before, however soon after.
    std::uint64_t panelRuns_ = 0;
};

}  // namespace wendle
