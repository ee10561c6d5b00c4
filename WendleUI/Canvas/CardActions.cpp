/*
 * Turns clicks, tool pill choices and face buttons on a free card into changes of the model's
 * selection, marks and editing state, or into calls of the hooks supplied from outside. The hooks
 * are held by reference and must outlive this object; each may be empty and is tested before it is
 * called. Where a click opens a card's words, its point is left in RichEditor::pendingClick before
 * editing is set, so that it is already there when the editor opens.
 */
#include "WendleUI/Canvas/CardActions.h"

#include "WendleCore/Production/TalentText.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/LinkCardBody.h"
#include "WendleUI/RichText/RichEditor.h"

#include <QDesktopServices>

namespace wendle {

bool CardActions::opensForEditing(FreeKind kind) {
    return kind != FreeKind::video && kind != FreeKind::swatch && kind != FreeKind::file;
}

bool CardActions::takesPastedPhoto(FreeKind kind) {
    return kind == FreeKind::talent || kind == FreeKind::image || kind == FreeKind::shot;
}

bool CardActions::takesCardColour(FreeKind kind) {
    return kind != FreeKind::image && kind != FreeKind::video && kind != FreeKind::swatch;
}

void CardActions::click(const FreeCard& card, bool shift, QPointF windowPoint) {
    // Shift only toggles the mark and returns, leaving the second-click logic below out of it.
    if (shift) {
        model_.picking().toggleMarked(card.id);
        return;
    }
    // Read before setSelection overwrites it; afterwards every first click would look like a
    // second one.
    const bool wasSelected = model_.selection() == card.id;
    model_.setMarked({});
    model_.setSelection(card.id);
    if (wasSelected && opensForEditing(card.kind)) {
        // On a note, the first click selects, the second leaves its point and starts editing, and
        // a third finds the note already being edited and leaves no point, which would otherwise
        // wait for the next editor.
        if (model_.editing() != card.id) RichEditor::pendingClick = RichEditor::PendingClick{windowPoint, false};
        model_.setEditing(card.id);
    } else if (model_.editing() != card.id) {
        // Picking a card ends typing in any other card; the one already being written is left as
        // it is.
        model_.setEditing(std::nullopt);
    }
}

void CardActions::doubleClick(const FreeCard& card, QPointF windowPoint) {
    if (card.kind == FreeKind::file || card.kind == FreeKind::board) {
        const CardHooks::Act& open = card.kind == FreeKind::file ? hooks_.openFile : hooks_.openSubBoard;
        // The double-click ends here even without a hook, so a document or board card is not put
        // into editing by it.
        if (open) open(card.id, board_);
        return;
    }
    // The click's point is for the words it opens, as a second click's is: a
    // card without words to write (a video) leaves none for the note written next.
    if (opensForEditing(card.kind)) RichEditor::pendingClick = RichEditor::PendingClick{windowPoint, true};
    model_.setMarked({});
    model_.setSelection(card.id);
    // Set for every kind that gets here, also those that opensForEditing turns down, such as a
    // swatch.
    model_.setEditing(card.id);
}

// No click point is left and the marks stay as they are, unlike with a click or double-click.
void CardActions::startTyping(const QUuid& card) {
    model_.setSelection(card);
    model_.setEditing(card);
}

void CardActions::endTyping() { model_.setEditing(std::nullopt); }

void CardActions::addItem(const QUuid& card) { CardFields::addItem(model_, board_, card); }

void CardActions::deleteCard(const QUuid& card) {
    // The marked cards go along only when the card acted on is one of them.
    if (!model_.marked().count(card)) model_.setMarked({});
    // deleteSelection takes no card, only the board, so the card has to be made the selection
    // first.
    model_.setSelection(card);
    model_.picking().deleteSelection(board_);
}

std::set<QUuid> CardActions::colourTargets(const QUuid& card) const {
    // Returned as a copy, so the caller's set stays the same if the marks change afterwards.
    if (model_.marked().count(card)) return model_.marked();
    return {card};
}

void CardActions::colour(const std::set<QUuid>& cards, const std::optional<QString>& key) {
    model_.colours().setFill(key, cards, board_);
}

// The order of the pushes is the order of the buttons. A shot card with a paste hook gets paste,
// type, colour and remove; a document card gets just colour and remove.
std::vector<CardActions::Tool> CardActions::pillTools(const FreeCard& card) const {
    std::vector<Tool> tools;
    // On a card linked to a shot the photo becomes the shot's frame, which its face shows.
    if (takesPastedPhoto(card.kind) && hooks_.pastePhoto) tools.push_back(Tool::pastePhoto);
    // A document card has nothing to type in: Type would only leave it "being
    // written", the pill gone and Delete unheard, until Escape.
    if (card.kind != FreeKind::file) tools.push_back(Tool::type);
    // Cropping needs a still picture: an image card without media, or one whose media is a loop,
    // gets no crop button.
    if (card.kind == FreeKind::image && card.media && !card.media->isLoop && hooks_.cropPicture) tools.push_back(Tool::crop);
    if (takesCardColour(card.kind)) tools.push_back(Tool::colour);
    tools.push_back(Tool::remove);
    return tools;
}

QString CardActions::symbol(Tool tool) {
    switch (tool) {
        case Tool::pastePhoto: return QStringLiteral("photo.badge.plus");
        case Tool::type: return QStringLiteral("pencil");
        case Tool::crop: return QStringLiteral("crop.rotate");
        case Tool::colour: return QStringLiteral("circle");
        case Tool::remove: return QStringLiteral("trash");
    }
    // The switch has no default, so a compiler can warn when a new tool lacks a case; this return
    // answers for values outside the enum's names.
    return {};
}

QString CardActions::help(Tool tool) {
    switch (tool) {
        case Tool::pastePhoto: return CardWords::pastePhotoHelp();
        case Tool::type: return CardWords::typeHelp();
        case Tool::crop: return CardWords::cropAndTurnHelp();
        case Tool::colour: return CardWords::cardColour();
        case Tool::remove: return CardWords::deleteHelp();
    }
    return {};
}

void CardActions::run(Tool tool, const FreeCard& card) {
    switch (tool) {
        case Tool::pastePhoto:
            // Tested again although pillTools leaves the button out without a hook, since run can
            // be called with any tool.
            if (hooks_.pastePhoto) hooks_.pastePhoto(card.id, board_);
            return;
        case Tool::type: return startTyping(card.id);
        case Tool::crop:
            if (hooks_.cropPicture) hooks_.cropPicture(card.id, board_);
            return;
        case Tool::colour: return;
        case Tool::remove: return deleteCard(card.id);
    }
}

void CardActions::openProfile(const FreeCard& card) {
    // profileUrl gives no value when the text yields no profile address, and then nothing opens.
    if (const auto url = TalentText::profileUrl(card.text)) QDesktopServices::openUrl(*url);
}

bool CardActions::openAddress(const FreeCard& card, const FacePiece& piece) {
    if (piece.action == QLatin1String("openProfile")) {
        openProfile(card);
    } else if (piece.action == LinkCardBody::kOpen) {
        // Only an http or https address, never the text as typed.
        LinkCardBody::openWebAddress(card);
    } else {
        return false;
    }
    // True means the action was recognised, not that a page opened: a talent card without a usable
    // profile address also ends here.
    return true;
}

bool CardActions::press(const FreeCard& card, const FacePiece& piece) {
    const QString& action = piece.action;
    // The address buttons are tried first through the same static function that a read-only board
    // can use, as it needs no model.
    if (openAddress(card, piece)) return true;
    // The row is checked before its conversion to size_t, where -1 would become a huge index. The
    // new state is passed, not the old: a ticked row has `on` true and is written as false.
    if (action == QLatin1String("tick") && piece.row >= 0) {
        CardFields::tickItem(model_, board_, card.id, std::size_t(piece.row), !piece.on);
    } else if (action == QLatin1String("addItem")) {
        addItem(card.id);
    } else if (action == QLatin1String("openShotList")) {
        model_.setSelection(std::nullopt);
        model_.setTab(WendleModel::BoardTab::shots);
    } else if (action == QLatin1String("toggleShot") && card.shot) {
        // A toggleShot piece on a card without a linked shot fails the condition and ends as not
        // handled.
        model_.shots().toggleDone(*card.shot, board_);
    } else if (action == QLatin1String("findFrames") && card.video) {
        model_.videos().startVideo(model_.videos().videoFile(*card.video), board_, std::nullopt, std::nullopt, true);
    } else if (action == QLatin1String("removeVideo")) {
        // The card leaves the board; the video file stays as it is.
        deleteCard(card.id);
    } else if ((action == QLatin1String("chooseColour") && hooks_.chooseColour) ||
               (action == QLatin1String("sampleColour") && hooks_.sampleColour)) {
        (action == QLatin1String("chooseColour") ? hooks_.chooseColour : hooks_.sampleColour)(card.id, board_);
    } else {
        // Also reached by a known action whose condition fails, such as chooseColour without its
        // hook.
        return false;
    }
    return true;
}

}  // namespace wendle
