/*
 * Turns a plan and the model's values into the lists, titles and notes the add-to-project sheet
 * shows. The functions keep no state and change nothing, so the same input gives the same words.
 * Several of them test membership in plan.create to tell a folder that will be made from one that
 * is there already.
 */
#include "VeskarUI/ShootSheets/AddToShootLines.h"

#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <set>

namespace AddToShootLines {

std::vector<AddToShoot::Shoot> shoots(const std::optional<AddToShoot::Shoot>& preferred,
                                      const std::vector<AddToShoot::Shoot>& sameDay) {
    std::vector<AddToShoot::Shoot> out;
    if (preferred) out.push_back(*preferred);
    for (const AddToShoot::Shoot& s : sameDay)
        if (!preferred || !(s == *preferred)) out.push_back(s);
    return out;
}

std::optional<AddToShoot::Shoot> chosen(const std::vector<AddToShoot::Shoot>& list, int index) {
    if (list.empty()) return std::nullopt;
    if (index >= 0 && size_t(index) < list.size()) return list[size_t(index)];
    return list.front();
}

QString pickerEntry(const AddToShoot::Shoot& shoot) {
    return shoot.client.isEmpty() ? shoot.name : shoot.client + QStringLiteral(" \u203A ") + shoot.name;
}

// "2024/Anna/Film" gives "2024/Anna", and a project at the top of the drive gives an empty base.
QString base(const AddToShoot::Plan& plan) {
    QStringList pieces = plan.shoot.path.split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty()) pieces.removeLast();
    return pieces.join(u'/');
}

// Collects in a set the folders to create, the camera and photo folders, the existing ones beside
// them and the day folders, then adds their parents up to the project. The set removes duplicates
// and sorts a parent ahead of its children, since a path sorts before any longer path that starts
// with it.
std::vector<FolderTree::Line> treeLines(const AddToShoot::Plan& plan) {
    std::set<QString> paths(plan.create.begin(), plan.create.end());
    for (const auto* list : {&plan.cameras, &plan.photoCameras})
        for (const AddToShoot::Assignment& a : *list) paths.insert(a.path);
    if (plan.photoFolder) {
        paths.insert(*plan.photoFolder);
        for (const QString& n : plan.existingPhotoCameras) paths.insert(*plan.photoFolder + u'/' + n);
    }
    // Without a named footage folder, the existing camera folders are taken to sit beside the
    // first planned camera.
    std::optional<QString> footage = plan.footageFolder;
    if (!footage && !plan.cameras.empty()) footage = ShootTexts::parentPath(plan.cameras.front().path);
    if (footage)
        for (const QString& n : plan.existingCameras) paths.insert(*footage + u'/' + n);
    for (const QString& d : plan.existingDayFolders) paths.insert(d);
    const std::set<QString> collected = paths;
    for (QString p : collected) {
        // The length test ends the climb at the project. For the project "J/Film", the path
        // "J/Film/Footage/A" adds "J/Film/Footage" and "J/Film", and "J" is too short to be added.
        for (p = ShootTexts::parentPath(p); !p.isEmpty() && p.size() >= plan.shoot.path.size(); p = ShootTexts::parentPath(p))
            paths.insert(p);
    }
    std::map<QString, int64_t> counts;
    // Counts files by the exact folder they go to; a parent's line does not include its children's
    // files.
    for (const auto& [file, folder] : plan.destinations) ++counts[folder];
    std::vector<FolderTree::Line> out;
    for (const QString& p : paths) {
        FolderTree::Line l;
        l.path = p;
        l.exists = !plan.create.contains(p);
        l.bold = p == plan.shoot.path;
        if (const auto c = counts.find(p); c != counts.end()) l.files = c->second;
        out.push_back(l);
    }
    return out;
}

// Names just the folders that will be new. Two cameras sharing one new folder name it once, and
// the day folder is added when a path to create ends in it.
QString addButtonTitle(const std::optional<AddToShoot::Plan>& plan) {
    if (!plan || plan->create.isEmpty()) return ShootTexts::addToProject;
    QStringList names;
    for (const auto* list : {&plan->cameras, &plan->photoCameras})
        for (const AddToShoot::Assignment& a : *list)
            if (a.isNew && !names.contains(a.folder)) names << a.folder;
    if (plan->dayFolder) {
        for (const QString& c : plan->create) {
            if (ShootTexts::lastPiece(c) == *plan->dayFolder) {
                names << *plan->dayFolder;
                break;
            }
        }
    }
    return ShootTexts::createNames(names);
}

std::optional<QString> dayNote(const AddToShoot::Plan& plan, const std::optional<CardMedia>& media) {
    if (!plan.dayFolder || !plan.filingDay) return std::nullopt;
    const std::optional<int64_t> number = ProjectDays::number(*plan.dayFolder);
    if (!number) return std::nullopt;
    QString word = QStringLiteral("files");
    if (media) {
        // Clips or sound alone read "clips", together with photos "files", and without either
        // "photos". While the media is unknown the word stays "files".
        if (!media->cameras.empty() || !media->audio.isEmpty()) word = media->photos.isEmpty() ? QStringLiteral("clips") : QStringLiteral("files");
        else word = QStringLiteral("photos");
    }
    return ShootTexts::dayNote(Texts::shortDayText(*plan.filingDay), ProjectDays::ordinal(*number), word, *plan.dayFolder);
}

QStringList folderOptions(const AddToShoot::Assignment& a, bool photo, const AddToShoot::Plan& plan,
                          const std::optional<AddToShoot::Plan>& defaultPlan) {
    QStringList out = photo ? plan.existingPhotoCameras : plan.existingCameras;
    QStringList candidates;
    if (defaultPlan) {
        // Once another folder is chosen, the current plan may no longer propose the new folder.
        // Taking it from the default plan, matched by camera key, keeps it on offer.
        for (const AddToShoot::Assignment& d : photo ? defaultPlan->photoCameras : defaultPlan->cameras)
            if (d.key == a.key && d.isNew) candidates << d.folder;
    }
    candidates << a.alternatives << a.folder;
    for (const QString& c : candidates)
        if (!out.contains(c)) out << c;
    return out;
}

// A choice wins over the plan's folder, so the row can show it before a plan made with it has
// landed.
QString chosenFolder(const AddToShoot::Assignment& a, const std::map<QString, QString>& choices) {
    const auto c = choices.find(a.key);
    return c == choices.end() ? a.folder : c->second;
}

QString photoLine(const AddToShoot::Plan& plan, const QString& photoFolder) {
    if (photoFolder == plan.shoot.path) return ShootTexts::photosTo(ShootTexts::straightInto(plan.shoot.name));
    // The extra one skips the slash: "J/Film/Photos" in "J/Film" leaves "Photos". The folder has
    // to lie inside the project.
    return ShootTexts::photosTo(ShootTexts::pathWords(photoFolder.mid(plan.shoot.path.size() + 1)));
}

QString photoNote(const AddToShoot::Plan& plan, const QString& photoFolder, bool made) {
    // The day folder is tested first, so its note wins even when the photos go straight into the
    // project.
    if (plan.dayFolder) return ShootTexts::inOwnDayFolder(*plan.dayFolder);
    if (photoFolder == plan.shoot.path) return ShootTexts::noPhotoFolder;
    return made ? ShootTexts::addsPhotoFolder : ShootTexts::besidePhotos;
}

}  // namespace AddToShootLines
