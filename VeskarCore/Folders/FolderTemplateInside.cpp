// The folders inside a project: what to make for given media, keeping `when`
// consistent with the roles, problems, and the words shown for a layout.
#include "Common/Text.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QSet>
#include <algorithm>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;

namespace {
const QString kArrow = QString::fromUtf8(" \u203a ");
QString quoted(const QString& name) { return QString::fromUtf8("\u201c") + name + QString::fromUtf8("\u201d"); }

// Lists each folder before its children, so folders can be created in list order without meeting a
// missing parent. For photos alone and the photo camera "Cam A", the classic layout gives "Photo",
// "Photo/RAW", "Photo/RAW/Cam A" and "Photo/Exports".
void fill(const std::vector<Folder>& list, const QString& parent, bool photo, bool video, bool audio,
          const QStringList& cameras, const QStringList& photoCameras, FolderTemplate::Inside& out) {
    auto addCameraFolders = [&out](const Folder& f, const QString& path, const QStringList& names,
                                   std::map<QString, QString>& map) {
        for (const QString& c : names) {
            const QString p = path + u'/' + f.cameraFolderName(c);
            out.folders << p;
            map[c] = p;
        }
    };
    for (const Folder& f : list) {
        const bool made = f.when == When::always || (f.when == When::video && video) ||
                          (f.when == When::photo && photo) || (f.when == When::audio && audio);
        // Leaving a folder out leaves out its whole subtree: an `always` folder inside a video
        // folder is not made for a project with photos only.
        if (!made) continue;
        const QString path = parent.isEmpty() ? f.name : parent + u'/' + f.name;
        out.folders << path;
        switch (f.role) {
        case Role::cameras: addCameraFolders(f, path, cameras, out.cameraFolders); break;
        case Role::footage:
            if (!out.footage) out.footage = path;
            break;
        case Role::photos:
            // The first photo folder made wins, whichever of the two photo roles it has. A later
            // one is still listed in `folders` but gets no camera folders.
            if (!out.photos) {
                out.photos = path;
                addCameraFolders(f, path, photoCameras, out.photoCameraFolders);
            }
            break;
        case Role::photosInOne:
            if (!out.photos) out.photos = path;
            break;
        case Role::audio:
            if (!out.audio) out.audio = path;
            break;
        case Role::plain: break;
        }
        fill(f.children, path, photo, video, audio, cameras, photoCameras, out);
    }
}

void collectWhen(const std::vector<Folder>& list, const QString& parent, std::map<QString, When>& out) {
    for (const Folder& f : list) {
        // The key must be built just as in keep(), which looks folders up by it: RAW inside Photo
        // is "photo/raw" in both.
        const QString key = parent.isEmpty() ? Text::lower(f.name) : parent + u'/' + Text::lower(f.name);
        out[key] = f.when;
        collectWhen(f.children, key, out);
    }
}

// The media of the roles in a folder's subtree, the folder itself included.
QSet<When> media(const Folder& f) {
    // A set, so a cameras and a footage folder in one subtree count as the single medium video.
    QSet<When> m;
    if (f.role != Role::plain) m.insert(FolderTemplates::medium(f.role));
    for (const Folder& c : f.children) m.unite(media(c));
    return m;
}

void settle(std::vector<Folder>& list, When parentWhen) {
    for (Folder& f : list) {
        const QSet<When> m = media(f);
        // One medium below makes the folder belong to it, several make it `always`, and none lets
        // it take its parent's value. A folder holding Video and Photo becomes `always`, while a
        // plain Exports under a photo folder becomes photo. The parent is settled before its
        // children because they may inherit from it.
        f.when = m.size() == 1 ? *m.begin() : m.size() > 1 ? When::always : parentWhen;
        settle(f.children, f.when);
    }
}

// True when no folder in the subtree has a role, which is when settle() has nothing to go by but
// the parent.
bool onlyPlain(const Folder& f) {
    if (f.role != Role::plain) return false;
    return std::all_of(f.children.begin(), f.children.end(), onlyPlain);
}

// Runs after settle() and puts back earlier choices for folders without any role in their subtree;
// the rest keep what their roles gave them.
void keep(std::vector<Folder>& list, When parentWhen, const QString& parent, const std::map<QString, When>& kept) {
    for (Folder& f : list) {
        const QString key = parent.isEmpty() ? Text::lower(f.name) : parent + u'/' + Text::lower(f.name);
        if (onlyPlain(f) && !kept.empty()) {
            if (auto it = kept.find(key); it != kept.end())
                f.when = parentWhen != When::always ? parentWhen : it->second;
            // A plain folder new inside one kept for one kind of media holds that kind too.
            else if (parentWhen != When::always)
                f.when = parentWhen;
        }
        // Passes on the value just restored, not the one from settle(). If Project goes back from
        // `always` to video, a new plain folder in it becomes video too.
        keep(f.children, f.when, key, kept);
    }
}

void rolesOf(const Folder& f, QSet<Role>& out) {
    out.insert(f.role);
    for (const Folder& c : f.children) rolesOf(c, out);
}

void countRoles(const std::vector<Folder>& list, std::map<Role, int>& out) {
    for (const Folder& f : list) {
        ++out[f.role];
        countRoles(f.children, out);
    }
}

const QString kSameNames = QStringLiteral("Two folders with the same name.");

// A name that can't be a folder name, quoted and followed by why.
void checkName(const QString& name, std::vector<LayoutProblem>& out) {
    if (auto p = NewShoot::nameProblem(name))
        out.push_back({LayoutProblemKind::badName, name, quoted(name) + QStringLiteral(": ") + *p});
}

void groupProblems(const std::vector<Folder>& group, std::vector<LayoutProblem>& out) {
    QSet<QString> seen;
    for (const Folder& f : group) {
        const QString key = Text::lower(f.name);
        if (seen.contains(key)) {
            out.push_back({LayoutProblemKind::sameNames, f.name, kSameNames});
            // One message per group is enough, however many names repeat. Names are compared in
            // lower case, so "Photo" and "photo" clash, but only among siblings.
            break;
        }
        seen.insert(key);
    }
    for (const Folder& f : group) {
        checkName(f.name, out);
        const QString word = Text::trimmed(f.cameraWord.value_or(QString()));
        // The word never stands alone in a folder name, so it is checked behind a sample camera
        // name "A". A blank word is no problem, as it adds nothing to the name.
        if (!word.isEmpty())
            if (auto p = NewShoot::nameProblem(QStringLiteral("A ") + word))
                out.push_back({LayoutProblemKind::badCameraWord, f.name,
                               QStringLiteral("The word after the camera name in ") + f.name + QStringLiteral(": ") + *p});
        groupProblems(f.children, out);
    }
}

// A placeholder for display: the word "RAWs" gives "Camera RAWs", a blank one just "Camera".
QString cameraText(const Folder& f) {
    const QString word = Text::trimmed(f.cameraWord.value_or(QString()));
    return word.isEmpty() ? QStringLiteral("Camera") : QStringLiteral("Camera ") + word;
}

QString withCamera(const Folder& f) {
    // The same two roles for which fill() makes a folder per camera.
    if (f.role == Role::cameras || f.role == Role::photos) return f.name + kArrow + cameraText(f);
    return f.name;
}
}  // namespace

FolderTemplate::Inside FolderTemplate::insideFolders(bool photo, bool video, bool audio, const QStringList& cameras,
                                                     const QStringList& photoCameras) const {
    Inside out;
    fill(inside, QString(), photo, video, audio, cameras, photoCameras, out);
    return out;
}

std::map<QString, When> FolderTemplate::whenByPath() const {
    std::map<QString, When> out;
    collectWhen(inside, QString(), out);
    return out;
}

void FolderTemplate::settleWhen() { settle(inside, When::always); }

// Settles everything from the roles first, then restores from `keeping`. The map is keyed by path,
// so a renamed folder is not found in it and counts as new.
void FolderTemplate::settleWhen(const std::map<QString, When>& keeping) {
    settleWhen();
    keep(inside, When::always, QString(), keeping);
}

void FolderTemplate::removeInside(const std::vector<int>& at) {
    if (at.empty()) return;
    // Find the list holding the folder, and its parent folder when there is one.
    std::vector<Folder>* list = &inside;
    Folder* parentFolder = nullptr;
    for (size_t k = 0; k < at.size(); ++k) {
        // Each index, the last included, is checked before anything is changed.
        if (at[k] < 0 || at[k] >= static_cast<int>(list->size())) return;
        if (k + 1 < at.size()) {
            // This pointer stays valid through the erase below, which shifts only the folder's own
            // `children` and not the list that holds it.
            parentFolder = &(*list)[at[k]];
            list = &parentFolder->children;
        }
    }
    // Must be read before settleWhen() overwrites the values, and the roles must be collected
    // before the erase destroys the subtree.
    const auto kept = whenByPath();
    QSet<Role> removed;
    rolesOf((*list)[at.back()], removed);
    list->erase(list->begin() + at.back());

    if (parentFolder) {
        Folder& q = *parentFolder;
        // If the photos lost their folder, a plain parent takes over the role. Removing RAW from
        // the classic layout makes Photo the photos folder with the camera word "RAWs", and
        // photosPath() changes from "Photo/RAW" to "Photo". A folder removed from the top has no
        // parent to take its role.
        if (!photosPath()) {
            for (Role r : {Role::photos, Role::photosInOne}) {
                if (!removed.contains(r)) continue;
                if (q.role == Role::plain) {
                    q.role = r;
                    if (r == Role::photos && !q.cameraWord) q.cameraWord = Folder::photoWord();
                }
                break;
            }
        }
        // Comes after the photos on purpose of order: a parent that has just taken a photo role is
        // no longer plain and so does not take the video as well.
        if (!camerasPath() && !footagePath()) {
            for (Role r : {Role::cameras, Role::footage}) {
                if (!removed.contains(r)) continue;
                if (q.role == Role::plain) q.role = r;
                break;
            }
        }
    }
    settleWhen(kept);
}

std::vector<LayoutProblem> FolderTemplate::problems() const {
    using enum LayoutProblemKind;
    // Problems are gathered, not cut short at the first, so one call can report several.
    std::vector<LayoutProblem> out;
    auto add = [&](LayoutProblemKind kind, const QString& sentence) { out.push_back({kind, QString(), sentence}); };
    const auto clients = std::count_if(levels.begin(), levels.end(),
                                       [](const Level& l) { return l.kind == Level::Kind::client; });
    if (clients > 1) add(twoClientLevels, QStringLiteral("Only one client level."));
    if (auto c = clientIndex()) {
        for (size_t i = *c + 1; i < levels.size(); ++i)
            if (levels[i].kind != Level::Kind::fixed) {
                add(levelBelowClient, QStringLiteral("Below the client, only fixed folder names."));
                break;
            }
    }
    for (const Level& l : levels)
        if (l.kind == Level::Kind::fixed) checkName(l.name, out);
    groupProblems(inside, out);
    // An absent or empty name is not a problem, since downloadsFolder() has a default for it.
    // Otherwise it may not match a folder at the top of `inside`, ignoring case; the same name
    // deeper down is allowed.
    if (downloads && !downloads->isEmpty()) {
        checkName(*downloads, out);
        const QString key = Text::lower(*downloads);
        if (std::any_of(inside.begin(), inside.end(), [&](const Folder& f) { return Text::lower(f.name) == key; }))
            out.push_back({sameNames, *downloads, kSameNames});
    }
    std::map<Role, int> roles;
    countRoles(inside, roles);
    // A role that was not counted reads as 0 here. Cameras and footage are added together, so one
    // of each already makes two video folders, while a layout with only an audio folder has no
    // media folder.
    const int video = roles[Role::cameras] + roles[Role::footage];
    const int photos = roles[Role::photos] + roles[Role::photosInOne];
    if (video + photos == 0) add(noMediaFolder, QStringLiteral("Pick a folder for the video or the photos."));
    if (video > 1) add(twoVideoFolders, QStringLiteral("Only one folder can hold the video."));
    if (photos > 1) add(twoPhotoFolders, QStringLiteral("Only one folder can hold the photos."));
    if (roles[Role::audio] > 1) add(twoAudioFolders, QStringLiteral("Only one folder can hold the audio."));
    if (withoutDate == true && !shootName)
        add(noDateOrName, noDateOrNameText());
    return out;
}

QString FolderTemplate::projectPattern(const QString& word) const {
    QStringList parts;
    if (withoutDate != true) parts << NewShoot::DateStyles::rawValue(date);
    if (shootName) parts << word;
    // With only a date or only a name there is one part, so neither the order nor the separator
    // shows.
    if (nameFirst == true) std::reverse(parts.begin(), parts.end());
    return parts.join(between());
}

std::vector<FolderTemplate::Chip> FolderTemplate::chips() const {
    std::vector<Chip> out;
    for (const Level& l : levels) {
        switch (l.kind) {
        case Level::Kind::year: out.push_back({QStringLiteral("Year"), true}); break;
        case Level::Kind::client:
            out.push_back({clientLabel.value_or(QStringLiteral("Client")) + QStringLiteral(" name"), true});
            break;
        case Level::Kind::fixed: out.push_back({l.name, false}); break;
        }
    }
    // The project folder comes last and is added even without levels; shootChip() and summary()
    // both rely on that.
    out.push_back({projectPattern(QStringLiteral("Project name")), true});
    return out;
}

QString FolderTemplate::shootChip() const { return chips().back().text; }

QString FolderTemplate::summary() const {
    QStringList parts;
    const auto all = chips();
    // Stops before the last chip, which is replaced by the same pattern with the shorter word
    // "Project".
    for (size_t i = 0; i + 1 < all.size(); ++i) parts << all[i].text;
    parts << projectPattern(QStringLiteral("Project"));
    return parts.join(kArrow);
}

// Shows two depths only; folders further down are left out. The classic layout gives "Photo › RAW
// › Camera, Exports", "Footage › Camera" and "Project".
QStringList FolderTemplate::insideLines() const {
    QStringList lines;
    for (const Folder& f : inside) {
        QString line = withCamera(f);
        if (!f.children.empty()) {
            QStringList children;
            for (const Folder& c : f.children) children << withCamera(c);
            line += kArrow + children.join(QStringLiteral(", "));
        }
        lines << line;
    }
    return lines;
}
