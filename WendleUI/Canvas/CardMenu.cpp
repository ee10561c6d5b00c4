#include "WendleUI/Canvas/CardMenu.h"

#include "VeskarUI/Kit/TitleText.h"
#include "WendleCore/Layout/CardArrange.h"
#include "WendleCore/Production/TalentText.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/LinkCardBody.h"
#include "WendleUI/Colours/CardColourItems.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Small/PickedByKeys.h"
#include "WendleUI/Styling/AlignItems.h"

#include <QFontMetrics>
#include <QMenu>

namespace wendle::CardMenu {

namespace {

// A link's "Open", reached from the keyboard too.
void addOpenLink(QMenu& menu, const FreeCard& card) {
    if (card.kind == FreeKind::link && LinkCardBody::openable(card))
        QObject::connect(menu.addAction(CardWords::openInBrowser()), &QAction::triggered, &menu,
                         [card] { LinkCardBody::openWebAddress(card); });
}

// A talent's profile, reached from the keyboard too.
void addOpenProfile(QMenu& menu, const FreeCard& card) {
    if (card.kind == FreeKind::talent && TalentText::handle(card.text))
        QObject::connect(menu.addAction(CardWords::openProfile()), &QAction::triggered, &menu,
                         [card] { CardActions::openProfile(card); });
}

// One checked entry a row, named as its face shows it (a long one cut short
// with "…", so the menu keeps a menu's width): choosing it flips the row's
// tick as its box does.
void addTicks(QMenu& menu, CardActions& actions, const FreeCard& card) {
    if (card.items.empty()) return;
    menu.addSeparator();
    CardActions* act = &actions;
    const QFontMetrics metrics(menu.font());
    for (std::size_t row = 0; row < card.items.size(); ++row) {
        const ListItem& item = card.items[row];
        const QString name = metrics.elidedText(item.text.isEmpty() ? CardWords::item() : item.text, Qt::ElideRight,
                                          CardMenu::kRowRoom);
        QAction* tick = menu.addAction(Texts::titleText(name));
        tick->setCheckable(true);
        tick->setChecked(item.done);
        FacePiece piece;
        piece.action = QStringLiteral("tick");
        piece.row = int(row);
        piece.on = item.done;
        QObject::connect(tick, &QAction::triggered, &menu, [act, card, piece] { act->press(card, piece); });
    }
    menu.addSeparator();
}

}  // namespace

QMenu* build(CardActions& actions, const FreeCard& card, const CardHeights& heights, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const CardHooks& hooks = actions.hooks();
    const QUuid id = card.id;
    const QUuid board = actions.board();
    auto hook = [&](const QString& title, const CardHooks::Act& act) {
        QObject::connect(menu->addAction(title), &QAction::triggered, menu, [act, id, board] { act(id, board); });
    };
    addOpenLink(*menu, card);
    // A document's viewer, reached from the keyboard as well as by a double click.
    if (card.kind == FreeKind::file && hooks.openFile) hook(CardWords::openDocument(), hooks.openFile);
    // The board inside a board card, likewise.
    if (card.kind == FreeKind::board && hooks.openSubBoard) hook(CardWords::openBoard(), hooks.openSubBoard);
    CardActions* act = &actions;
    // A list's "Add item" and its rows' ticks, reached from the keyboard too.
    if (card.kind == FreeKind::list) {
        QObject::connect(menu->addAction(CardWords::addItem()), &QAction::triggered, menu, [act, id] { act->addItem(id); });
        addTicks(*menu, *act, card);
    }
    // What a button on the face does, from the keyboard too: a video's search
    // for its best frames, a talent's profile.
    if (card.kind == FreeKind::video && card.video) {
        FacePiece piece;
        piece.action = QStringLiteral("findFrames");
        QObject::connect(menu->addAction(CardWords::findFrames()), &QAction::triggered, menu,
                         [act, card, piece] { act->press(card, piece); });
    }
    addOpenProfile(*menu, card);
    // A linked shot's tick, likewise.
    const WendleModel::BoardHandle shown = actions.model().boardHandle(board);
    if (const std::optional<Shot> shot = card.kind == FreeKind::shot ? CardFaces::linkedShot(card, shown.get()) : std::nullopt) {
        FacePiece piece;
        piece.action = QStringLiteral("toggleShot");
        QObject::connect(menu->addAction(CardWords::markShot(shot->done)), &QAction::triggered, menu,
                         [act, card, piece] { act->press(card, piece); });
    }
    // A swatch's colour from the panel or the screen, as its face's buttons give it.
    if (card.kind == FreeKind::swatch) {
        if (hooks.chooseColour) {
            // Picked with keys, the panel takes the keyboard.
            PickedByKeys::follow(menu);
            QObject::connect(menu->addAction(CardWords::chooseColour()), &QAction::triggered, menu,
                             [menu, choose = hooks.chooseColour, id, board] {
                                 const ColourPanel::ByKeyboard keys(PickedByKeys::picked(menu));
                                 choose(id, board);
                             });
        }
        if (hooks.sampleColour) hook(CardWords::sampleScreen(), hooks.sampleColour);
    }
    // On a card linked to a shot it frames the shot, as the pill's does.
    if (CardActions::takesPastedPhoto(card.kind) && hooks.pastePhoto) hook(CardWords::pastePhoto(), hooks.pastePhoto);
    if (card.kind == FreeKind::image && card.media) {
        if (hooks.viewPicture) hook(CardWords::viewFullSize(), hooks.viewPicture);
        if (hooks.makeShot) hook(CardWords::makeShot(), hooks.makeShot);
        if (!card.media->isLoop && hooks.cropPicture) hook(CardWords::cropAndTurn(), hooks.cropPicture);
        if (!card.media->isLoop && hooks.takeColours) hook(CardWords::takeColours(), hooks.takeColours);
    }
    WendleModel& model = actions.model();
    // Only where they act: two or more marked cards lying on the board (lines
    // and cards in a column are marked too, but never lined up).
    if (model.marked().count(id) && shown && pickedFrames(*shown, model.marked(), heights).size() > 1) {
        menu->addSeparator();
        AlignItems::addTo(*menu, model, [heights] { return heights; });
    }
    if (CardActions::takesCardColour(card.kind)) {
        menu->addSeparator();
        QMenu* colours = menu->addMenu(CardWords::cardColour());
        CardColourItems::addTo(colours, card.fill, [act, id](const std::optional<QString>& key) {
            act->colour(act->colourTargets(id), key);
        });
    }
    menu->addSeparator();
    QObject::connect(menu->addAction(CardWords::deleteCard()), &QAction::triggered, menu, [act, id] { act->deleteCard(id); });
    return menu;
}

QMenu* reading(const FreeCard& card, QWidget* parent) {
    auto* menu = new QMenu(parent);
    addOpenLink(*menu, card);
    addOpenProfile(*menu, card);
    if (!menu->isEmpty()) return menu;
    delete menu;
    return nullptr;
}

QMenu* colours(CardActions& actions, const FreeCard& card, QWidget* parent) {
    auto* menu = new QMenu(parent);
    CardActions* act = &actions;
    const QUuid id = card.id;
    CardColourItems::addTo(menu, card.fill, [act, id](const std::optional<QString>& key) { act->colour({id}, key); });
    return menu;
}

}  // namespace wendle::CardMenu
