/*
 * Reads folder names from a drive and guesses how a level is organised. folderNames() does the
 * filtering and sorting that list() and look() build on, and folderOf() turns mount and path into
 * the folder to read. look() gathers the names one level further down, runs each through parse(),
 * and lets mostCommon() settle the date style, order and separator by vote. The thresholds are
 * whole-number comparisons, and a level that misses one is reported as noPattern.
 */
#include "VeskarCore/Folders/SetupFolders.h"

#include "Common/Text.h"
#include "VeskarCore/Folders/FolderListing.h"
#include "VeskarCore/Folders/FolderScan.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <algorithm>
#include <map>

using NewShoot::DateStyle;

namespace SetupFolders {

namespace {

QString folderOf(const QString& mount, const QStringList& path) {
    return path.isEmpty() ? mount : mount + u'/' + path.join(u'/');
}

// parse() stops at the first style that fits, so this order decides how a name that fits several
// is read.
const DateStyle kParseOrder[] = {DateStyle::ddmmyy, DateStyle::iso, DateStyle::yymmdd, DateStyle::compact};

// The key counted most often; ties go to the one first in `order`.
template <class T>
T mostCommon(const std::vector<T>& values, const std::vector<T>& order) {
    // `order` must not be empty. Starting the count at -1 and replacing only on a higher one keeps
    // the earlier candidate on a tie, such as 3 against 3.
    T best = order.front();
    qsizetype bestCount = -1;
    for (const T& candidate : order) {
        const auto n = std::count(values.begin(), values.end(), candidate);
        if (n > bestCount) {
            best = candidate;
            bestCount = n;
        }
    }
    return best;
}

}  // namespace

QStringList folderNames(const QString& folder, bool atTop) {
    QStringList out;
    // A folder that cannot be listed is treated as having no subfolders.
    for (const QString& name : FolderListing::list(folder).value_or(QStringList())) {
        if (name.startsWith(u'.')) continue;
        if (atTop && FolderScan::reservedTopNames().contains(name)) continue;
        if (FolderListing::isFolder(folder + u'/' + name)) out << name;
    }
    Text::sortForBrowser(out);
    return out;
}

// Lists every entry's own folder as well to count its subfolders, so the cost grows with the
// number of entries.
std::vector<Entry> list(const QString& mount, const QStringList& path) {
    const QString folder = folderOf(mount, path);
    std::vector<Entry> entries;
    for (const QString& name : folderNames(folder, path.isEmpty()))
        entries.push_back({name, folderNames(folder + u'/' + name, false).size(),
                           path.isEmpty() && FolderTemplate::reservedAtTop(name)});
    return entries;
}

// The empty path, the drive's top, gives false even when the mount is there.
bool exists(const QString& mount, const QStringList& path) {
    return !path.isEmpty() && FolderListing::isFolder(folderOf(mount, path));
}

QStringList nearest(const QString& mount, const QStringList& path) {
    return path.mid(0, FolderListing::reachedDepth(mount, path).value_or(0));
}

// Tries a leading date in all styles before any trailing one, so a name with dates at both ends is
// read as date first.
std::optional<Parsed> parse(const QString& name) {
    for (DateStyle s : kParseOrder) {
        if (!NewShoot::startsWithDate(name, s)) continue;
        const int L = NewShoot::DateStyles::length(s);
        if (Text::characterCount(name) == L) return Parsed{s, false, QStringLiteral(" "), false};
        const QString rest = Text::droppingFirst(name, L);
        // " - " is tested before the plain space is assumed, since it starts with a space too. A
        // rest of " - Harbour" gives " - " and named; a rest of "_ " gives "_" and not named.
        const QString sep = rest.startsWith(u" - ") ? QStringLiteral(" - ")
                            : rest.startsWith(u'_') ? QStringLiteral("_")
                                                    : QStringLiteral(" ");
        return Parsed{s, false, sep, !Text::trimmed(rest.mid(sep.size())).isEmpty()};
    }
    for (DateStyle s : kParseOrder) {
        if (!NewShoot::endsWithDate(name, s)) continue;
        const QString before = Text::droppingLast(name, NewShoot::DateStyles::length(s));
        const QString sep = before.endsWith(u" - ") ? QStringLiteral(" - ")
                            : before.endsWith(u'_') ? QStringLiteral("_")
                                                    : QStringLiteral(" ");
        return Parsed{s, true, sep, true};
    }
    return std::nullopt;
}

// Tests run from plain to costly: no folders leaves the kind empty, all year names gives years,
// and only then are the subfolders read. Those give clients or noPattern.
Look look(const QString& mount, const QStringList& path) {
    // A place reached through a link or by climbing out is not on the drive: nothing to look at there.
    if (FolderListing::reachedDepth(mount, path) != path.size()) return Look{};
    const QString folder = folderOf(mount, path);
    const QStringList names = folderNames(folder, path.isEmpty());
    Look out;
    if (names.isEmpty()) return out;
    out.folders = names.size();

    if (std::all_of(names.begin(), names.end(), [](const QString& n) { return NewShoot::isYearName(n, NewShoot::yearRange); })) {
        out.kind = Look::Kind::years;
        // Takes the last three names: of 5 it starts at index 2. The max() keeps the start from
        // going negative with fewer than three.
        out.examples = names.mid(std::max<qsizetype>(0, names.size() - 3));
        return out;
    }

    std::vector<std::pair<QString, QStringList>> groups;
    QStringList all;
    for (const QString& name : names) {
        const QStringList subs = folderNames(folder + u'/' + name, false);
        if (subs.isEmpty()) continue;
        groups.emplace_back(name, subs);
        all += subs;
    }
    const qsizetype groupCount = static_cast<qsizetype>(groups.size());
    // Set before the threshold tests so that their early returns carry it.
    out.kind = Look::Kind::noPattern;
    // At least two folders, and 60% of them, must hold subfolders. Of 5 folders, 3 pass (30
    // against 30) and 2 do not (20 against 30).
    if (groupCount < 2 || groupCount * 10 < names.size() * 6 || all.size() < 2) return out;

    std::vector<std::pair<QString, Parsed>> dated;
    for (const QString& n : all)
        if (auto p = parse(n)) dated.emplace_back(n, *p);

    // Grouping folders without one dated name below still count as clients, but `date` stays
    // unset.
    if (dated.empty()) {
        out.kind = Look::Kind::clients;
        for (qsizetype i = 0; i < std::min<qsizetype>(3, groupCount); ++i) out.examples << groups[i].first;
        out.sample = all.first();
        return out;
    }
    // A mixed level, with some dates but under 60%, stays noPattern: 2 of 5 fails, 3 of 5 passes.
    if (static_cast<qsizetype>(dated.size()) * 10 < all.size() * 6) return out;

    std::vector<DateStyle> styles;
    std::vector<bool> orders;
    std::vector<QString> separators;
    int namedCount = 0;
    for (const auto& [n, p] : dated) {
        styles.push_back(p.style);
        orders.push_back(p.nameFirst);
        separators.push_back(p.separator);
        if (p.named) ++namedCount;
    }
    out.kind = Look::Kind::clients;
    // Ties go to the style whose case name sorts first.
    out.date = mostCommon(styles, {DateStyle::compact, DateStyle::ddmmyy, DateStyle::iso, DateStyle::yymmdd});
    out.nameFirst = mostCommon(orders, {false, true});
    out.separator = mostCommon(separators, {QStringLiteral(" "), QStringLiteral(" - "), QStringLiteral("_")});
    out.sample = dated.front().first;
    // Style and order are voted on separately, so no single name may have both winners; the first
    // dated name then remains the sample.
    for (const auto& [n, p] : dated)
        if (p.style == *out.date && p.nameFirst == out.nameFirst) {
            out.sample = n;
            break;
        }
    QStringList examples;
    // Puts the folder holding the sample first among the examples, so the two can be shown
    // together; the others follow in listing order.
    const auto example = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& g) { return g.second.contains(*out.sample); });
    if (example != groups.end()) examples << example->first;
    for (const auto& g : groups)
        if (example == groups.end() || g.first != example->first) examples << g.first;
    out.examples = examples.mid(0, 3);
    // Half is enough: 2 named of 4 gives true, 1 of 3 gives false.
    out.named = 2 * namedCount >= static_cast<int>(dated.size());
    return out;
}

}  // namespace SetupFolders
