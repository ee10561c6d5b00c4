/*
 * Works out a new project's folders and media destinations from a request and a layout, reading
 * the drive without making anything on it. plan() fills one Plan step by step, and its helpers add
 * obstacles to the problems list instead of stopping, so several can show at once. The order
 * matters: the drive and layout come first, then names, then paths, then the folder list, which
 * the placing of media extends before it is checked for repeats. preview() draws the finished list
 * as a tree, and the field tables carry a Plan to and from JSON.
 */
#include "VeskarCore/Shoots/NewShootPlan.h"

#include "Common/Log.h"
#include "Common/JsonRecord.h"
#include "Common/PlatformWords.h"
#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootJson.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarCore/Shoots/ShootsLog.h"

#include <QSet>
#include <algorithm>
#include <set>

namespace NewShoot {
namespace {

using ShootListing::join;
using ShootListing::quoted;
using Kind = FolderTemplate::Level::Kind;

// An empty path means the top of the drive and gives the mount point itself, with no slash added.
QString under(const QString& mountPoint, const QString& path) {
    return path.isEmpty() ? mountPoint : mountPoint + u'/' + path;
}

// The first `count` levels written out: years as the year, the client as its
// folder name; the folders already on the drive as they are spelled there.
QString written(const Plan& p, int count, int year, const QString& client) {
    // Reads the layout and mount point from the plan, so both must be set before the first call.
    // With levels "Work", year, client and a count of 2, a 2024 project gives "Work/2024"; a count
    // past the last level stops at the last level.
    const FolderTemplate& layout = p.template_;
    QStringList parts;
    for (int i = 0; i < count && i < static_cast<int>(layout.levels.size()); ++i) {
        const auto& level = layout.levels[static_cast<std::size_t>(i)];
        parts << (level.kind == Kind::year ? QString::number(year) : level.kind == Kind::client ? client : level.name);
    }
    return ShootListing::spelledOnDrive(p.mountPoint, parts.join(u'/'));
}

// Compares in lower case, so "Cam A" and "cam a" count as the same folder name.
bool hasDuplicates(const QStringList& names) {
    QSet<QString> seen;
    for (const QString& n : names) {
        const QString key = Text::lower(n);
        if (seen.contains(key)) return true;
        seen.insert(key);
    }
    return false;
}

}  // namespace

// Drops a camera list whose kind of media isn't in the request, so planning can't name or check
// folders for media that won't be filed. The flags and lists tested here are the parameters, not
// the members of the same name.
Request::Request(QString client, QString shootName, Date date, bool photo, bool video, QStringList cameraFolders,
                 DateStyle style, bool audio, QStringList photoCameraFolders, bool multiDay)
    : client(std::move(client)), shootName(std::move(shootName)), date(date), photo(photo), video(video),
      cameraFolders(video ? std::move(cameraFolders) : QStringList()), style(style), audio(audio),
      photoCameraFolders(photo ? std::move(photoCameraFolders) : QStringList()), multiDay(multiDay) {}

namespace {

// One added problem is enough to make canCreate() false; there are no milder warnings in this
// list.
void addProblem(Plan& p, PlanProblemKind kind, const QString& subject, const QString& sentence) {
    p.problems.push_back({kind, subject, sentence});
}

// The volume's facts; none, and a problem, when the mount point is no plugged-in drive.
std::optional<ReadOnlyFile::VolumeInfo> volumeOf(Plan& p, const QString& mountPoint) {
    using enum PlanProblemKind;
    // Whatever the reading throws becomes a problem and an empty result, so plan() goes on with an
    // empty drive UUID and still reports what else is wrong.
    try {
        return ReadOnlyFile::volumeInfo(mountPoint);
    } catch (const std::exception&) {
        Log::missed(shootsLog(), QStringLiteral("reading the volume facts of ") + mountPoint);
        addProblem(p, notPluggedIn, mountPoint, mountPoint + QStringLiteral(" isn't a plugged-in drive."));
        return std::nullopt;
    }
}

// The layout's own problems and the levels above the client.
void checkLevels(Plan& p, const std::optional<ReadOnlyFile::VolumeInfo>& volume, bool computerFolder,
                 const QString& base, const QString& kept) {
    using enum PlanProblemKind;
    const FolderTemplate& t = p.template_;
    // The layout's own faults are passed on with their subject and sentence, all under the one
    // kind folderSetup.
    for (const LayoutProblem& l : t.problems()) addProblem(p, folderSetup, l.subject, l.sentence);
    if (!base.isEmpty()) {
        // On a drive the kept levels must be there already, because folderList leaves them out. A
        // computer folder skips this test, since there the list starts at the first level and
        // includes them.
        if (!computerFolder && !kept.isEmpty() && !ShootListing::isDirectory(under(p.mountPoint, kept)))
            addProblem(p, missingKeptFolder, kept,
                    QStringLiteral("There's no ") + kept + QStringLiteral(" folder on ") +
                        (volume ? volume->name : QStringLiteral("this drive")) + QStringLiteral(". Make it in your ") +
                        PlatformWords::fileManager + QStringLiteral(" first."));
    } else if (!t.levels.empty() && !t.clientsAtTop()) {
        // Reached when the layout has levels but its base path is empty: that is accepted only if
        // the layout puts clients at the top.
        addProblem(p, topOfDrive, QString(), QStringLiteral("New projects can't go at the top of the drive."));
    }
}

// The names the request gives: each one valid, none kept for the top, no two alike.
void checkNames(Plan& p, const Request& request, const QString& clientName, const QString& shootName) {
    using enum PlanProblemKind;
    const FolderTemplate& t = p.template_;
    // Both the label and the quoted name go into the sentence, so the user can tell which of
    // several names to change.
    auto checkName = [&](const QString& label, const QString& name) {
        if (const auto why = nameProblem(name)) addProblem(p, badName, name, label + u' ' + quoted(name) + QStringLiteral(": ") + *why);
    };
    // A camera's folder is named as it will be made: with the word its layout folder puts after the camera.
    auto madeAs = [&t](const std::optional<QString>& holder, const QString& camera) {
        // A blank camera name is told as it is: no word makes it a camera.
        if (Text::trimmed(camera).isEmpty()) return camera;
        // Without a holder folder in the layout, or when the layout doesn't know that path, the
        // camera name is checked unchanged.
        const std::optional<FolderTemplate::Folder> f = holder ? t.folder(*holder) : std::nullopt;
        return f ? f->cameraFolderName(camera) : camera;
    };
    // A layout without a client level leaves the client name empty, so checking it would report a
    // name nobody was asked for.
    if (t.hasClient()) checkName(QStringLiteral("Client"), clientName);
    checkName(QStringLiteral("Project name"), shootName);
    for (const QString& c : request.cameraFolders) checkName(QStringLiteral("Camera folder"), madeAs(t.camerasPath(), c));
    // When the layout puts photos in one folder, the photo camera names are neither validated here
    // nor compared for duplicates below.
    if (!t.photosInOne())
        for (const QString& c : request.photoCameraFolders)
            checkName(QStringLiteral("Photo camera folder"), madeAs(t.photosPath(), c));
    static const QString keptAtTop =
        QStringLiteral(": that name is kept for cameras or the drive itself at the top of a drive. Pick another name.");
    // The reserved names matter for whichever folder lands at the top of the drive. With levels
    // that can be the client; with no levels at all it is the project folder itself.
    if (!t.levels.empty()) {
        if (t.clientsAtTop() && FolderTemplate::reservedAtTop(clientName))
            addProblem(p, reservedName, clientName, QStringLiteral("Client ") + quoted(clientName) + keptAtTop);
    } else if (FolderTemplate::reservedAtTop(shootName)) {
        addProblem(p, reservedName, shootName, QStringLiteral("Project ") + quoted(shootName) + keptAtTop);
    }
    // The names are compared as requested, before the layout's word is added. Clashes between
    // finished paths are left to checkSameFolders.
    if (hasDuplicates(request.cameraFolders))
        addProblem(p, sameCameraFolders, QString(), QStringLiteral("Two camera folders have the same name."));
    if (!t.photosInOne() && hasDuplicates(request.photoCameraFolders))
        addProblem(p, samePhotoCameraFolders, QString(), QStringLiteral("Two photo camera folders have the same name."));
    // Sound alone doesn't satisfy this test. A request made by forCard passes with sound alone
    // because it sets video for it.
    if (!request.photo && !request.video)
        addProblem(p, nothingToFile, QString(), QStringLiteral("Nothing on this card needs a project folder."));
}

// The projects beside the new one: one of the same date, and one of the same name.
void lookBeside(Plan& p, const Request& request, const QString& clientName, const QString& shootName) {
    using enum PlanProblemKind;
    const FolderTemplate& t = p.template_;
    const QString& mountPoint = p.mountPoint;
    // An existing project may be dated in another style than the one chosen now, so the request's
    // date is written in each style that reading() gives for the request's and the layout's
    // styles.
    QStringList dateTexts;
    for (DateStyle s : DateStyles::reading({request.style, t.date})) dateTexts << DateStyles::example(s, request.date);
    QStringList beside = ShootListing::names(under(mountPoint, p.clientFolder));
    // Sorting first makes the choice repeatable: with two projects of the same date, the first in
    // this order becomes sameDateShoot.
    Text::sortPlain(beside);
    for (const QString& n : beside) {
        const bool dated = std::any_of(dateTexts.begin(), dateTexts.end(),
                                       [&](const QString& d) { return name(n, d, true); });
        // A file whose name carries the date doesn't count as a project, and the search goes on to
        // the next name.
        if (dated && ShootListing::isDirectory(under(mountPoint, join(p.clientFolder, n)))) {
            p.sameDateShoot = join(p.clientFolder, n);
            break;
        }
    }
    // A matching name is reported ahead of a matching date, so the user gets one of these two
    // problems, not both.
    if (ShootListing::matching(shootName, ShootListing::names(under(mountPoint, p.clientFolder)))) {
        addProblem(p, projectExists, shootName,
                quoted(shootName) + QStringLiteral(" already exists") +
                    (t.hasClient() ? QStringLiteral(" for ") + clientName : QString()) +
                    QStringLiteral(". Pick another name, or use Add to project."));
    } else if (p.sameDateShoot && Text::trimmed(request.shootName).isEmpty()) {
        // A shared date blocks the plan only when the request has no name. With the name "Launch"
        // the plan can go ahead, and sameDateShoot still tells the caller about the other project.
        addProblem(p, sameDateProject, *p.sameDateShoot,
                (t.hasClient() ? clientName + QStringLiteral(" already has") : QStringLiteral("There's already")) +
                    QStringLiteral(" a project on that date: ") + ShootListing::lastComponent(*p.sameDateShoot) +
                    QStringLiteral(". Give this one a name to tell them apart, or add to it."));
    }
}

// The folders to make, from the first level not kept (or not there yet) to those inside the project.
QStringList folderList(const Plan& p, bool computerFolder, int year, const QString& clientName,
                       const FolderTemplate::Inside& inside) {
    const FolderTemplate& t = p.template_;
    const int levelCount = static_cast<int>(t.levels.size());
    QStringList list;
    // With 1 kept level and a base of 3, the loop writes the paths of 2 and 3 levels. In a
    // computer folder it starts at 0 and lists levels that exist too, while on a drive the
    // existing ones are left out.
    const int k = computerFolder ? 0 : t.keptCount(), b = t.baseCount();
    for (int i = k; i < b; ++i) {
        const QString path = written(p, i + 1, year, clientName);
        if (computerFolder || !ShootListing::isDirectory(under(p.mountPoint, path))) list << path;
    }
    // The client level and those below it are listed even when they exist; plan() marks them as
    // existing afterwards.
    if (const auto c = t.clientIndex())
        for (int i = *c; i < levelCount; ++i) list << written(p, i + 1, year, clientName);
    // The project folder goes in before its contents to keep parents before children, and
    // placeMedia later looks it up by this exact path.
    list << p.shootFolder;
    for (const QString& f : inside.folders) list << join(p.shootFolder, f);
    return list;
}

// Two folders of the list with one path, letter case aside: a camera folder
// named as a plain folder the layout puts beside it (Footage/Proxies), which
// would be made once for both or as a twin in another letter case. Two camera
// folders of one name are told as such already.
void checkSameFolders(Plan& p, const QStringList& list) {
    using enum PlanProblemKind;
    // A repeated camera name also gives a repeated path, so without this return the user would be
    // told twice about one mistake.
    for (const PlanProblem& problem : p.problems)
        if (problem.kind == sameCameraFolders || problem.kind == samePhotoCameraFolders) return;
    QSet<QString> seen;
    for (const QString& path : list) {
        const QString key = Text::lower(path);
        if (seen.contains(key)) {
            // Shows the path from inside the project: with the project "Acme/Launch", the path
            // "Acme/Launch/Footage/Proxies" is cut after 12 characters to "Footage/Proxies". A
            // path outside the project is shown whole.
            const QString inProject = path.startsWith(p.shootFolder + u'/') ? path.mid(p.shootFolder.size() + 1) : path;
            addProblem(p, sameFolders, path, QStringLiteral("Two folders have the same name: ") + inProject + u'.');
            // Stops at the first repeat, so further ones show up when the plan is made again.
            return;
        }
        seen.insert(key);
    }
}

// Where each kind of media goes; in a project of several days, into the first
// day's folders, which join the list after the folder each is in.
void placeMedia(Plan& p, const Request& request, const FolderTemplate::Inside& inside, QStringList& list) {
    const FolderTemplate& t = p.template_;
    // Media without a folder of their own go into the project folder.
    const bool videoFolder = t.camerasPath() || t.footagePath();
    // "Loose" media have no folder in the layout and go straight into the project folder. Sound is
    // loose only if there is neither an audio folder nor a folder for video.
    const bool videoLoose = request.video && !videoFolder;
    const bool photosLoose = request.photo && !t.photosPath();
    const bool soundLoose = request.audio && !t.audioPath() && !videoFolder;

    // Day folders of a project of several days.
    std::map<QString, QString> dayFolder;
    if (request.multiDay) {
        // Only day 1 is planned here, whatever number of days the project will have.
        const QString day1 = ProjectDays::name(1);
        if (videoLoose || photosLoose || soundLoose) {
            // The empty key stands for the project folder itself. One day folder there serves all
            // the loose media together.
            dayFolder[QString()] = day1;
            list.insert(list.indexOf(p.shootFolder) + 1, join(p.shootFolder, day1));
        }
        // A set, because kinds of media can share a folder: if footage and sound have the same
        // path, it gets one day folder instead of two equal entries that checkSameFolders would
        // report.
        std::set<QString> targets;
        for (const auto& [name, path] : inside.cameraFolders) targets.insert(path);
        for (const auto& [name, path] : inside.photoCameraFolders) targets.insert(path);
        if (inside.footage) targets.insert(*inside.footage);
        if (inside.audio) targets.insert(*inside.audio);
        // With photo camera folders the day goes inside each of those, so the photos folder above
        // them gets none.
        if (inside.photos && inside.photoCameraFolders.empty()) targets.insert(*inside.photos);
        for (const QString& target : targets) {
            dayFolder[target] = join(target, day1);
            // Placing the day folder right behind its parent keeps parents before children and
            // keeps the preview's tree in shape. A parent that isn't in the list puts the day at
            // the end.
            const qsizetype at = list.indexOf(join(p.shootFolder, target));
            const QString path = join(p.shootFolder, join(target, day1));
            if (at < 0) list << path;
            else list.insert(at + 1, path);
        }
    }
    // Folders without a day entry keep their own path, so in a project of one day this just joins
    // the path to the project folder.
    auto destination = [&](const QString& path) {
        const auto it = dayFolder.find(path);
        return join(p.shootFolder, it == dayFolder.end() ? path : it->second);
    };
    const QString dayBase = dayFolder.count(QString()) ? join(p.shootFolder, dayFolder[QString()]) : p.shootFolder;
    for (const auto& [name, path] : inside.cameraFolders) p.cameraDestinations[name] = destination(path);
    for (const auto& [name, path] : inside.photoCameraFolders) p.photoDestinations[name] = destination(path);
    // A folder from the layout wins over the loose place. No value means that this kind of media
    // has no destination in the plan.
    auto mediaFolder = [&](const std::optional<QString>& path, bool loose) -> std::optional<QString> {
        if (path) return destination(*path);
        if (loose) return dayBase;
        return std::nullopt;
    };
    p.footageFolder = mediaFolder(inside.footage, videoLoose);
    p.photoFolder = mediaFolder(inside.photos, photosLoose);
    p.audioFolder = mediaFolder(inside.audio, soundLoose);
}

}  // namespace

// Problems don't end the planning: even with no drive found, the paths, destinations and folder
// list are still worked out for the preview.
Plan plan(const QString& mountPoint, const Request& request, const std::optional<FolderTemplate>& layout) {
    Plan p;
    p.mountPoint = mountPoint;
    p.multiDay = request.multiDay;

    // The volume.
    const std::optional<ReadOnlyFile::VolumeInfo> volume = volumeOf(p, mountPoint);
    // This file system text marks a folder on the computer rather than a drive. It decides whether
    // the base levels are made (makesBase) and lets the kept folder be absent.
    const bool computerFolder = volume && volume->fileSystem == QStringLiteral("Mac folder");
    p.driveUUID = volume ? volume->uuid : QString();
    p.makesBase = computerFolder;

    // The layout and the levels above the client.
    p.template_ = layout ? *layout : FolderTemplate::classic(request.style);
    // A reference into the plan, so the helpers, which take the layout from the plan, and the code
    // here read the same one.
    const FolderTemplate& t = p.template_;
    // The year is that of the local day: 23:30 UTC on 31 December 2024 is already 2025 two hours
    // east of UTC, and the year folder follows.
    const int year = request.date.toQDateTime().toLocalTime().date().year();
    const QString base = ShootListing::spelledOnDrive(mountPoint, t.base(year));
    const QString kept = ShootListing::spelledOnDrive(mountPoint, t.kept(year));
    checkLevels(p, volume, computerFolder, base, kept);

    // The client and the names.
    if (t.hasClient()) p.client = resolveClient(request.client, mountPoint, year, t);
    else p.client = {QString(), ClientMatch::Kind::existing, QString::number(year), std::nullopt, std::nullopt};
    const QString clientName = p.client.name;
    const QString shootName = t.shootFolderName(request.date, request.shootName);
    checkNames(p, request, clientName, shootName);

    // Paths.
    p.clientFolder = written(p, static_cast<int>(t.levels.size()), year, clientName);
    p.shootFolder = join(p.clientFolder, shootName);
    p.clientWork = base;

    lookBeside(p, request, clientName, shootName);

    // The folder list, and where the media go.
    const FolderTemplate::Inside inside = t.insideFolders(request.photo, request.video, request.audio,
                                                         request.cameraFolders, request.photoCameraFolders);
    // Must come before placeMedia, which inserts day folders into this list, and checkSameFolders
    // must follow both to see the finished paths.
    QStringList list = folderList(p, computerFolder, year, clientName, inside);
    placeMedia(p, request, inside, list);
    checkSameFolders(p, list);

    // Existing folders stay in the list with their mark, which lets the preview tell them from new
    // ones.
    for (const QString& path : list) p.folders.push_back({path, ShootListing::isDirectory(under(mountPoint, path))});
    // Set when there are base levels that the plan may have to make. It then holds the part above
    // them, which preview() uses as its heading: the kept path on a drive, nothing in a computer
    // folder.
    if ((computerFolder ? 0 : t.keptCount()) < t.baseCount()) p.madeAbove = computerFolder ? QString() : kept;
    return p;
}

// If the base or a folder above it is in the list, it gets a line of its own, so the heading moves
// up to madeAbove. Otherwise the same folder would show twice.
QString preview(const Plan& plan) {
    QString head = plan.clientWork;
    for (const Plan::Folder& f : plan.folders)
        if (f.path == plan.clientWork || plan.clientWork.startsWith(f.path + u'/')) {
            head = plan.madeAbove.value_or(QString());
            break;
        }
    QStringList lines;
    if (!head.isEmpty()) lines << head;
    // Indents count from the heading: under "Work/2024", with two parts, "Work/2024/Acme" has
    // depth 1 and gets 4 spaces. Without a heading, one is added to the base depth because no line
    // stands above the first folders.
    const qsizetype headDepth = ShootListing::pieces(head).size() + (head.isEmpty() ? 1 : 0);
    for (const Plan::Folder& f : plan.folders) {
        // Held at zero because a folder can be no deeper than the heading, and a negative depth
        // has no meaning as an indent.
        const qsizetype depth = std::max<qsizetype>(0, ShootListing::pieces(f.path).size() - headDepth);
        lines << QString(4 * depth, u' ') + (f.exists ? QStringLiteral("✓ ") : QStringLiteral("+ ")) +
                     ShootListing::lastComponent(f.path);
    }
    return lines.join(u'\n');
}

namespace {
using JsonRecord::field;

// One table serves both writing and reading, so the two directions can't drift apart.
constexpr auto folderFields =
    JsonRecord::fields(field("path", &Plan::Folder::path), field("exists", &Plan::Folder::exists));

// A new member of Plan needs an entry here too. Without one it would be lost in JSON, and a plan
// read back could differ under operator==, which compares all members.
constexpr auto planFields = JsonRecord::fields(
    field("mountPoint", &Plan::mountPoint), field("driveUUID", &Plan::driveUUID),
    field("clientWork", &Plan::clientWork), field("clientFolder", &Plan::clientFolder),
    field("shootFolder", &Plan::shootFolder), field("folders", &Plan::folders), field("problems", &Plan::problems, &ShootJson::problemList, &ShootJson::readProblemList),
    field("client", &Plan::client), field("sameDateShoot", &Plan::sameDateShoot),
    field("template", &Plan::template_),
    field("cameraDestinations", &Plan::cameraDestinations, &ShootJson::textMap, &ShootJson::readTextMap),
    field("footageFolder", &Plan::footageFolder), field("photoFolder", &Plan::photoFolder),
    field("photoDestinations", &Plan::photoDestinations, &ShootJson::textMap, &ShootJson::readTextMap),
    field("audioFolder", &Plan::audioFolder), field("makesBase", &Plan::makesBase),
    field("madeAbove", &Plan::madeAbove), field("multiDay", &Plan::multiDay));
}  // namespace

void to_json(Json& j, const Plan::Folder& f) { JsonRecord::write(j, f, folderFields); }
void from_json(const Json& j, Plan::Folder& f) { f = JsonRecord::read<Plan::Folder>(j, folderFields); }
void to_json(Json& j, const Plan& p) { JsonRecord::write(j, p, planFields); }
void from_json(const Json& j, Plan& p) { p = JsonRecord::read<Plan>(j, planFields); }

}  // namespace NewShoot
