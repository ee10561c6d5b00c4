/*
 * Keeps a table from key to factory function, which add() fills and make() reads.
 */
#include "VeskarUI/Intro/IntroPageViews.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QString, IntroPageViews::Make>& registeredIntroPageViews() {
    // Created on first use, so registering works even during static initialisation.
    static QHash<QString, IntroPageViews::Make> views;
    return views;
}

}  // namespace

namespace IntroPageViews {

void add(const QString& key, Make make) { registeredIntroPageViews().insert(key, std::move(make)); }

QWidget* make(const QString& key, AppModel& model, QWidget* parent) {
    if (key.isEmpty()) return nullptr;
    const auto found = registeredIntroPageViews().constFind(key);
    // Calling an empty std::function would throw, so a key registered with one counts as unknown.
    if (found == registeredIntroPageViews().constEnd() || !*found) return nullptr;
    return (*found)(model, parent);
}

}  // namespace IntroPageViews
