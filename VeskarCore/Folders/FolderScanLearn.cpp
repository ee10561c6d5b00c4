// Learning a drive's folder layout from the project folders a scan found.
#include "Common/Text.h"
#include "VeskarCore/Folders/FolderScan.h"
#include "VeskarCore/Media/CameraNames.h"

#include <QHash>
#include <algorithm>
#include <map>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;
using NewShoot::DateStyle;

namespace FolderScan {

namespace {

QStringList split(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

// The range keeps other four-digit names out: "2024" is a year, "1080" is not.
bool isYear(const QString& name) { return NewShoot::isYearName(name, NewShoot::yearRange); }

// The key with the highest value; ties go to the key first in plain character order.
template <class Map>
QString topKey(const Map& values) {
    // `found` guards the first pass, when `best` is not yet a key and values.at(best) would throw.
    // An empty map gives an empty string.
    QString best;
    bool found = false;
    for (const auto& [key, value] : values) {
        if (!found || value > values.at(best) || (value == values.at(best) && Text::plainLess(key, best))) {
            best = key;
            found = true;
        }
    }
    return best;
}

// A learned inside folder by its name.
Folder folderForName(const QString& name) {
    // The whole name must equal a listed word, ignoring case, and the folder keeps the spelling it
    // was given. A name in none of the lists becomes a plain folder that is made for every medium.
    const QString l = Text::lower(name);
    auto in = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return l == QLatin1String(w); });
    };
    if (in({"footage", "video", "videos", "clips", "cameras"})) return Folder(name, When::video, Role::cameras);
    // RAW and Exports are supplied here, not read from the drive: the scan records only a
    // project's direct subfolders.
    if (in({"photo", "photos", "stills", "pictures"}))
        return Folder(name, When::photo, Role::plain,
                      {Folder("RAW", When::photo, Role::photos), Folder("Exports", When::photo, Role::plain)});
    if (in({"raw", "raws"})) return Folder(name, When::photo, Role::photos);
    if (in({"exports", "export", "selects", "edits", "jpg", "jpegs"})) return Folder(name, When::photo, Role::plain);
    if (in({"audio", "sound", "sounds"})) return Folder(name, When::audio, Role::audio);
    if (in({"project", "projects", "edit", "premiere", "resolve"})) return Folder(name, When::video, Role::plain);
    return Folder(name, When::always, Role::plain);
}

// Sort order of the inside folders: photo, video with a role, plain video, audio, then the rest.
// It reads the role, so it has to run before onePerKind turns some roles plain.
int rank(const Folder& f) {
    switch (f.when) {
    case When::photo: return 0;
    case When::video: return f.role == Role::plain ? 2 : 1;
    case When::audio: return 3;
    case When::always: return 4;
    }
    return 4;
}

// One folder per medium: a later folder of a medium already taken becomes plain.
void onePerKind(std::vector<Folder>& list, QSet<When>& used) {
    // Goes depth first with one shared `used` set, so list order decides who keeps a role. With
    // "Photos" before "RAW", the RAW folder inside Photos claims the photos role and the top-level
    // "RAW" becomes plain.
    for (Folder& f : list) {
        if (f.role != Role::plain) {
            const When kind = FolderTemplates::medium(f.role);
            if (used.contains(kind)) f.role = Role::plain;
            else used.insert(kind);
        }
        onePerKind(f.children, used);
    }
}

// Builds one layout from projects that all lie at the same depth. The group must not be empty, and
// weights[n] belongs to group[n]. Parts of the path above the project become levels, while the
// last part, the project folder itself, only settles the date style and whether names are used.
std::optional<FolderTemplate> candidate(const std::vector<const Shoot*>& group, const std::vector<int>& weights) {
    const int k = static_cast<int>(split(group.front()->path).size());
    if (k == 0) return std::nullopt;
    int total = 0;
    for (int w : weights) total += w;

    FolderTemplate t;
    for (int i = 0; i + 1 < k; ++i) {
        QStringList names;
        for (const Shoot* s : group) names << split(s->path)[i];
        std::map<QString, int> sums;
        int yearSum = 0;
        // Names are added up in lower case, so "Smith" and "smith" are one name here and cannot
        // make a client level by themselves.
        for (size_t n = 0; n < group.size(); ++n) {
            sums[Text::lower(names[n])] += weights[n];
            if (isYear(names[n])) yearSum += weights[n];
        }
        // Years holding most projects are a year level, beside a folder or two
        // of another name: taken for clients, or for a fixed folder named by
        // one year, they would send every later year's projects elsewhere.
        if (yearSum >= 0.6 * total) {
            t.levels.push_back(Level::year());
            continue;
        }
        // Only the level directly above the project can be the client level. In
        // "Work/Smith/01.05.24 Wedding" k is 3, so i == 1 qualifies and "Work" has to pass as a
        // year or a fixed folder.
        if (i == k - 2 && sums.size() >= 2) {
            t.levels.push_back(Level::client());
            continue;
        }
        const QString top = topKey(sums);
        // Without a clear name for a fixed level the whole depth yields no layout. With a total
        // weight of 10, a top name of weight 5 is rejected and one of 7 is kept.
        if (sums[top] < 0.6 * total) return std::nullopt;
        // The spelling is chosen by number of projects, not by weight: "Clients" twice and
        // "clients" once gives "Clients".
        std::map<QString, int> written;
        for (const QString& n : names)
            if (Text::lower(n) == top) ++written[n];
        t.levels.push_back(Level::fixed(topKey(written)));
    }

    // Date style: the heaviest; ties to the style whose text sorts last.
    std::map<DateStyle, int> styles;
    int datedSum = 0, namedSum = 0;
    for (size_t n = 0; n < group.size(); ++n) {
        if (group[n]->dated) {
            styles[group[n]->style] += weights[n];
            datedSum += weights[n];
        }
        if (group[n]->hasName) namedSum += weights[n];
    }
    t.date = DateStyle::ddmmyy;
    // Below any real weight, so the first style met replaces the default. With no dated project
    // the loop does not run and ddmmyy stands.
    int bestWeight = -1;
    for (const auto& [style, weight] : styles) {
        if (weight > bestWeight ||
            (weight == bestWeight && Text::plainLess(NewShoot::DateStyles::rawValue(t.date), NewShoot::DateStyles::rawValue(style)))) {
            t.date = style;
            bestWeight = weight;
        }
    }
    // Dates are dropped from the layout only when less than half the weight is dated; exactly half
    // keeps them. The names of undated projects are then all there is, so shootName is set as
    // well.
    if (2 * datedSum < total) {
        t.shootName = true;
        t.withoutDate = true;
    } else {
        t.shootName = 2 * namedSum >= total;
    }

    // Inside folders: subfolder names carried by at least a fifth of the weight.
    std::map<QString, int> childSums;
    std::map<QString, std::map<QString, int>> writtenForms;
    for (size_t n = 0; n < group.size(); ++n) {
        QSet<QString> seen;
        for (const QString& child : group[n]->children) {
            if (seen.contains(child)) continue;
            seen.insert(child);
            // Camera folders differ from project to project and are not part of the layout.
            // follows() accepts them anyway, so leaving them out here turns no project into a
            // mismatch.
            if (looksLikeCameraFolder(child)) continue;
            const QString l = Text::lower(child);
            childSums[l] += weights[n];
            ++writtenForms[l][child];
        }
    }
    std::vector<Folder> inside;
    for (const auto& [l, sum] : childSums)
        if (sum >= 0.2 * total) inside.push_back(folderForName(topKey(writtenForms[l])));
    // Must come before onePerKind, which gives each medium's role to the first folder in this
    // order. The name comparison makes the result the same whatever order the folders were listed
    // in.
    std::stable_sort(inside.begin(), inside.end(), [](const Folder& a, const Folder& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return Text::plainLess(Text::lower(a.name), Text::lower(b.name));
    });
    QSet<When> used;
    onePerKind(inside, used);
    t.inside = std::move(inside);
    t.source = QStringLiteral("Learned from the drive");
    return t;
}

// The element at count / 2 of the sorted dates.
Date median(std::vector<Date> dates) {
    // The list must not be empty. For an even count this is the later of the two middle dates: of
    // four, the third.
    std::sort(dates.begin(), dates.end());
    return dates[dates.size() / 2];
}

// Top level only: folders nested inside these, such as RAW under Photos, do not count as known at
// the top of a project.
QSet<QString> topInsideNames(const FolderTemplate& t) {
    QSet<QString> names;
    for (const Folder& f : t.inside) names.insert(Text::lower(f.name));
    return names;
}

// `others` must not be empty, since its latest date is read through max_element. `matching` may be
// empty, and then the others are called older.
QString mismatchSentence(const std::vector<const Shoot*>& others, const std::vector<const Shoot*>& matching,
                         const FolderTemplate& t) {
    const int n = static_cast<int>(others.size());
    std::vector<Date> otherDates, matchingDates;
    for (const Shoot* s : others) otherDates.push_back(s->date);
    for (const Shoot* s : matching) matchingDates.push_back(s->date);
    const Date latestOther = *std::max_element(otherDates.begin(), otherDates.end());
    bool older = matchingDates.empty() || latestOther <= *std::min_element(matchingDates.begin(), matchingDates.end());
    // Reached only when the date ranges overlap, and so only with matching dates present, which
    // median needs.
    if (!older) older = median(otherDates) < median(matchingDates);

    const QSet<QString> known = topInsideNames(t);
    std::map<QString, int> extra;
    for (const Shoot* s : others) {
        QSet<QString> seen;
        for (const QString& child : s->children) {
            if (seen.contains(child)) continue;
            seen.insert(child);
            // Known names are compared ignoring case, but extras are counted by exact spelling
            // because the winner is quoted in the sentence.
            if (!known.contains(Text::lower(child)) && !looksLikeCameraFolder(child)) ++extra[child];
        }
    }
    QString sentence = QString::number(n) + (older ? " older" : "") + " project" + (n == 1 ? "" : "s");
    if (!extra.empty()) {
        const QString top = topKey(extra);
        // Named only when at least half of the others have it: 2 of 4, or 3 of 5.
        if (2 * extra[top] >= n)
            return sentence + (n == 1 ? " has" : " have") + " an extra " + top + " folder. They stay as they are.";
    }
    return sentence + (n == 1 ? " is" : " are") + " set up differently. They stay as they are.";
}

}  // namespace

// Also decides which subfolders candidate() leaves out of a layout and follows() lets pass, so a
// wider match here changes what is learned. The listed words match as prefixes: "R5 B" counts. The
// " cam" ending needs its space, as in "A Cam".
bool looksLikeCameraFolder(const QString& name) {
    if (CameraNames::modelOfFolder(name, {})) return true;
    const QString l = Text::lower(name);
    if (l.endsWith(QLatin1String(" cam")) || l.startsWith(QLatin1String("drone")) || l.startsWith(QLatin1String("dji")))
        return true;
    static const char* const words[] = {"a7siii", "a7s3", "siii", "fx30", "a7iv", "a7iii", "r5",
                                        "r6",     "gopro", "iphone", "bmpcc", "ursa", "komodo"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return l.startsWith(QLatin1String(w)); });
}

bool follows(const Shoot& shoot, const FolderTemplate& layout) {
    const QStringList parts = split(shoot.path);
    // One part per level plus the project folder: a year and client layout fits
    // "2024/Smith/01.05.24 Wedding", which has three parts.
    if (parts.size() != static_cast<qsizetype>(layout.levels.size()) + 1) return false;
    for (size_t i = 0; i < layout.levels.size(); ++i) {
        const Level& level = layout.levels[i];
        // A client level has no test, so any name fits it.
        if (level.kind == Level::Kind::year && !isYear(parts[i])) return false;
        if (level.kind == Level::Kind::fixed && !Text::sameIgnoringCase(parts[i], level.name)) return false;
    }
    const QSet<QString> known = topInsideNames(layout);
    // Judges only the subfolders that are there. A project lacking some of the layout's folders,
    // or having none at all, still follows it.
    return std::all_of(shoot.children.begin(), shoot.children.end(), [&](const QString& child) {
        return known.contains(Text::lower(child)) || looksLikeCameraFolder(child);
    });
}

Result learn(const std::vector<Shoot>& shoots, Date now) {
    Result result;
    result.shoots = shoots;

    // Projects from the last twelve months weigh double, so a layout adopted recently can win over
    // a larger number of old projects. Dates in the future weigh double too.
    const Date cutoff = Date::fromQDateTime(now.toQDateTime().toLocalTime().addMonths(-12));
    auto weight = [&](const Shoot& s) { return s.date >= cutoff ? 2 : 1; };

    // Years seen anywhere in the paths.
    QSet<QString> years;
    for (const Shoot& s : shoots)
        for (const QString& part : split(s.path))
            if (isYear(part)) years.insert(part);
    result.years = QStringList(years.begin(), years.end());
    Text::sortPlain(result.years);

    // One candidate per path depth; the one followed by the most weight wins.
    std::map<int, std::vector<const Shoot*>> groups;
    // The groups hold pointers into `shoots`, which stays unchanged for the whole call.
    for (const Shoot& s : shoots) groups[static_cast<int>(split(s.path).size())].push_back(&s);
    std::optional<FolderTemplate> best;
    int bestScore = -1;
    for (const auto& [depth, group] : groups) {
        std::vector<int> weights;
        for (const Shoot* s : group) weights.push_back(weight(*s));
        const auto t = candidate(group, weights);
        if (!t) continue;
        int score = 0;
        for (const Shoot& s : shoots)
            if (follows(s, *t)) score += weight(s);
        // Depths are visited in ascending order and only a higher score replaces the best, so a
        // tie goes to the shallower layout.
        if (!best || score > bestScore) {
            best = t;
            bestScore = score;
        }
    }

    if (best) {
        std::vector<const Shoot*> matching, others;
        for (const Shoot& s : shoots) (follows(s, *best) ? matching : others).push_back(&s);
        result.template_ = best;
        result.matching = static_cast<int64_t>(matching.size());
        const auto c = best->clientIndex();
        if (c) {
            QSet<QString> clients;
            // Indexing is in range because follows() has already checked the number of path parts.
            for (const Shoot* s : matching) clients.insert(Text::lower(split(s->path)[*c]));
            result.clients = clients.size();
        }
        const Shoot* newest = nullptr;
        // Of equal dates the first project in the list stays.
        for (const Shoot* s : matching)
            if (!newest || s->date > newest->date) newest = s;
        if (newest) {
            if (c) result.exampleClient = split(newest->path)[*c];
            const QString last = split(newest->path).value(split(newest->path).size() - 1);
            if (newest->dated) {
                // Drops the date by its length in the project's own style: "01.05.24 Wedding"
                // loses 8 characters and gives "Wedding". A folder named by its date alone leaves
                // no example.
                const QString rest = Text::trimmed(Text::droppingFirst(last, NewShoot::DateStyles::length(newest->style)));
                if (!rest.isEmpty()) result.exampleShootName = rest;
            } else {
                result.exampleShootName = last;
            }
        }
        if (!others.empty()) result.mismatch = mismatchSentence(others, matching, *best);
    }
    // This counts projects, not weights: of 10, 6 following are enough and 5 are not. The learned
    // layout stays in template_ even when presets are advised, and scan() then tries a second
    // search by shared subfolder names.
    result.usePresets = !best || shoots.size() < 3 || static_cast<double>(shoots.size()) * 0.6 > result.matching;
    return result;
}

}  // namespace FolderScan
