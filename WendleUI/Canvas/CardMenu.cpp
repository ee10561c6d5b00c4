#include "WendleUI/Canvas/CardMenu.h"

#include "WendleCore/Board/Palette.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/CardWords.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace wendle::CardMenu {

QIcon swatchIcon(const QString& hex) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.setBrush(QColor(hex));
    painter.drawEllipse(QRectF(1, 1, 12, 12));
    return QIcon(pixmap);
}

void addColours(QMenu& menu, const std::optional<QString>& current,
                const std::function<void(const std::optional<QString>&)>& pick) {
    QAction* plain = menu.addAction(swatchIcon(QStringLiteral("#FFFFFF")), CardWords::plainCard());
    plain->setCheckable(true);
    plain->setChecked(!current);
    QObject::connect(plain, &QAction::triggered, &menu, [pick] { pick(std::nullopt); });
    for (const Palette::Swatch& swatch : Palette::fills()) {
        QAction* item = menu.addAction(swatchIcon(swatch.hex), swatch.name);
        item->setCheckable(true);
        item->setChecked(current == swatch.key);
        const QString key = swatch.key;
        QObject::connect(item, &QAction::triggered, &menu, [pick, key] { pick(key); });
    }
}

QMenu* build(CardActions& actions, const FreeCard& card, const CardHeights& heights, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const CardHooks& hooks = actions.hooks();
    const QUuid id = card.id;
    const QUuid board = actions.board();
    auto hook = [&](const QString& title, const CardHooks::Act& act) {
        QObject::connect(menu->addAction(title), &QAction::triggered, menu, [act, id, board] { act(id, board); });
    };
    if (CardActions::takesPastedPhoto(card.kind) && hooks.pastePhoto) hook(CardWords::pastePhoto(), hooks.pastePhoto);
    if (card.kind == FreeKind::image && card.media) {
        if (hooks.makeShot) hook(CardWords::makeShot(), hooks.makeShot);
        if (!card.media->isLoop && hooks.cropPicture) hook(CardWords::cropAndTurn(), hooks.cropPicture);
        if (!card.media->isLoop && hooks.takeColours) hook(CardWords::takeColours(), hooks.takeColours);
    }
    WendleModel& model = actions.model();
    if (model.marked().count(id) && model.marked().size() > 1) {
        menu->addSeparator();
        const auto arrange = [&](const QString& title, std::function<void(const std::set<QUuid>&)> run) {
            QObject::connect(menu->addAction(title), &QAction::triggered, menu,
                             [&model, run] { run(model.marked()); });
        };
        arrange(CardWords::alignLeft(), [&model, board, heights](const std::set<QUuid>& picked) {
            model.align(CardSnap::Edge::left, board, picked, heights);
        });
        arrange(CardWords::alignTop(), [&model, board, heights](const std::set<QUuid>& picked) {
            model.align(CardSnap::Edge::top, board, picked, heights);
        });
        arrange(CardWords::spaceAcross(), [&model, board, heights](const std::set<QUuid>& picked) {
            model.distribute(true, board, picked, heights);
        });
        arrange(CardWords::spaceDown(), [&model, board, heights](const std::set<QUuid>& picked) {
            model.distribute(false, board, picked, heights);
        });
    }
    if (CardActions::takesCardColour(card.kind)) {
        menu->addSeparator();
        QMenu* colours = menu->addMenu(CardWords::cardColour());
        CardActions* act = &actions;
        addColours(*colours, card.fill, [act, id](const std::optional<QString>& key) {
            act->colour(act->colourTargets(id), key);
        });
    }
    menu->addSeparator();
    CardActions* act = &actions;
    QObject::connect(menu->addAction(CardWords::deleteCard()), &QAction::triggered, menu, [act, id] { act->deleteCard(id); });
    return menu;
}

}  // namespace wendle::CardMenu
