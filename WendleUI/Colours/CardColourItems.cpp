/*
 * Fills a menu with the fill choices through one local helper, which keeps apart the colour of the
 * dot and the fill handed to `pick`.
 */
#include "WendleUI/Colours/CardColourItems.h"

#include "WendleCore/Board/Palette.h"
#include "WendleUI/Colours/ColourWords.h"
#include "WendleUI/Colours/SwatchDot.h"

#include <QAction>
#include <QMenu>

namespace wendle::CardColourItems {

QList<QAction*> addTo(QMenu* menu, const std::optional<QString>& current,
                      const std::function<void(const std::optional<QString>&)>& pick) {
    QList<QAction*> items;
    const auto add = [&](const QString& label, const std::optional<QString>& dot, const std::optional<QString>& fill,
                         bool chosen) {
        QAction* item = menu->addAction(QIcon(swatchDot(dot)), chosen ? ColourWords::chosen(label) : label);
        // `pick` and `fill` are captured by value because the item is triggered after addTo has
        // returned. With the menu as context, the connection ends when the menu is destroyed.
        QObject::connect(item, &QAction::triggered, menu, [pick, fill] { pick(fill); });
        items << item;
    };
    add(ColourWords::white(), QStringLiteral("#FFFFFF"), std::nullopt, false);
    for (const Palette::Swatch& swatch : Palette::fills())
        add(swatch.name, swatch.hex, swatch.key, current == swatch.key);
    menu->addSeparator();
    add(ColourWords::noCard(), std::nullopt, Palette::noCard, current == Palette::noCard);
    return items;
}

}  // namespace wendle::CardColourItems
