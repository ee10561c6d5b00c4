/*
 * Applies the rules for a quiet install to a snapshot and keeps a time mark in the catalog across
 * the relaunch. markQuietRelaunch writes the mark, and the next process passes what
 * readQuietRelaunch returns to isQuietRelaunch. Catalog errors are logged and go no further.
 */
#include "VeskarCore/Status/AutoUpdate.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogLog.h"

#include <QLocale>
#include <exception>

namespace AutoUpdate {

std::optional<Wait> wait(const Now& n) {
    // The first true reason is returned, so the order decides which one is reported when several
    // hold.
    if (n.copying) return Wait::copying;
    if (n.backingUp) return Wait::backingUp;
    if (n.otherWork) return Wait::otherWork;
    if (n.checking) return Wait::checking;
    if (n.cardIn) return Wait::cardIn;
    if (n.windowOpen) return Wait::windowOpen;
    if (n.asleep) return Wait::asleep;
    if (!n.introDone) return Wait::intro;
    // Written so that an idle time that is not a number counts as in use.
    if (!(n.idle >= idleNeeded)) return Wait::inUse;
    return std::nullopt;
}

// Exactly 30 seconds no longer counts as back.
bool someoneIsBack(double idle) { return idle < backWithin; }

void markQuietRelaunch(Catalog& catalog, Date now) {
    // The shortest text that reads back to the same number, always with a fraction.
    QString text = QString::number(now.unixSeconds(), 'f', QLocale::FloatingPointShortest);
    // A whole number such as 1700000000 prints without a point and is stored as "1700000000.0".
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    try {
        catalog.setSetting(relaunchSetting, text);
    } catch (const std::exception&) {
        Log::passedOver(catalogLog(), QStringLiteral("marking the quiet relaunch"));
    }
}

std::optional<QString> readQuietRelaunch(Catalog& catalog) {
    try {
        return catalog.setting(relaunchSetting);
    } catch (const std::exception&) {
        Log::passedOver(catalogLog(), QStringLiteral("reading the quiet relaunch mark"));
        return std::nullopt;
    }
}

bool isQuietRelaunch(const QString& mark, Date now) {
    bool ok = false;
    const double at = mark.toDouble(&ok);
    if (!ok) return false;
    const double elapsed = now.unixSeconds() - at;
    // Both ends count: a mark 600 seconds old passes, one 601 seconds old doesn't, and one from
    // the future gives a negative time and fails.
    return elapsed >= 0 && elapsed <= relaunchWithin;
}

}  // namespace AutoUpdate
