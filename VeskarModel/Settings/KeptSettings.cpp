/*
 * Turns the catalog's stored text into one KeptSettings value and keeps no state between calls.
 * The date style, the ignore rules and the drives each have their own try block, so a failure in
 * one leaves the others to be read. What was not filled by then keeps the struct's default.
 */
#include "VeskarModel/Settings/KeptSettings.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/ModelSettings.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

// The pattern comes first because toInt alone would accept surrounding spaces. So " 7" gives 14
// and "+7" gives 7, while "99999999999" matches, overflows int and gives 14 as well. Zero and
// negative numbers pass.
int KeptSettings::knowDaysOf(const std::optional<QString>& stored) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!stored || !decimal.match(*stored).hasMatch()) return defaultKnowDays;
    bool ok = false;
    const int days = stored->toInt(&ok);
    return ok ? days : defaultKnowDays;
}

KeptSettings KeptSettings::read(Catalog& catalog) {
    KeptSettings kept;
    kept.introDone = ModelSettings::isIntroDone(catalog);
    kept.copiesXML = VerifiedCopy::copiesXML(catalog);
    // Compared with "off", so a missing setting leaves the pop-up on.
    kept.sortPopsUp = ModelSettings::read(catalog, QStringLiteral("sort.popup")) != QStringLiteral("off");
    kept.knowDays = knowDaysOf(ModelSettings::read(catalog, QStringLiteral("know.days")));
    kept.backupsOffered = ModelSettings::read(catalog, backupsOfferedKey).has_value();
    try {
        kept.dateStyle = NewShoot::dateStyle(catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the date style"));
    }
    try {
        kept.ignored = catalog.ignoreRules().values();
        std::sort(kept.ignored.begin(), kept.ignored.end());
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the file types that don't count"));
    }
    // A throw midway keeps the drives already handled.
    try {
        for (const DriveRecord& d : catalog.drives()) {
            if (ModelSettings::read(catalog, QStringLiteral("know.whole.") + d.uuid) == QStringLiteral("on"))
                kept.wholeDrives.insert(d.uuid);
            if (d.role != DriveRole::card) continue;
            if (std::optional<LastCheck> last = LastCheck::read(catalog, d.uuid)) kept.lastChecks[d.uuid] = *last;
        }
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the drives to be known whole"));
    }
    return kept;
}
