#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CardFace.h"
#include "WendleUI/Canvas/CardHooks.h"

#include <QPointF>
#include <QUuid>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

class WendleModel;

// What the user does to one free card on an editable board, through the
// model: clicks and double-clicks, the tool pill's buttons, the buttons on
// its face, colouring and deleting.
class CardActions {
public:
    enum class Tool { pastePhoto, type, crop, colour, remove };

    CardActions(WendleModel& model, const QUuid& board, const CardHooks& hooks)
        : model_(model), board_(board), hooks_(hooks) {}

    // Kinds that a second click opens for typing; that take a pasted photo; that take a card colour.
    static bool opensForEditing(FreeKind kind);
    static bool takesPastedPhoto(FreeKind kind);
    static bool takesCardColour(FreeKind kind);

    // A click: Shift toggles the card in the marked cards; else the card
    // becomes the one pick, and a second click on it starts typing at the point.
    void click(const FreeCard& card, bool shift, QPointF windowPoint);
    // A double-click: a document opens, a board card opens its board, any
    // other card is picked and typed in with the word at the point selected.
    void doubleClick(const FreeCard& card, QPointF windowPoint);
    void startTyping(const QUuid& card);
    // A list's "Add item": an empty row, typed in at once.
    void addItem(const QUuid& card);
    void endTyping();
    // Removes the card (or line); the marked things with it only when it is one of them.
    void deleteCard(const QUuid& card);
    // The cards' fill, one undo step of its own; the key is remembered for new notes.
    void colour(const std::set<QUuid>& cards, const std::optional<QString>& key);
    // The menu's colour: the marked cards when this card is one of them, else this card.
    std::set<QUuid> colourTargets(const QUuid& card) const;

    // The tool pill's buttons for the card, in order.
    std::vector<Tool> pillTools(const FreeCard& card) const;
    static QString symbol(Tool tool);
    static QString help(Tool tool);
    // Runs a tool; the colour tool has its own menu and does nothing here.
    void run(Tool tool, const FreeCard& card);
    // A button on the card's face (a list's tick, "Add item", the talent's
    // profile, a link's "Open", a shot's tick and shot list, a swatch's colour
    // tools, a video's way off the board); false
    // when the piece has no action.
    bool press(const FreeCard& card, const FacePiece& piece);
    // The face buttons that only open a web address in the browser (a link's
    // "Open", a talent's profile), the ones a board that is only read takes
    // too; false for any other piece.
    static bool openAddress(const FreeCard& card, const FacePiece& piece);
    // A talent's profile, only its address on the profile site, never the text as typed.
    static void openProfile(const FreeCard& card);

    void setBoard(const QUuid& board) { board_ = board; }
    WendleModel& model() const { return model_; }
    const QUuid& board() const { return board_; }
    const CardHooks& hooks() const { return hooks_; }

private:
    WendleModel& model_;
    QUuid board_;
    const CardHooks& hooks_;
};

}  // namespace wendle
