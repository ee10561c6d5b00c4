/*
 * Turns the state into a coarser fraction for the icon and fixed texts for the tooltip and screen
 * readers, working only from the object's own kind and fraction.
 */
#include "VeskarModel/MenuBarState.h"

#include <algorithm>
#include <cmath>

MenuBarState MenuBarState::rounded() const {
    if (kind_ != Kind::progress) return *this;
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(fraction_ > 0)) return progress(0);
    // For example, 0.33 times 40 is 13.2, which rounds to 13 and gives 0.325.
    return progress(std::round(std::min(fraction_, 1.0) * 40) / 40);
}

QString MenuBarState::toolTip() const {
    switch (kind_) {
    case Kind::progress:
        // The small addition offsets binary error: 0.29 times 100 falls just under 29 and would
        // otherwise show as 28%.
        return QStringLiteral("Checking… %1%").arg(int(std::trunc(fraction_ * 100 + 1e-9)));
    case Kind::plain:
        return QStringLiteral("Veskar");
    case Kind::missing:
        return QStringLiteral("A card has files that aren't on your working drive");
    case Kind::backed:
        return QStringLiteral("Backed up");
    }
    return QStringLiteral("Veskar");
}

QString MenuBarState::spokenLabel() const {
    switch (kind_) {
    case Kind::progress:
        return QStringLiteral("Veskar: checking a card");
    case Kind::plain:
        return QStringLiteral("Veskar");
    case Kind::missing:
        return QStringLiteral("Veskar: a card has files that aren't backed up");
    case Kind::backed:
        return QStringLiteral("Veskar: every card is backed up");
    }
    return QStringLiteral("Veskar");
}
