/*
 * Plans how the files of a card are added to an existing project, and makes the folders that plan
 * needs. plan() looks at the drive and passes one Plan through the steps of Filing, which pick the
 * folders for video, sound and photos, put a day folder inside them and give the files their
 * destinations. Those steps share Filing's members and rely on what earlier ones found, so they
 * must run in the order plan() calls them. plan() only lists folders to make. create() works the
 * plan out again and makes them only if the result still equals the plan the user confirmed.
 */
#include "VeskarCore/Shoots/AddToShootPlan.h"

#include "Common/JsonRecord.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Shoots/AddToShootAssign.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/ShootJson.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarCore/Shoots/ShootsLog.h"
#include "VeskarCore/Shoots/WorkingDriveCheck.h"

#include <algorithm>
#include <set>

namespace AddToShoot {
namespace {

using ShootListing::isDirectory;
using When = FolderTemplate::Folder::When;

// Folder words never taken for camera folders.
const QSet<QString>& fixedWords() {
    // Entries must be lower case, because looseFolders() lowers a name before looking it up: a
    // folder "RAW" is tested as "raw". An entry with a capital would never match.
    static const QSet<QString> words{"photo",  "photos", "video",  "project", "projects", "export", "exports",
                                     "audio",  "music",  "assets", "footage", "raw",      "jpg",    "jpeg",
                                     "edit",   "edits",  "proxies", "graphics", "stills"};
    return words;
}

// Serves twice: as the video folder when the layout names none, and as the folder looked for
// inside an existing "Video" folder.
const QString defaultVideoRoot = QStringLiteral("Footage");
const QString alternativeVideoFolder = QStringLiteral("Video");
const QString defaultPhotoRoot = QStringLiteral("Photo/RAW");
const QString unknownCamera = QStringLiteral("Unknown camera");
const QString audioCamera = QStringLiteral("Audio");

// Several cameras can share one folder, and the steps of the plan overlap, so the same path may be
// offered more than once. The first position is kept, which leaves a parent ahead of its children.
void addOnce(QStringList& list, const QString& path) {
    if (!list.contains(path)) list << path;
}

QString plural(qsizetype n, const QString& word) {
    return QString::number(n) + u' ' + word + (n == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// Gives bare names, not paths: callers must put the folder in front again. Hidden entries are left
// out by visibleSorted().
QStringList subfolders(const QString& folder, const QString& mountPoint) {
    QStringList out;
    const QString full = mountPoint + u'/' + folder;
    for (const QString& n : ShootListing::visibleSorted(full))
        if (isDirectory(full + u'/' + n)) out << n;
    return out;
}

// Goes down one piece at a time and carries on with the name matching() returned, not the one
// asked for, so the result follows the folders on the drive. One piece without a match ends the
// search with nullopt. The base itself is not checked.
std::optional<QString> findFolder(const QString& relative, const QString& base, const QString& mountPoint) {
    QString at = base;
    for (const QString& piece : ShootListing::pieces(relative)) {
        const auto found = matching(piece, subfolders(at, mountPoint));
        if (!found) return std::nullopt;
        at = at + u'/' + *found;
    }
    return at;
}

// What remains after fixed words, the layout's own folders and day folders are taken out is
// treated as camera folders lying straight in the project. The names in `inside` must already be
// lower case, as findPlaces() makes them.
QStringList looseFolders(const QStringList& names, const QSet<QString>& inside) {
    QStringList out;
    for (const QString& n : names) {
        const QString lower = Text::lower(n);
        if (fixedWords().contains(lower) || inside.contains(lower) || ProjectDays::number(n)) continue;
        out << n;
    }
    return out;
}

// Looks only at names directly in the folder, so photos inside camera folders below it don't
// count. That difference lets filePhotos() tell a folder with loose photos from one sorted by
// camera.
bool holdsPhotos(const QString& folder, const QString& mountPoint) {
    for (const QString& n : ShootListing::names(mountPoint + u'/' + folder))
        if (!n.startsWith(u'.') && MediaRules::kind(n) == MediaKind::photo) return true;
    return false;
}

// Reuses a matching folder when the parent is on the drive, otherwise notes the new path in
// `create`. A parent that is itself still to be made is not added here, so the caller must have
// listed it earlier.
QString subfolder(const QString& name, const QString& folder, const QString& mountPoint, QStringList& create) {
    if (isDirectory(mountPoint + u'/' + folder))
        if (const auto found = matching(name, subfolders(folder, mountPoint))) return folder + u'/' + *found;
    const QString path = folder + u'/' + name;
    addOnce(create, path);
    return path;
}

namespace {

using NewShoot::PlanProblemKind;

// The highest number of a day folder below a project folder, looking as deep as
// the layout's camera and day folders go; day folders are not looked into.
int64_t highestDayBelow(const QString& project, const QString& mountPoint) {
    // The first round lists the project's own subfolders, so six rounds reach day folders at most
    // six levels below the project. The limit also bounds the reading of a deep tree.
    constexpr int deepest = 6;
    int64_t highest = 0;
    QStringList level{project};
    for (int depth = 0; depth < deepest && !level.isEmpty(); ++depth) {
        QStringList next;
        for (const QString& folder : level)
            for (const QString& sub : subfolders(folder, mountPoint)) {
                // A day folder raises the number and is not queued, while other folders go into
                // the next level. With days 2 and 5 in different branches the result is 5, and
                // with no day folder it stays 0.
                if (const auto n = ProjectDays::number(sub)) highest = std::max(highest, *n);
                else next << folder + u'/' + sub;
            }
        level = next;
    }
    return highest;
}

// The drive and the project folder: the mount point, and what stops the plan.
std::vector<NewShoot::PlanProblem> driveProblems(Plan& p, const QString& givenMount, const Shoot& shoot,
                                                 const FolderTemplate& t) {
    std::vector<NewShoot::PlanProblem> problems;
    try {
        const auto volume = ReadOnlyFile::volumeInfo(givenMount);
        p.mountPoint = volume.mountPoint;
        p.driveUUID = volume.uuid;
    } catch (const std::exception&) {
        Log::missed(shootsLog(), QStringLiteral("reading the volume facts of ") + givenMount);
        problems.push_back(
            {PlanProblemKind::notPluggedIn, givenMount, givenMount + QStringLiteral(" isn't a plugged-in drive.")});
        // Planning goes on with the path as given, so the later steps still have a mount point to
        // work with. driveUUID keeps its default, and the recorded problem makes create() refuse
        // the plan.
        p.mountPoint = givenMount;
    }
    const QString mount = p.mountPoint;
    const QString path = shoot.path;
    const QStringList pieces = ShootListing::pieces(path);
    p.clientWork = pieces.mid(0, t.baseCount()).join(u'/');
    if (!isDirectory(mount + u'/' + path))
        problems.push_back(
            {PlanProblemKind::projectGone, shoot.name, shoot.name + QStringLiteral(" isn't on the drive any more.")});
    // A project path has one piece for each level of the layout plus one: with two levels, three
    // pieces. The test is made even if the folder is gone, so both problems can be reported
    // together.
    if (pieces.size() != static_cast<qsizetype>(t.levels.size()) + 1 || !t.describes(path) ||
        path.contains(QStringLiteral("/../")))
        problems.push_back({PlanProblemKind::notAProject, path,
                            path + QStringLiteral(" isn't a project folder in this drive's folder setup (") +
                                t.summary() + QStringLiteral(").")});
    return problems;
}

// The card filed into one project: what the layout and the project folder
// hold, and the places chosen so far.
struct Filing {
    // plan() fills the first eight members by position, so their order must match its initializer.
    // `choices` and `remembered` have the same type, and swapping them would still compile. The
    // references mean a Filing must not outlive the call that made it.
    Plan& p;
    const CardMedia& media;
    const FolderTemplate& t;
    const QHash<QString, QString>& names;
    const std::map<QString, QString>& choices;
    const std::map<QString, QString>& remembered;
    QString mount;
    QString path;

    // Where the layout and the project keep video and photos.
    bool videoFolderInLayout = false;
    QString videoRoot;
    QString photoRoot;
    QStringList projectSubs;
    std::optional<QString> altVideo;
    std::optional<QString> foundFootage;
    std::optional<QString> photoTop;
    QStringList loose;
    // True when the project has no video folder but does have loose folders. These then count as
    // its camera folders, and new ones go beside them instead of into a new video folder.
    bool looseCase = false;
    bool noVideoPlace = false;

    QString footageDest;
    QStringList footageSubs;
    // True when all clips go straight into the project folder, so that videoFolders() makes no
    // video folder for them.
    bool videoIntoProject = false;
    std::optional<QString> audioFolder;
    std::vector<NewShoot::PlanProblem> videoProblems;
    std::vector<NewShoot::PlanProblem> photoProblems;

    void findPlaces() {
        videoFolderInLayout = t.camerasPath() || t.footagePath();
        videoRoot = t.camerasPath().value_or(t.footagePath().value_or(defaultVideoRoot));
        photoRoot = t.photosPath().value_or(defaultPhotoRoot);
        projectSubs = subfolders(path, mount);
        QSet<QString> insideNames;
        // Lowered here because looseFolders() compares lowered names.
        for (const auto& f : t.inside) insideNames.insert(Text::lower(f.name));
        // An existing "Video" folder is a substitute only while the root is the default "Footage".
        // A layout that names a different video folder is followed instead.
        if (videoRoot == defaultVideoRoot)
            if (const auto v = matching(alternativeVideoFolder, projectSubs)) altVideo = path + u'/' + *v;
        foundFootage = findFolder(videoRoot, path, mount);
        if (const auto top = matching(ShootListing::pieces(photoRoot).value(0), projectSubs)) photoTop = path + u'/' + *top;
        loose = looseFolders(projectSubs, insideNames);
        // Loose folders matter only if no video folder was found. A project holding just "Footage"
        // and "Cam A" is not the loose case: foundFootage is set, and "Cam A" is left alone.
        if (!altVideo && !foundFootage) {
            looseCase = !loose.isEmpty();
            noVideoPlace = !videoFolderInLayout && loose.isEmpty();
        }
    }

    // The video bodies: each camera's folder, or every camera's clips in one.
    void fileVideo() {
        // An existing footage folder wins. Next comes "Footage" inside an existing "Video" folder,
        // whether or not it is there yet, and last the layout's root inside the project. In the
        // loose case the last path is worked out too, but no clips are sent to it.
        if (foundFootage) footageDest = *foundFootage;
        else if (altVideo)
            footageDest = *altVideo + u'/' + matching(defaultVideoRoot, subfolders(*altVideo, mount)).value_or(defaultVideoRoot);
        else footageDest = path + u'/' + videoRoot;
        footageSubs = isDirectory(mount + u'/' + footageDest) ? subfolders(footageDest, mount) : QStringList();
        if (t.camerasPath()) {
            if (looseCase) assignTo(path, loose);
            else assignTo(footageDest, footageSubs);
        } else if (t.footagePath()) {
            // This layout keeps all clips together, so even with loose folders no camera gets its
            // own: the clips go straight into the project. The loose folders are still noted as
            // existing cameras, which fileSound() uses.
            if (looseCase) {
                allInto(path);
                p.existingCameras = loose;
            } else {
                allInto(footageDest);
                p.existingCameras = footageSubs;
            }
        } else if (noVideoPlace) {
            allInto(path);
        } else if (looseCase) {
            assignTo(path, loose);
        } else {
            assignTo(footageDest, footageSubs);
        }
        // Repeats the conditions under which the branches above call allInto(path). Change the two
        // together, or videoFolders() may make a video folder nothing goes into.
        videoIntoProject = noVideoPlace || (t.footagePath() && !t.camerasPath() && looseCase);
    }

    void assignTo(const QString& parent, const QStringList& existing) {
        p.cameras = assign(media.cameras, parent, existing, QString(), mount, t, names, choices, remembered, videoProblems);
        p.existingCameras = existing;
        // Left unset in the loose case, where the cameras lie in the project itself. fileDays()
        // reads the unset value as a sign not to search the other camera folders.
        if (!looseCase) p.footageFolder = parent;
    }

    // Keeps one assignment for each body although they share a path, so the preview can still
    // count files by camera. All of them are marked new if the folder is missing, and addOnce()
    // later lists it once.
    void allInto(const QString& d) {
        const QString last = ShootListing::lastComponent(d);
        for (const auto& body : media.cameras) {
            Assignment a;
            a.body = body.body;
            a.folder = last;
            a.path = d;
            a.isNew = !isDirectory(mount + u'/' + d);
            a.reason = QStringLiteral("every camera's clips go in ") + last;
            a.files = body.files;
            a.key = body.body.key();
            p.cameras.push_back(std::move(a));
        }
        if (!looseCase) p.footageFolder = d;
    }

    // The folders the video needs.
    void videoFolders() {
        const bool newVideoFolder = std::any_of(p.cameras.begin(), p.cameras.end(), [](const Assignment& a) { return a.isNew; });
        // Goes on when a camera folder is new, or when the card has sound but no clips and the
        // layout has no sound folder. In that second case fileSound() puts a folder under
        // footageDest, whose parents must be listed first.
        if (!newVideoFolder && !(media.cameras.empty() && !media.audio.isEmpty() && !t.audioPath())) return;
        if (!looseCase && !videoIntoProject && !isDirectory(mount + u'/' + footageDest)) {
            QStringList missing;
            // Climbs from the video folder towards the project until a folder exists, putting each
            // missing one in front. For "Video/Cams" with neither there, the list becomes "Video",
            // "Video/Cams", so a parent is made before its child.
            for (QString at = footageDest; at.size() > path.size() && !isDirectory(mount + u'/' + at);
                 at = ShootListing::parentPath(at))
                missing.prepend(at);
            for (const QString& m : missing) addOnce(p.create, m);
        }
        for (const Assignment& a : p.cameras)
            if (a.isNew) addOnce(p.create, a.path);
        // Only a project that gets its first video folder also receives the layout's other video
        // folders. In an older project they may have been left out or removed, so they are not
        // brought back.
        if (!looseCase && !altVideo && !foundFootage && !videoIntoProject)
            for (const QString& folder : t.insideFolders(false, true, false, {}, {}).folders) {
                const auto inside = t.folder(folder);
                if (!inside || inside->when != When::video) continue;
                const QString full = path + u'/' + folder;
                // Both orders are tested, so a folder above or below the video folder is skipped,
                // along with those found on the drive or already listed.
                if (ShootListing::within(full, footageDest) || ShootListing::within(footageDest, full) ||
                    findFolder(folder, path, mount) || p.create.contains(full))
                    continue;
                p.create << full;
            }
    }

    // Sound: the layout's sound folder, the project, or a folder beside the cameras'.
    void fileSound() {
        if (media.audio.isEmpty()) return;
        // The layout's sound folder comes first, even when the card also has clips.
        if (const auto audioPath = t.audioPath()) {
            audioFolder = findFolder(*audioPath, path, mount);
            if (!audioFolder) {
                audioFolder = path + u'/' + *audioPath;
                QStringList missing;
                QStringList rest = ShootListing::pieces(*audioPath);
                // Drops pieces from the end until the rest exists. For "Sound/Field" with only
                // "Sound" there, the first round notes "Sound/Field" and the second stops, so just
                // that one folder is made.
                while (!rest.isEmpty() && !findFolder(rest.join(u'/'), path, mount)) {
                    missing.prepend(path + u'/' + rest.join(u'/'));
                    rest.removeLast();
                }
                for (const QString& m : missing) addOnce(p.create, m);
            }
        } else if (noVideoPlace) {
            audioFolder = path;
        } else if (media.cameras.empty()) {
            // Sound without clips is given a folder as if it were a camera. With clips and no
            // sound folder in the layout, audioFolder stays unset and destinations() sends the
            // sound along with the first camera.
            const QString name = CameraNames::shortName(audioCamera, names);
            const QString parent = looseCase ? path : footageDest;
            if (const auto there = matching(name, p.existingCameras)) audioFolder = parent + u'/' + *there;
            else {
                audioFolder = parent + u'/' + name;
                // existingCameras may leave out a folder that is there: in the loose case "audio"
                // is a fixed word. Asking the drive keeps such a folder from being listed as new.
                if (!isDirectory(mount + u'/' + *audioFolder)) {
                    addOnce(p.create, *audioFolder);
                    if (auto problem = cameraFolderNameProblem(name)) videoProblems.push_back(std::move(*problem));
                }
            }
        }
    }

    // Photos: the folder they go in, and in it a folder per camera unless all go in one.
    void filePhotos() {
        if (media.photos.isEmpty()) return;
        // Call once and keep the result, as photoFolder() also adds the folders it needs to the
        // plan.
        p.photoFolder = photoFolder();
        // No camera folders if the photos go straight into the project, if the layout wants them
        // in one place, or if loose photos already lie in the folder, so that its present order is
        // kept.
        const bool byCamera = *p.photoFolder != path && !t.photosInOne() && !holdsPhotos(*p.photoFolder, mount);
        if (!byCamera) return;
        std::vector<CardMedia::Camera> bodies = media.photoCameras;
        if (bodies.empty()) bodies.push_back({CameraBody{unknownCamera, std::nullopt}, media.photos, {}, {}});
        p.existingPhotoCameras =
            isDirectory(mount + u'/' + *p.photoFolder) ? subfolders(*p.photoFolder, mount) : QStringList();
        p.photoCameras = assign(bodies, *p.photoFolder, p.existingPhotoCameras, photoKeyPrefix, mount, t, names,
                                choices, remembered, photoProblems);
        for (const Assignment& a : p.photoCameras)
            if (a.isNew) addOnce(p.create, a.path);
    }

    QString photoFolder() {
        // The default "Photo/RAW" is looked for even if the layout names no photo folder, but is
        // made only when the layout does. Failing that, a top folder with photos directly in it is
        // used as it is, and then the project itself.
        if (const auto found = findFolder(photoRoot, path, mount)) return *found;
        if (photoTop && holdsPhotos(*photoTop, mount)) return *photoTop;
        if (!t.photosPath()) return path;
        if (photoTop) {
            QStringList rest = ShootListing::pieces(photoRoot), missingTail;
            // Splits the path into the part that exists and the tail to make. For "Photo/RAW" with
            // only "Photo" there, missingTail is "RAW" and only "RAW" is added, below the folder
            // found on the drive.
            while (!rest.isEmpty() && !findFolder(rest.join(u'/'), path, mount)) {
                missingTail.prepend(rest.last());
                rest.removeLast();
            }
            const QString resolved = findFolder(rest.join(u'/'), path, mount).value_or(path);
            QString at = resolved;
            for (const QString& piece : missingTail) {
                at += u'/' + piece;
                addOnce(p.create, at);
            }
            return at;
        }
        // With no photo folder at all, the layout's missing photo folders are listed as a set, not
        // just the one these files need.
        for (const QString& folder : t.insideFolders(true, false, false, {}, {}).folders) {
            const auto inside = t.folder(folder);
            if (!inside || inside->when != When::photo || findFolder(folder, path, mount)) continue;
            addOnce(p.create, path + u'/' + folder);
        }
        return path + u'/' + photoRoot;
    }

    // Days: the day folder the card's files go in, inside each folder they go to.
    void fileDays(const Shoot& shoot, const std::optional<QString>& filingDay, const std::optional<Days>& days) {
        // Without recorded days the first day is taken from the project folder's name, and no
        // other day is known.
        const Days projectDays = days.value_or(Days{ProjectDays::dayOfFolder(shoot.name, t.date), {}});
        std::set<QString> roots;
        for (const Assignment& a : p.cameras) roots.insert(a.path);
        for (const Assignment& a : p.photoCameras) roots.insert(a.path);
        if (audioFolder) roots.insert(*audioFolder);
        if (p.photoCameras.empty() && p.photoFolder) roots.insert(*p.photoFolder);
        // Camera folders this card doesn't use are searched as well, so their day folders also
        // appear in existingDayFolders.
        if (!looseCase && p.footageFolder)
            for (const QString& c : p.existingCameras) roots.insert(*p.footageFolder + u'/' + c);
        if (p.photoFolder)
            for (const QString& c : p.existingPhotoCameras) roots.insert(*p.photoFolder + u'/' + c);
        QStringList sortedRoots(roots.begin(), roots.end());
        Text::sortPlain(sortedRoots);
        int64_t highest = 0;
        for (const QString& root : sortedRoots) {
            // Folders still to be made have nothing to list.
            if (!isDirectory(mount + u'/' + root)) continue;
            for (const QString& sub : subfolders(root, mount))
                if (const auto n = ProjectDays::number(sub)) {
                    highest = std::max(highest, *n);
                    p.existingDayFolders << root + u'/' + sub;
                }
        }
        // A new day takes no number a day folder already has anywhere in the
        // project: another camera's, the photos' or one made on another computer.
        highest = std::max(highest, highestDayBelow(path, mount));
        p.dayFolder = ProjectDays::folder(filingDay, projectDays.first, projectDays.known, highest);
        if (p.dayFolder) {
            // Paths are changed in place, so this must run once, after the folders are chosen and
            // before destinations(). The undated folders are already in `create`, which puts each
            // ahead of its day folder. `folder` and `isNew` go on describing the camera folder.
            for (Assignment& a : p.cameras) a.path = subfolder(*p.dayFolder, a.path, mount, p.create);
            for (Assignment& a : p.photoCameras) a.path = subfolder(*p.dayFolder, a.path, mount, p.create);
            if (audioFolder) audioFolder = subfolder(*p.dayFolder, *audioFolder, mount, p.create);
            if (p.photoCameras.empty() && p.photoFolder) p.photoFolder = subfolder(*p.dayFolder, *p.photoFolder, mount, p.create);
        }
    }

    // Where each file goes.
    void destinations() {
        for (const Assignment& a : p.cameras)
            for (const QString& f : a.files) p.destinations[f] = a.path;
        for (const QString& f : media.audio) {
            if (audioFolder) p.destinations[f] = *audioFolder;
            else if (!p.cameras.empty()) p.destinations[f] = p.cameras.front().path;
        }
        // Photos first all get the photo folder, then the camera assignments overwrite it for the
        // files they list. In the reverse order the camera folders would be lost.
        if (p.photoFolder)
            for (const QString& f : media.photos) p.destinations[f] = *p.photoFolder;
        for (const Assignment& a : p.photoCameras)
            for (const QString& f : a.files) p.destinations[f] = a.path;
    }
};

}  // namespace

Plan plan(const QString& givenMount, const Shoot& shoot, const CardMedia& media,
          const std::map<QString, QString>& remembered, const std::map<QString, QString>& choices,
          const QHash<QString, QString>& names, const FolderTemplate& t, const std::optional<QString>& filingDay,
          const std::optional<Days>& days) {
    Plan p;
    p.shoot = shoot;
    p.filingDay = filingDay;
    // Problems don't end the planning: the plan is filled in as far as possible and carries them
    // along. create() is where they stop the work.
    const std::vector<NewShoot::PlanProblem> problems = driveProblems(p, givenMount, shoot, t);

    Filing filing{p, media, t, names, choices, remembered, p.mountPoint, shoot.path};
    filing.findPlaces();
    filing.fileVideo();
    // Must come before fileSound(), so that the video folder is in `create` ahead of a sound
    // folder inside it. makeInsideProject() makes a folder only when its parent is there.
    filing.videoFolders();
    filing.fileSound();
    filing.filePhotos();
    filing.fileDays(shoot, filingDay, days);
    filing.destinations();

    p.problems = problems;
    p.problems.insert(p.problems.end(), filing.videoProblems.begin(), filing.videoProblems.end());
    p.problems.insert(p.problems.end(), filing.photoProblems.begin(), filing.photoProblems.end());
    if (media.photos.isEmpty() && media.audio.isEmpty() && media.cameras.empty())
        p.problems.push_back({PlanProblemKind::nothingToFile, QString(), QStringLiteral("Nothing on this card needs adding.")});
    return p;
}

QString preview(const Plan& p) {
    // The extra one is the slash after the project path. For "Jobs/North/Shoot" the path has 16
    // characters and cut is 17, so "Jobs/North/Shoot/Photo/RAW" is shown as "Photo/RAW".
    const qsizetype cut = Text::characterCount(p.shoot.path) + 1;
    auto files = [](qsizetype n) { return QStringLiteral("  [") + plural(n, QStringLiteral("file")) + u']'; };
    QStringList lines{p.shoot.client + QStringLiteral(" › ") + p.shoot.name};
    for (const Assignment& a : p.cameras)
        lines << QStringLiteral("  ") + a.body.label() + QStringLiteral(" → ") + a.folder +
                     (a.isNew ? QStringLiteral(" (new folder)") : QString()) + QStringLiteral("  — ") + a.reason +
                     files(a.files.size());
    for (const Assignment& a : p.photoCameras)
        lines << QStringLiteral("  ") + a.body.label() + QStringLiteral(" photos → ") + Text::droppingFirst(a.path, cut) +
                     (a.isNew ? QStringLiteral(" (new folder)") : QString()) + QStringLiteral("  — ") + a.reason +
                     files(a.files.size());
    if (p.photoCameras.empty() && p.photoFolder) {
        const auto n = std::count_if(p.destinations.begin(), p.destinations.end(),
                                     [&](const auto& d) { return d.second == *p.photoFolder; });
        lines << QStringLiteral("  Photos → ") +
                     (*p.photoFolder == p.shoot.path ? QStringLiteral("straight into ") + p.shoot.name
                                                     : Text::droppingFirst(*p.photoFolder, cut)) +
                     files(n);
    }
    if (p.create.isEmpty()) {
        lines << QStringLiteral("  Nothing new to create.");
    } else {
        lines << QStringLiteral("  Would create ") + plural(p.create.size(), QStringLiteral("empty folder")) + u':';
        for (const QString& c : p.create) lines << QStringLiteral("    + ") + Text::droppingFirst(c, cut);
    }
    return lines.join(u'\n');
}

// The media, choices, remembered folders and names must be those the confirmed plan was made from.
// Other values can give a different plan, which is refused as a changed project.
QStringList create(const Plan& confirmed, const CardMedia& media, const std::map<QString, QString>& remembered,
                   const std::map<QString, QString>& choices, const QHash<QString, QString>& names, Catalog& catalog,
                   bool userConfirmed) {
    using NewShoot::ShootError;
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, NewShoot::notConfirmedText());
    ShootDrive::requireWorking(confirmed.driveUUID, confirmed.mountPoint, catalog);
    // The layout and the days are read from the catalog again, so a change there since the preview
    // also shows up in the comparison below.
    const FolderTemplate layout = FolderTemplate::forDrive(confirmed.driveUUID, catalog);
    const Days projectDays = days(confirmed.shoot, catalog, confirmed.driveUUID, layout);
    const Plan fresh = plan(confirmed.mountPoint, confirmed.shoot, media, remembered, choices, names, layout,
                            confirmed.filingDay, projectDays);
    // Tested before the comparison, so a new obstacle is reported in its own words and not just as
    // a changed project.
    if (!fresh.problems.empty()) throw ShootError(ShootError::Kind::problems, sentences(fresh.problems).join(u' '));
    // The whole plan must be the one the user saw, not only its folders to
    // make: a camera folder renamed or a folder gone on the way changes where
    // the files would land.
    if (fresh != confirmed)
        throw ShootError(ShootError::Kind::changed,
                         QStringLiteral("Not created: the project changed. Check the preview and try again."),
                         fresh.shoot.path);
    const QStringList made = makeInsideProject(fresh.create, fresh.mountPoint, fresh.shoot.path, fresh.clientWork);
    // The day is recorded only after the folders are made: if making them throws, the catalog
    // keeps no number for it. A plan with a day folder that already existed is recorded too.
    if (fresh.dayFolder && fresh.filingDay)
        if (const auto n = ProjectDays::number(*fresh.dayFolder))
            ProjectDays::record(fresh.shoot.path, *fresh.filingDay, *n, catalog, fresh.driveUUID);
    return made;
}

namespace {
using JsonRecord::field;

// A new member of Plan needs an entry here, or it is lost when a plan is written and read back.
// create() would then compare an incomplete plan with a fresh one. `problems` and `destinations`
// have their own writers and readers.
constexpr auto planFields = JsonRecord::fields(
    field("mountPoint", &Plan::mountPoint), field("driveUUID", &Plan::driveUUID),
    field("clientWork", &Plan::clientWork), field("shoot", &Plan::shoot),
    field("existingCameras", &Plan::existingCameras), field("cameras", &Plan::cameras),
    field("photoFolder", &Plan::photoFolder), field("photoCameras", &Plan::photoCameras),
    field("existingPhotoCameras", &Plan::existingPhotoCameras), field("create", &Plan::create),
    field("problems", &Plan::problems, &ShootJson::problemList, &ShootJson::readProblemList),
    field("destinations", &Plan::destinations, &ShootJson::textMap, &ShootJson::readTextMap),
    field("footageFolder", &Plan::footageFolder), field("filingDay", &Plan::filingDay),
    field("dayFolder", &Plan::dayFolder), field("existingDayFolders", &Plan::existingDayFolders));
}  // namespace

void to_json(Json& j, const Plan& p) { JsonRecord::write(j, p, planFields); }
void from_json(const Json& j, Plan& p) { p = JsonRecord::read<Plan>(j, planFields); }

}  // namespace AddToShoot
