#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a file chooser's filter shows, matched as a desktop's own chooser
// matches it: by each pattern, with names compared case by case.
namespace ChooserFilters {

// The patterns of a filter: "Pictures (*.png *.PNG)", or the bare "*.png *.PNG".
inline QStringList patterns(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    const QString inside = open >= 0 && filter.endsWith(u')') ? filter.mid(open + 1).chopped(1) : filter;
    return inside.split(u' ', Qt::SkipEmptyParts);
}

inline bool offers(const QString& filter, const QString& name) {
    for (const QString& pattern : patterns(filter))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch()) return true;
    return false;
}

}  // namespace ChooserFilters
