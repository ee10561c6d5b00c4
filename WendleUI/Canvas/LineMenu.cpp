/*
 * Builds a line's context menu, in which each style entry carries a small change to a Line.
 * Triggering an entry passes that change to the model together with the set of lines it applies
 * to, while the label and delete entries go through the callback and the card actions instead.
 */
#include "WendleUI/Canvas/LineMenu.h"

#include "WendleCore/Board/Palette.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/CardActions.h"
#include "WendleUI/Canvas/LineWords.h"
#include "WendleUI/Colours/SwatchDot.h"

#include <QMenu>

namespace wendle::LineMenu {

QMenu* build(CardActions& actions, const Line& line, std::function<void()> label, QWidget* parent) {
    auto* menu = new QMenu(parent);
    WendleModel& model = actions.model();
    const QUuid board = actions.board();
    // Settled when the menu is built: marking other lines while it is open does not alter what the
    // style entries change.
    const std::set<QUuid> targets = model.marked().count(line.id) ? model.marked() : std::set<QUuid>{line.id};
    // The handlers run after build() has returned, so they hold copies of the board, targets and
    // change. The model is held by reference and must outlive the menu.
    const auto item = [&](QMenu* into, const QString& title, std::function<void(Line&)> change, const QIcon& icon = {}) {
        QObject::connect(into->addAction(icon, title), &QAction::triggered, menu,
                         [&model, board, targets, change] { model.lines().styleLines(targets, board, change); });
    };
    QMenu* arrows = menu->addMenu(LineWords::arrows());
    item(arrows, LineWords::noArrows(), [](Line& l) { l.arrows = QStringLiteral("none"); });
    // The usual choices clear the field instead of storing a value; LineItem paints a line without
    // an arrows value with one head at its end.
    item(arrows, LineWords::oneEnd(), [](Line& l) { l.arrows.reset(); });
    item(arrows, LineWords::bothEnds(), [](Line& l) { l.arrows = QStringLiteral("both"); });
    QMenu* stroke = menu->addMenu(LineWords::line());
    item(stroke, LineWords::solid(), [](Line& l) { l.dashed.reset(); });
    item(stroke, LineWords::dashed(), [](Line& l) { l.dashed = true; });
    stroke->addSeparator();
    item(stroke, LineWords::thin(), [](Line& l) { l.weight = 1; });
    item(stroke, LineWords::usual(), [](Line& l) { l.weight.reset(); });
    item(stroke, LineWords::bold(), [](Line& l) { l.weight = 3; });
    QMenu* colours = menu->addMenu(LineWords::colour());
    item(colours, LineWords::usual(), [](Line& l) { l.colour.reset(); }, QIcon(swatchDot(QStringLiteral("#1D1D1F"))));
    for (const Palette::Swatch& swatch : Palette::words()) {
        // The line stores the swatch's key, not its hex, and LineItem::colour() looks the key up
        // when painting.
        const QString key = swatch.key;
        item(colours, swatch.name, [key](Line& l) { l.colour = key; }, QIcon(swatchDot(swatch.hex)));
    }
    // The clicked line's bend decides which entry is offered, but the entry applies to all
    // targets.
    if (!line.curve || *line.curve == 0) item(menu, LineWords::curve(), [](Line& l) { l.curve = 0.2; });
    else item(menu, LineWords::straight(), [](Line& l) { l.curve.reset(); });
    const bool labelled = line.label && !line.label->isEmpty();
    QObject::connect(menu->addAction(labelled ? LineWords::editLabel() : LineWords::addLabel()), &QAction::triggered, menu,
                     [label] { label(); });
    menu->addSeparator();
    CardActions* act = &actions;
    const QUuid id = line.id;
    QObject::connect(menu->addAction(LineWords::deleteLine()), &QAction::triggered, menu, [act, id] { act->deleteCard(id); });
    return menu;
}

}  // namespace wendle::LineMenu
