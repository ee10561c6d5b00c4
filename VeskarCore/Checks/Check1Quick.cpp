/*
 * Decides for each counted file of a card whether the catalog knows a copy on the working drives.
 * quick() loads each drive's rows of the card's sizes into an index, find() gathers the evidence
 * for one file, verdict() turns it into a status and a note, and Suggester proposes folders for
 * the red groups once orderAndGroup() has made them. The first target is the one whose paths are
 * reported and whose layout is used; further drives add only their names. Look-alikes still
 * lacking a fingerprint comparison are marked as checking or waiting, not decided here.
 */
#include "VeskarCore/Checks/Check1Quick.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/ChecksLog.h"
#include "VeskarCore/Checks/Check1Groups.h"
#include "VeskarCore/Checks/Check1Index.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Checks/CopyOnDisk.h"
#include "Common/Text.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <algorithm>
#include <map>

namespace Check1 {
namespace {

// One drive the card is checked against, loaded for this check: its index
// holds the drive's files of the card's sizes only.
struct Loaded {
    DriveRecord record;
    // Where the drive is mounted now, none when it is not plugged in. unchanged() dereferences it,
    // so callers test pluggedIn() first.
    std::optional<QString> mount;
    Index index;

    bool pluggedIn() const { return mount.has_value(); }
    // The drive as the result and its notes name it.
    QString name() const { return placeName(record, DriveRole::working); }

    // The copy is still on disk as catalogued.
    bool unchanged(const FileRecord& copy) const { return CopyOnDisk::asCatalogued(*mount, copy); }
};

// "A", "A and B", "A, B and C".
QString joinedWithAnd(const QStringList& names) {
    if (names.size() <= 1) return names.join(QString());
    QStringList head = names;
    const QString last = head.takeLast();
    return head.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The order matters beyond display: whereGroupIs() takes the first path as the file's place, so
// sorting makes that choice independent of the catalog's row order.
QStringList sortedPaths(const std::vector<const FileRecord*>& records) {
    QStringList out;
    for (const FileRecord* r : records) out << r->path;
    Text::sortPlain(out);
    return out;
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// base + "/" + rest, without a leading "/" when base is the top of the drive.
QString under(const QString& base, const QString& rest) { return base.isEmpty() ? rest : base + u'/' + rest; }

// folder + "/" + `name`, the folder of the camera called `camera`, when both
// can name a folder. The camera's name comes from the card's files: "..", "."
// or a blank name would lead to another folder or none, a leading "." to a
// hidden one, and a name longer than a folder's 255 bytes could never be made.
std::optional<QString> cameraFolder(const QString& folder, const QString& name, const QString& camera) {
    // Both texts are tested, as the layout may build `name` around a blank camera. The length is
    // counted in UTF-8 bytes, not letters: 130 two-byte letters make 260 bytes and are refused.
    if (Text::trimmed(camera).isEmpty() || Text::trimmed(name).isEmpty() || name.startsWith(u'.') ||
        name.toUtf8().size() > 255)
        return std::nullopt;
    return under(folder, name);
}

// What the check learns of one card file on the drives.
struct Findings {
    // Paths on the target: copies with the same fingerprint, and look-alikes not yet compared.
    QStringList matches, likely;
    // Names of drives. Only changedDrives can include the target; the other two lists are about
    // the further drives, as the target's finds are kept as paths.
    QStringList copyDrives, changedDrives, lookAlikeDrives;
    // Whether at least one look-alike could be compared now, without plugging in another drive.
    bool checkable = false;
};

// Gathers evidence only and sets no status, so a file can come out with copies, changed copies and
// look-alikes together; verdict() ranks them.
Findings find(const FileRecord& f, const Loaded& target, const std::vector<Loaded>& further) {
    Findings out;
    // Fingerprint copies on the target.
    const auto candidates = target.index.hashCopies(f);
    std::vector<const FileRecord*> confirmed;
    for (const FileRecord* c : candidates) {
        // With the target unplugged there is no disk to ask, so the catalog's word is taken;
        // quick() then reports how old that word is in fromMemory.
        if (!target.pluggedIn() || target.unchanged(*c)) confirmed.push_back(c);
    }
    // One changed copy is enough to name the target here, even beside a confirmed one. That does
    // no harm to the verdict, which reads changedDrives only after the green cases.
    if (confirmed.size() < candidates.size()) out.changedDrives << target.name();
    out.matches = sortedPaths(confirmed);

    // Look-alikes on the target that no fingerprint has decided.
    const auto open = target.index.openLookAlikes(f);
    out.likely = sortedPaths(open);
    for (const FileRecord* c : open) {
        // A comparison needs both fingerprints. A plugged-in drive can be read for its side; an
        // unplugged one will do if its copy already has a fingerprint and only the card's file
        // lacks one.
        if (target.pluggedIn() || (!f.hash && c->hash)) out.checkable = true;
    }

    for (const Loaded& d : further) {
        const auto copies = d.index.hashCopies(f);
        if (!copies.empty()) {
            // A further drive goes into one list or the other: a single unchanged copy makes it a
            // copy drive, and it counts as changed only when every copy there has changed.
            const bool anyUnchanged = !d.pluggedIn() || std::any_of(copies.begin(), copies.end(), [&](const FileRecord* c) {
                                          return d.unchanged(*c);
                                      });
            (anyUnchanged ? out.copyDrives : out.changedDrives) << d.name();
            // Fingerprint copies, changed or not, settle what this drive says, so its look-alikes
            // are not considered.
            continue;
        }
        const auto alike = d.index.openLookAlikes(f);
        if (alike.empty()) continue;
        out.lookAlikeDrives << d.name();
        for (const FileRecord* c : alike) {
            if (d.pluggedIn() || (!f.hash && c->hash)) out.checkable = true;
        }
    }
    return out;
}

using NoteKind = Check1Result::NoteKind;

// The first branch that fits wins, so their order is the ranking: copies come before read errors,
// read errors before look-alikes, and look-alikes before the weaker hints. A file that fits no
// branch stays red without a note.
Check1Result::File verdict(const FileRecord& f, Findings&& found, const QString& cardName, const Loaded& target,
                           const QSet<QString>& targetNames, const QSet<QString>& unreadable,
                           const QSet<QString>& uncheckable) {
    Check1Result::File out = cardFile(f);
    out.matches = std::move(found.matches);
    out.likely = std::move(found.likely);
    const QString targetName = target.name();
    // Reads out.likely because found.likely has just been moved from. Look-alikes on the target
    // and on further drives count the same here.
    const bool looksCopied = !out.likely.isEmpty() || !found.lookAlikeDrives.isEmpty();
    // A name that is not text reaches no file: a fingerprint under its path
    // is that of another file whose name reads the same, never its own.
    if (f.reason == MediaRules::nameNotTextReason) {
        Check1Notes::set(out, NoteKind::nameNotText);
        // Cleared so that whereGroupIs() does not take another file's place for this one's.
        out.matches.clear();
        out.likely.clear();
    } else if (!out.matches.isEmpty()) {
        out.status = Status::green;
        out.hash = f.hash;
        out.elsewhere = found.copyDrives;
    } else if (!found.copyDrives.isEmpty()) {
        out.status = Status::green;
        // A copy on a further drive alone also makes the file green, but with a note saying where
        // it is, since the target does not have it.
        Check1Notes::set(out, NoteKind::onOtherDrive, joinedWithAnd(found.copyDrives));
        out.elsewhere = found.copyDrives;
    } else if (f.reason == MediaRules::unreadableFolderReason) {
        Check1Notes::set(out, NoteKind::unreadableFolder, cardName);
    } else if (unreadable.contains(f.path) || f.reason == MediaRules::unreadableReason) {
        // Comes after the green cases: a file that cannot be read now but whose catalogued
        // fingerprint has a copy stays green.
        Check1Notes::set(out, NoteKind::unreadableFile, cardName);
    } else if (looksCopied && uncheckable.contains(f.path)) {
        // Must come before the next branch. The look-alike may still seem checkable, and the file
        // would be shown as checking although its comparison could not be made.
        Check1Notes::set(out, NoteKind::unreadableCopy, targetName);
        out.elsewhere = found.lookAlikeDrives;
    } else if (looksCopied && found.checkable) {
        out.checking = true;
        Check1Notes::set(out, NoteKind::checking);
        out.elsewhere = found.lookAlikeDrives;
    } else if (looksCopied) {
        // Left over are look-alikes nothing can compare now, for example two files without
        // fingerprints while the look-alike's drive is unplugged.
        out.waitsForDrive = true;
        Check1Notes::set(out, NoteKind::waitsForDrive, targetName);
        out.elsewhere = found.lookAlikeDrives;
    } else if (!found.changedDrives.isEmpty()) {
        Check1Notes::set(out, NoteKind::changedSince, joinedWithAnd(found.changedDrives));
    } else if (targetNames.contains(Index::lowerName(f.path))) {
        // By now no undecided look-alike is left, so a file of this name on the target differs in
        // size or in fingerprint.
        Check1Notes::set(out, NoteKind::sameNameDifferentFile, targetName);
    } else if (f.kind == MediaKind::other) {
        Check1Notes::set(out, NoteKind::unknownType, targetName);
    }
    return out;
}

// Destination suggestions for the red groups, from where the card's files
// already are on the target and the target's folder layout.
class Suggester {
public:
    // byPath_ points into `files`, which must stay in place and outlive this object. quick()
    // therefore creates it after orderAndGroup() has finished sorting result.files.
    Suggester(Catalog& catalog, const Loaded& target, const std::vector<Check1Result::File>& files)
        : catalog_(catalog), target_(target), layout_(FolderTemplate::forDrive(target.record.uuid, catalog)),
          overrides_(CameraNames::overrides(catalog)) {
        for (const Check1Result::File& f : files) byPath_.emplace(f.path, &f);
    }

    // Tries the strongest ground first: the folder where part of the group already is. Failing
    // that, it derives a folder from another kind of media of the same day. Groups with neither
    // keep no suggestion.
    void suggest(std::vector<Check1Result::Group>& groups) {
        for (Check1Result::Group& g : groups) {
            if (g.status != Status::red) continue;
            if (auto folder = whereGroupIs(g)) {
                g.suggest = *folder;
                g.suggestWhy = restOfGroupWhy;
                continue;
            }
            for (const Check1Result::Group& other : groups) {
                // Skipping the same kind also skips the group itself, and with it other cameras'
                // groups of that kind.
                if (other.day != g.day || other.kind == g.kind) continue;
                if (auto folder = whereGroupIs(other)) {
                    if (auto guess = guessFrom(*folder, g)) {
                        g.suggest = *guess;
                        g.suggestWhy = sameProjectWhy + QStringLiteral(" this card's ") + kindWord(other.kind) +
                                       QStringLiteral(" from that day");
                    }
                    // Only the first group with a known folder is tried; when no guess follows
                    // from it, the search still ends.
                    break;
                }
            }
        }
    }

private:
    static QString kindWord(MediaKind k) {
        if (k == MediaKind::photo) return QStringLiteral("photos");
        if (k == MediaKind::audio) return QStringLiteral("audio");
        return QStringLiteral("video");
    }

    // The folder holding most of the group's copies or look-alikes; ties go to
    // the folder that sorts first.
    std::optional<QString> whereGroupIs(const Check1Result::Group& g) const {
        std::map<QString, int> counts;
        for (const QString& path : g.files) {
            const auto it = byPath_.find(path);
            if (it == byPath_.end()) continue;
            const Check1Result::File& f = *it->second;
            // Each file has one vote, from its first copy, or from its first look-alike when it
            // has no copy. Files found at the top of the drive vote for the empty path.
            if (!f.matches.isEmpty()) ++counts[parentOf(f.matches.front())];
            else if (!f.likely.isEmpty()) ++counts[parentOf(f.likely.front())];
        }
        std::optional<QString> best;
        int bestCount = 0;
        for (const auto& [folder, n] : counts) {
            // The map's own order is not the plain order, hence the explicit comparison for ties.
            // Counts start at one and bestCount at zero, so the first folder always wins by number
            // and `best` is set before a tie can read it.
            if (n > bestCount || (n == bestCount && Text::plainLess(folder, *best))) {
                best = folder;
                bestCount = n;
            }
        }
        return best;
    }

    // Finds the project around `folder` and puts the group's kind where the layout keeps it. With
    // no project in sight the folder's path is the only clue; where the layout has no place for
    // the kind, there is no guess.
    std::optional<QString> guessFrom(const QString& folder, const Check1Result::Group& g) {
        const QString camera = CameraNames::shortName(g.camera, overrides_);
        const std::optional<QString> project = AddToShoot::shootFolder(folder, layout_);
        if (!project) return guessFromPath(folder, g.kind, camera);
        // Only a layout without dates needs this further test, and the order of the conditions
        // keeps the catalog reads behind recorded() and folders() from happening for the others.
        if (layout_.withoutDate == true && !AddToShoot::looksLikeProjectInPaths(*project, layout_, recorded(), folders()))
            return std::nullopt;
        switch (g.kind) {
            case MediaKind::photo: {
                const auto photos = layout_.photosPath();
                if (!photos) return std::nullopt;
                const QString path = *project + u'/' + *photos;
                // Photos already lying directly in the folder show that it is used without camera
                // folders, even if the layout would have them.
                if (layout_.photosInOne() || hasPhotoIn(path)) return path;
                const auto perCamera = layout_.photoCameraFolder();
                return cameraFolder(path, perCamera ? perCamera->cameraFolderName(camera) : camera, camera);
            }
            case MediaKind::audio: {
                const auto audio = layout_.audioPath();
                if (!audio) return std::nullopt;
                return *project + u'/' + *audio;
            }
            case MediaKind::video:
            case MediaKind::other: {
                // A folder for cameras is preferred and gets one subfolder per camera; the plain
                // footage folder is used as it is.
                if (const auto cameras = layout_.camerasPath()) {
                    const auto perCamera = layout_.videoCameraFolder();
                    return cameraFolder(*project + u'/' + *cameras,
                                        perCamera ? perCamera->cameraFolderName(camera) : camera, camera);
                }
                if (const auto footage = layout_.footagePath()) return *project + u'/' + *footage;
                return std::nullopt;
            }
            case MediaKind::sidecar: return std::nullopt;
        }
        return std::nullopt;
    }

    // A guess from the folder's own path, where the layout sees no project.
    std::optional<QString> guessFromPath(const QString& folder, MediaKind kind, const QString& camera) {
        // Cuts the path before the first mark found, trying the marks in the order given, so the
        // longer must come first: "Job/Video/Footage/A" gives "Job", while "/Footage/" alone would
        // give "Job/Video". Without a mark, the folder's parent serves as the base.
        auto baseBefore = [&](std::initializer_list<const char*> marks) {
            for (const char* mark : marks) {
                const qsizetype at = folder.indexOf(QString::fromUtf8(mark));
                if (at >= 0) return folder.left(at);
            }
            return parentOf(folder);
        };
        switch (kind) {
            case MediaKind::photo: {
                // From "Job/Video/Footage/A" this gives "Job/Photo/RAW", used as it is when photos
                // already lie there and with a camera folder added otherwise.
                const QString candidate = under(baseBefore({"/Video/Footage/", "/Footage/"}), QStringLiteral("Photo/RAW"));
                if (hasPhotoIn(candidate)) return candidate;
                return cameraFolder(candidate, camera, camera);
            }
            case MediaKind::video:
            case MediaKind::other:
                // The other way round, "Job/Photo/RAW/A" leads to "Job/Footage" and the camera's
                // folder in it.
                return cameraFolder(under(baseBefore({"/Photo/"}), QStringLiteral("Footage")), camera, camera);
            case MediaKind::audio:
            case MediaKind::sidecar: return std::nullopt;
        }
        return std::nullopt;
    }

    // The target has a catalogued photo directly in the folder.
    bool hasPhotoIn(const QString& folder) {
        if (!photoFolders_) {
            // The target's index holds only rows of the card's sizes.
            photoFolders_.emplace();
            // Only the direct parent is kept: a photo in "Job/Photo/RAW/A" does not make
            // "Job/Photo/RAW" a folder with photos. The set is filled once, on first need, and
            // serves every group.
            for (const QString& path : catalog_.filePaths(target_.record.uuid, MediaKind::photo))
                photoFolders_->insert(parentOf(path));
        }
        return photoFolders_->contains(folder);
    }

    const std::map<QString, QString>& recorded() {
        if (!recorded_) recorded_ = ShootDays::all(catalog_, target_.record.uuid);
        return *recorded_;
    }

    const QStringList& folders() {
        if (!folders_) {
            try {
                folders_ = catalog_.folders(target_.record.uuid);
            } catch (const std::exception&) {
                Log::passedOver(checksLog(), QStringLiteral("reading the folders of ") + target_.record.name);
                // The empty list is kept, so a failed read is logged once and not tried again for
                // each group. Suggestions are an extra, and the check's verdicts should not be
                // lost over them.
                folders_ = QStringList();
            }
        }
        return *folders_;
    }

    Catalog& catalog_;
    const Loaded& target_;
    FolderTemplate layout_;
    QHash<QString, QString> overrides_;
    std::map<QString, const Check1Result::File*> byPath_;
    std::optional<QSet<QString>> photoFolders_;
    std::optional<std::map<QString, QString>> recorded_;
    std::optional<QStringList> folders_;
};

}  // namespace

Check1Result quick(Catalog& catalog, const QString& card, const std::vector<Target>& targets,
                   const QSet<QString>& unreadable, const QSet<QString>& uncheckable) {
    const std::optional<DriveRecord> cardRecord = catalog.drive(card);
    if (!cardRecord) throw CheckError::notCatalogued(card);
    // The first target is required, and so is its record below; without them there is nothing to
    // report against.
    if (targets.empty()) throw CheckError::notCatalogued(QStringLiteral("the working drive"));
    const std::optional<DriveRecord> targetRecord = catalog.drive(targets.front().uuid);
    if (!targetRecord) throw CheckError::notCatalogued(targets.front().uuid);
    std::vector<std::pair<DriveRecord, std::optional<QString>>> furtherRecords;
    for (size_t i = 1; i < targets.size(); ++i) {
        // A further drive the catalog does not know is left out, unlike the first target, which
        // throws.
        if (auto r = catalog.drive(targets[i].uuid)) furtherRecords.emplace_back(std::move(*r), targets[i].mount);
    }

    std::vector<FileRecord> cardFiles = catalog.files(card);
    // Done before the sizes and names are collected, so rows that do not count neither widen the
    // drives' queries nor appear in the result.
    std::erase_if(cardFiles, [](const FileRecord& f) { return !f.counts; });

    // Every copy or look-alike has the size of its card file: the drives' other
    // rows are only looked at, never made into records.
    QSet<int64_t> cardSizes;
    QSet<QString> cardNames, targetNames;
    for (const FileRecord& f : cardFiles) {
        cardSizes.insert(f.size);
        cardNames.insert(Index::lowerName(f.path));
    }
    // The card's lower-case names that some file on the target has too, at any size.
    NameSet names(cardNames);
    // Making the index also fills targetNames through the callback, so it has to happen before the
    // first verdict. The set holds only names the card has as well, and so stays no larger than
    // cardNames.
    const Loaded target{*targetRecord, targets.front().mount,
                        Index::build(catalog.filesOfSizes(targetRecord->uuid, cardSizes, [&](QByteArrayView path) {
                            if (auto name = names.find(path)) targetNames.insert(*name);
                        }))};
    std::vector<Loaded> further;
    for (auto& [record, mount] : furtherRecords) {
        // Built before the next line moves the record away, since the query needs its uuid.
        Index index = Index::build(catalog.filesOfSizes(record.uuid, cardSizes));
        further.push_back(Loaded{std::move(record), std::move(mount), std::move(index)});
    }

    Check1Result result;
    result.card = placeName(*cardRecord, DriveRole::card);
    result.cardOpening = placeNameOpening(*cardRecord, DriveRole::card);
    result.cardUUID = cardRecord->uuid;
    result.target = target.name();
    result.targetUUID = target.record.uuid;
    result.targetPluggedIn = target.pluggedIn();
    for (const Loaded& d : further) result.others << d.name();
    for (const DriveRecord& w : WorkingDrive::all(catalog)) result.workingNames << placeName(w, DriveRole::working);

    result.files.reserve(cardFiles.size());
    const QString cardName = placeName(*cardRecord, DriveRole::card);
    for (const FileRecord& f : cardFiles) {
        result.files.push_back(
            verdict(f, find(f, target, further), cardName, target, targetNames, unreadable, uncheckable));
    }
    // Has to follow all the verdicts, because the groups count the red files and take their status
    // from them.
    result.groups = orderAndGroup(result.files);
    // Creating the Suggester already reads the layout and the camera names from the catalog, which
    // a card with every group green can do without.
    if (std::any_of(result.groups.begin(), result.groups.end(),
                    [](const Check1Result::Group& g) { return g.status == Status::red; })) {
        Suggester(catalog, target, result.files).suggest(result.groups);
    }

    auto remember = [&](const DriveRecord& d, const std::optional<QString>& mount) {
        // Keeps the oldest sighting among the unplugged drives, so the result claims no fresher
        // knowledge than its weakest source: drives last seen on the 3rd and the 1st give the 1st.
        // With every drive plugged in it stays unset.
        if (!mount && (!result.fromMemory || d.lastSeen < *result.fromMemory)) result.fromMemory = d.lastSeen;
    };
    remember(target.record, target.mount);
    for (const Loaded& d : further) remember(d.record, d.mount);
    return result;
}

Check1Result quick(Catalog& catalog, const QString& card, const QString& target,
                   const std::optional<QString>& targetMount, const QSet<QString>& unreadable,
                   const QSet<QString>& uncheckable) {
    // With one target there are no further drives, so a file can turn green only through a copy on
    // that target.
    return quick(catalog, card, {Target{target, targetMount}}, unreadable, uncheckable);
}

}  // namespace Check1
