#include "VeskarCore/Folders/FolderScan.h"

#include "Common/Text.h"
#include "VeskarCore/Folders/FolderListing.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"
#include "Platform/MountPlace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>

using NewShoot::DateStyle;

namespace FolderScan {

const QSet<QString>& reservedTopNames() {
    static const QSet<QString> names{"System Volume Information", "$RECYCLE.BIN", "RECYCLER", "Library",
                                     "System", "Applications", "Backups.backupdb", "lost+found"};
    return names;
}

std::optional<Date> leadingDate(const QString& name) {
    // The scan's own order first, so 31.05.25 reads as 31 May 2025 and not as a
    // year-first date. Whatever follows the date does not matter here: to a user
    // "2024-05-01Wedding" begins with a date as much as "2024-05-01 Wedding".
    for (DateStyle s : {DateStyle::iso, DateStyle::ddmmyy, DateStyle::yymmdd, DateStyle::compact, DateStyle::mmddyy,
                        DateStyle::ddmmyyDash}) {
        const int length = NewShoot::DateStyles::length(s);
        if (Text::characterCount(name) < length) continue;
        if (auto date = NewShoot::readDate(Text::firstCharacters(name, length), s)) return date;
    }
    return std::nullopt;
}

namespace {

struct DatedName {
    Date date;
    DateStyle style;
    bool hasName;
};

// A folder name that begins with a date in one of the scan's four styles.
std::optional<DatedName> datePrefix(const QString& name) {
    for (DateStyle s : {DateStyle::iso, DateStyle::ddmmyy, DateStyle::yymmdd, DateStyle::compact}) {
        if (!NewShoot::startsWithDate(name, s)) continue;
        const int L = NewShoot::DateStyles::length(s);
        const auto date = NewShoot::readDate(Text::firstCharacters(name, L), s);
        if (!date) continue;
        return DatedName{*date, s, !Text::trimmed(Text::droppingFirst(name, L)).isEmpty()};
    }
    return std::nullopt;
}

QString lastComponent(const QString& path) { return path.section(u'/', -1); }
int depthOf(const QString& path) { return static_cast<int>(path.split(u'/', Qt::SkipEmptyParts).size()); }

// The same shoot read in the other two-digit dotted style, when that reads.
std::optional<Shoot> flippedReading(const Shoot& shoot) {
    DateStyle other;
    if (shoot.style == DateStyle::ddmmyy) other = DateStyle::yymmdd;
    else if (shoot.style == DateStyle::yymmdd) other = DateStyle::ddmmyy;
    else return std::nullopt;
    const QString name = lastComponent(shoot.path);
    if (!NewShoot::startsWithDate(name, other)) return std::nullopt;
    const auto date = NewShoot::readDate(Text::firstCharacters(name, 8), other);
    if (!date) return std::nullopt;
    Shoot flipped = shoot;
    flipped.date = *date;
    flipped.style = other;
    return flipped;
}

// Reads every ambiguous two-digit date the other way when that puts strictly
// more of them on or before two months from now.
std::vector<Shoot> settleTwoDigitYears(std::vector<Shoot> shoots, Date now) {
    const QDateTime later = now.toQDateTime().toLocalTime().addDays(60);
    const Date limit = later.isValid() ? Date::fromQDateTime(later) : now;
    int a = 0, b = 0;
    for (const Shoot& s : shoots) {
        if (!s.dated || (s.style != DateStyle::ddmmyy && s.style != DateStyle::yymmdd)) continue;
        if (s.date <= limit) ++a;
        if (const auto f = flippedReading(s); f && f->date <= limit) ++b;
    }
    if (b <= a) return shoots;
    for (Shoot& s : shoots) {
        if (!s.dated || (s.style != DateStyle::ddmmyy && s.style != DateStyle::yymmdd)) continue;
        if (auto f = flippedReading(s)) s = *f;
    }
    return shoots;
}

// Newest first; equal dates keep their order.
std::vector<const Shoot*> newestFirst(const std::vector<const Shoot*>& shoots) {
    std::vector<const Shoot*> sorted = shoots;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Shoot* a, const Shoot* b) { return a->date > b->date; });
    return sorted;
}

QStringList recentPaths(const std::vector<Shoot>& shoots) {
    std::vector<const Shoot*> all;
    for (const Shoot& s : shoots) all.push_back(&s);
    QStringList out;
    for (const Shoot* s : newestFirst(all)) {
        if (out.size() == 4) break;
        out << s->path;
    }
    return out;
}

struct ListedFolder {
    QString path;
    QStringList subfolders;
};

struct Listing {
    QStringList subfolders;
    bool holdsMedia = false;
};

class Scanner {
public:
    Scanner(const QString& mount, int maxDepth, Date now, const std::function<void(const Progress&)>& progress,
            const WorkContext& work)
        : mount_(mount), maxDepth_(maxDepth), now_(now), progress_(progress), work_(work) {}

    Result run() {
        const WorkContext::Binding bound(work_);
        work_.setTotal(0);
        start_ = placeOf(mount_);
        const bool unreadable = !FolderListing::list(mount_).has_value();
        walk(QString(), 0);

        Result chosen = learn(settleTwoDigitYears(shoots_, now_), now_);
        if (chosen.usePresets && !isCancelled()) {
            Result second = learn(settleTwoDigitYears(findBySubfolders(), now_), now_);
            if (!(second.usePresets && chosen.shoots.size() >= second.shoots.size())) chosen = std::move(second);
        }
        chosen.cameras = cameraTally(chosen);
        checkDrive(false);
        if (left_) throw ReadOnlyFile::ReadError::cannotOpen(mount_, *left_);

        Progress last;
        last.folders = folders_;
        last.shoots = chosen.total();
        last.clients = chosen.clients;
        last.years = chosen.years;
        last.recent = recentPaths(chosen.shoots);
        report(last);

        chosen.folders = folders_;
        chosen.unreadable = unreadable;
        return chosen;
    }

private:
    QString full(const QString& relative) const { return relative.isEmpty() ? mount_ : mount_ + u'/' + relative; }

    bool isCancelled() const { return left_ || work_.stopRequested(); }

    // Which volume a path is on, by the mount id never given again where the
    // system has one: a drive unplugged and plugged back in is not taken for
    // the mount it had.
    static std::optional<MountPlace> placeOf(const QString& path) {
        auto unique = MountPlace::of(path, MountPlace::Last::followed, MountPlace::Ids::unique);
        if (unique && unique->mount) return unique;
        return MountPlace::of(path, MountPlace::Last::followed);
    }

    // Asked after a read that failed (`listTop`), and once at the end: the
    // drive left when its mount point is no longer the volume the scan began
    // on, or, after a failed read, its top can no longer be listed because it
    // is gone. What was read by then is part of a drive, never its layout, so
    // the walk ends and the scan fails.
    void checkDrive(bool listTop) const {
        if (left_ || !start_) return;
        const auto now = placeOf(mount_);
        if (!now || !now->sameVolume(*start_)) {
            left_ = ENODEV;
            return;
        }
        if (!listTop) return;
        try {
            ReadOnlyFile::list(mount_);
        } catch (const ReadOnlyFile::ReadError& e) {
            const int error = e.errorNumber();
            if (error == ENOENT || error == EIO || error == ENODEV) left_ = error;
        }
    }
    void report(const Progress& p) const {
        if (progress_) progress_(p);
    }

    Listing listFolder(const QString& relative) const {
        Listing out;
        auto names = FolderListing::list(full(relative));
        if (!names) {
            checkDrive(true);
            return out;
        }
        Text::sortPlain(*names);
        for (const QString& name : *names) {
            if (name.startsWith(u'.')) continue;
            if (relative.isEmpty() && reservedTopNames().contains(name)) continue;
            const QString path = full(relative.isEmpty() ? name : relative + u'/' + name);
            const auto info = ReadOnlyFile::info(path);
            if (!info) {
                checkDrive(true);
                continue;
            }
            if (info->kind == ReadOnlyFile::Info::Kind::directory) {
                out.subfolders << name;
            } else if (info->kind == ReadOnlyFile::Info::Kind::file) {
                const MediaKind kind = MediaRules::kind(name);
                if (kind == MediaKind::video || kind == MediaKind::photo || kind == MediaKind::audio) out.holdsMedia = true;
            }
        }
        return out;
    }

    bool holdsMedia(const QString& relative, int depth) const {
        const Listing l = listFolder(relative);
        if (l.holdsMedia) return true;
        if (depth >= maxDepth_) return false;
        // Once a stop is asked the search goes no deeper: a large tree without
        // media below a dated folder would hold the stop up.
        return std::any_of(l.subfolders.begin(), l.subfolders.end(), [&](const QString& sub) {
            return !isCancelled() && holdsMedia(relative + u'/' + sub, depth + 1);
        });
    }

    void walk(const QString& relative, int depth) {
        if (isCancelled()) return;
        ++folders_;
        work_.setCurrent(relative);
        work_.advance(1);
        const auto now = std::chrono::steady_clock::now();
        if (!lastReport_ || now - *lastReport_ > std::chrono::milliseconds(100)) {
            lastReport_ = now;
            Progress p;
            p.folders = folders_;
            p.reading = relative.section(u'/', 0, 0);
            p.shoots = static_cast<int64_t>(shoots_.size());
            p.clients = clients_.size();
            p.years = QStringList(years_.begin(), years_.end());
            Text::sortPlain(p.years);
            p.recent = recentPaths(shoots_);
            report(p);
        }
        const Listing listing = listFolder(relative);
        if (!relative.isEmpty()) listed_.push_back({relative, listing.subfolders});
        for (const QString& name : listing.subfolders) {
            const QString child = relative.isEmpty() ? name : relative + u'/' + name;
            const auto dated = datePrefix(name);
            if (dated && holdsMedia(child, depth + 1)) {
                const QStringList children = listFolder(child).subfolders;
                listed_.push_back({child, children});
                shoots_.push_back({child, dated->date, dated->style, dated->hasName, children, true});
                const QStringList parts = child.split(u'/');
                for (const QString& part : parts)
                    if (NewShoot::isYearName(part, NewShoot::yearRange)) {
                        years_.insert(part);
                        break;
                    }
                if (parts.size() >= 2) clients_.insert(Text::lower(parts[parts.size() - 2]));
            } else if (depth + 1 < maxDepth_) {
                walk(child, depth + 1);
            }
        }
    }

    static QSet<QString> nonCameraNames(const QStringList& names) {
        QSet<QString> out;
        for (const QString& n : names)
            if (!looksLikeCameraFolder(n)) out.insert(Text::lower(n));
        return out;
    }

    // Project folders without a date, found by the subfolder names many of them share.
    std::vector<Shoot> findBySubfolders() const {
        std::map<int, std::vector<const ListedFolder*>> groups;
        for (const ListedFolder& f : listed_) groups[depthOf(f.path)].push_back(&f);
        std::vector<const ListedFolder*> best;
        for (const auto& [depth, group] : groups) {
            std::vector<std::pair<const ListedFolder*, QSet<QString>>> candidates;
            std::map<QString, int> tally;
            for (const ListedFolder* f : group) {
                QSet<QString> names = nonCameraNames(f->subfolders);
                if (names.size() < 2) continue;
                for (const QString& n : names) ++tally[n];
                candidates.emplace_back(f, std::move(names));
            }
            std::vector<const ListedFolder*> qualifying;
            for (const auto& [f, names] : candidates) {
                const auto common = std::count_if(names.begin(), names.end(), [&](const QString& n) { return tally[n] >= 3; });
                if (common >= 2 && holdsMedia(f->path, depth)) qualifying.push_back(f);
            }
            if (qualifying.size() >= 3 && qualifying.size() > best.size()) best = std::move(qualifying);
        }
        std::vector<Shoot> out;
        for (const ListedFolder* f : best) {
            Shoot s;
            s.path = f->path;
            s.children = f->subfolders;
            if (const auto dated = datePrefix(lastComponent(f->path))) {
                s.date = dated->date;
                s.style = dated->style;
                s.hasName = dated->hasName;
                s.dated = true;
            } else {
                const auto info = ReadOnlyFile::info(full(f->path));
                s.date = info ? info->mtime() : now_;
                s.style = DateStyle::ddmmyy;
                s.hasName = true;
                s.dated = false;
            }
            out.push_back(std::move(s));
        }
        return out;
    }

    // Camera folder names in the cameras folder of the 12 newest following projects.
    QStringList cameraTally(const Result& result) const {
        if (!result.template_) return {};
        const auto cameras = result.template_->camerasPath();
        if (!cameras) return {};
        std::vector<const Shoot*> following;
        for (const Shoot& s : result.shoots)
            if (follows(s, *result.template_)) following.push_back(&s);
        following = newestFirst(following);
        if (following.size() > 12) following.resize(12);
        const QStringList parts = cameras->split(u'/', Qt::SkipEmptyParts);
        std::map<QString, int> counts;
        for (const Shoot* s : following) {
            // The project's own cameras folder only, never a folder a link there points at.
            if (FolderListing::reachedDepth(full(s->path), parts) != parts.size()) continue;
            for (const QString& name : listFolder(s->path + u'/' + *cameras).subfolders) ++counts[name];
        }
        QStringList names;
        for (const auto& [name, count] : counts) names << name;
        Text::sortPlain(names);
        std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return counts[a] > counts[b]; });
        return names;
    }

    const QString mount_;
    const int maxDepth_;
    const Date now_;
    const std::function<void(const Progress&)>& progress_;
    const WorkContext& work_;

    int64_t folders_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastReport_;
    std::vector<Shoot> shoots_;
    QSet<QString> clients_;
    QSet<QString> years_;
    std::vector<ListedFolder> listed_;
    std::optional<MountPlace> start_;  // the drive's volume as the scan began; none when unreadable
    mutable std::optional<int> left_;  // the drive left: the error number the scan fails with
};

}  // namespace

Result scan(const QString& mount, int maxDepth, Date now, const std::function<void(const Progress&)>& progress,
            const WorkContext& work) {
    return Scanner(mount, maxDepth, now, progress, work).run();
}

}  // namespace FolderScan
