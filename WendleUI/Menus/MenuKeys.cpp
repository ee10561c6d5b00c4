/*
 * Keeps one shared key list and signals only when a new list differs.
 */
#include "WendleUI/Menus/MenuKeys.h"

namespace wendle {

MenuKeys& MenuKeys::shared() {
    static MenuKeys keys;
    return keys;
}

void MenuKeys::setOwned(QList<QKeySequence> keys) {
    if (keys == owned_) return;
    owned_ = std::move(keys);
    emit changed();
}

}  // namespace wendle
