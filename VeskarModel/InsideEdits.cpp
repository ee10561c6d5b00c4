/*
 * Turns one folder layout into another: an edit copies the layout it is given, changes the copy
 * and returns it, so the caller's own stays untouched and nothing is kept between calls. Folders
 * are found by walking an index path, so a path taken before an add, a move or a removal may name
 * another folder afterwards. Edits of the inside folders, removal aside, end by handing settleWhen
 * a map from whenByPath, whose keys are lower-cased name paths; whether it is read before or after
 * the change differs between them.
 */
#include "VeskarModel/InsideEdits.h"

#include "Common/Text.h"

#include <QSet>
#include <utility>

namespace InsideEdits {

namespace {

using Role = Folder::Role;
using When = Folder::When;
using WhenMap = std::map<QString, When>;

// The cast is sound because the layout passed in is itself not const. The pointer leads into the
// layout's vectors, so adding or erasing siblings can leave it dangling.
Folder* mutableAt(FolderTemplate& t, const Path& at) {
    return const_cast<Folder*>(InsideEdits::folderAt(std::as_const(t), at));
}

// The list holding the folder at a path (its siblings), none when the path leads nowhere.
std::vector<Folder>* siblingsOf(FolderTemplate& t, const Path& at) {
    if (at.empty()) return nullptr;
    // A top-level folder has no parent to look up: its parent path would be empty, which folderAt
    // answers with null.
    if (at.size() == 1) return at.front() >= 0 && at.front() < static_cast<int>(t.inside.size()) ? &t.inside : nullptr;
    Folder* parent = mutableAt(t, Path(at.begin(), at.end() - 1));
    if (!parent || at.back() < 0 || at.back() >= static_cast<int>(parent->children.size())) return nullptr;
    return &parent->children;
}

// The lower-cased names along a path, joined by "/"; `last` stands for the final name.
QString keyOf(const FolderTemplate& t, const Path& at, const QString& last) {
    QStringList names;
    const std::vector<Folder>* list = &t.inside;
    // Stops before the last index, so `last` may be a name the folder does not have yet. The
    // indexes are not checked here: the caller must have found the folder at this path first.
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        const Folder& f = (*list)[static_cast<size_t>(at[k])];
        names << Text::lower(f.name);
        list = &f.children;
    }
    names << Text::lower(last);
    return names.join(u'/');
}

// Looks at the folder itself and then at everything below it. The menu asks this about a folder
// already known to be plain, so a yes there comes from a descendant.
bool receives(const Folder& f) {
    if (f.role != Role::plain) return true;
    for (const Folder& c : f.children)
        if (receives(c)) return true;
    return false;
}

// A chosen holding given to a folder (not the downloads choice).
void give(Folder& f, Holds holds) {
    switch (holds) {
    case Holds::video:
        f.when = When::video;
        f.role = Role::cameras;
        break;
    case Holds::photo:
        f.when = When::photo;
        f.role = Role::photos;
        // A camera word set earlier survives a change to another holding and back.
        if (!f.cameraWord) f.cameraWord = Folder::photoWord();
        break;
    case Holds::audio:
        f.when = When::audio;
        f.role = Role::audio;
        break;
    case Holds::empty:
    case Holds::downloads:
        f.when = When::always;
        f.role = Role::plain;
        break;
    }
}

// Applies `change` to the folder at a path and settles with the layout's own
// when map from before the edit; a path that names no folder changes nothing.
template <class Change>
FolderTemplate editFolder(const FolderTemplate& t, const Path& at, Change change) {
    FolderTemplate out = t;
    Folder* f = mutableAt(out, at);
    if (!f) return t;
    change(*f);
    out.settleWhen(t.whenByPath());
    return out;
}

// One path is shared by the whole walk: the index is pushed before the row is copied out and
// popped after the children. A first folder with one child, then a second folder, gives {0}, {0,
// 0}, {1}.
void collect(const std::vector<Folder>& list, Path& path, std::vector<Row>& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        path.push_back(static_cast<int>(i));
        out.push_back({path, list[i]});
        collect(list[i].children, path, out);
        path.pop_back();
    }
}

}  // namespace

// Never answers downloads, since that folder is not among the inside folders and has no role.
Holds holdsOf(Role role) {
    switch (role) {
    case Role::cameras:
    case Role::footage: return Holds::video;
    case Role::photos:
    case Role::photosInOne: return Holds::photo;
    case Role::audio: return Holds::audio;
    case Role::plain: break;
    }
    return Holds::empty;
}

bool cameraSwitchShown(Role role) {
    return role == Role::cameras || role == Role::footage || role == Role::photos || role == Role::photosInOne;
}

bool cameraSwitchOn(Role role) { return role == Role::cameras || role == Role::photos; }

const Folder* folderAt(const FolderTemplate& t, const Path& at) {
    if (at.empty()) return nullptr;
    const std::vector<Folder>* list = &t.inside;
    const Folder* f = nullptr;
    for (int i : at) {
        // Checked at each level, as a path may be older than the layout. The pointer returned at
        // the end lasts as long as the layout's vectors stay unchanged.
        if (i < 0 || i >= static_cast<int>(list->size())) return nullptr;
        f = &(*list)[static_cast<size_t>(i)];
        list = &f->children;
    }
    return f;
}

std::vector<Row> rows(const FolderTemplate& t) {
    std::vector<Row> out;
    Path path;
    collect(t.inside, path, out);
    return out;
}

std::optional<std::vector<Holds>> menu(const FolderTemplate& t, const Path& at) {
    const Folder* f = folderAt(t, at);
    if (!f) return std::nullopt;
    const bool empty = holdsOf(f->role) == Holds::empty;
    // A folder that itself receives media keeps its menu even when folders below it receive some
    // too.
    if (empty && receives(*f)) return std::nullopt;
    std::vector<Holds> out;
    for (Holds h : allHolds) {
        // Becoming the downloads folder keeps nothing but the name, so it is offered just to a
        // plain, childless, top-level folder. Such a folder at {1} gets five choices, the same one
        // at {1, 0} gets four.
        if (h == Holds::downloads && !(at.size() == 1 && f->children.empty() && empty)) continue;
        out.push_back(h);
    }
    return out;
}

// A path of two indexes names a second-level folder, whose child is the third and last level. The
// empty path passes too, but addInside then finds no folder and changes nothing.
bool canAddInside(const Path& at) { return at.size() <= 2; }

bool canMove(const FolderTemplate& t, const Path& at, bool up) {
    // The copy is there because siblingsOf takes a layout it may change.
    FolderTemplate copy = t;
    const std::vector<Folder>* list = siblingsOf(copy, at);
    if (!list) return false;
    return up ? at.back() > 0 : at.back() + 1 < static_cast<int>(list->size());
}

bool chipEnabled(const FolderTemplate& t, Chip chip) {
    switch (chip) {
    case Chip::video: return !t.camerasPath() && !t.footagePath();
    case Chip::photo: return !t.photosPath();
    case Chip::audio: return !t.audioPath();
    // An absent `downloads` differs from the empty text, so the chip stays off for it: that layout
    // already has a downloads row.
    case Chip::assets: return t.downloads == QString();
    case Chip::projectFiles:
    case Chip::exports:
    case Chip::emptyFolder: break;
    }
    return true;
}

FolderTemplate addChip(const FolderTemplate& t, Chip chip) {
    if (!chipEnabled(t, chip)) return t;
    switch (chip) {
    case Chip::video: return addFolder(t, Folder(QStringLiteral("Video"), When::video, Role::cameras));
    case Chip::photo:
        return addFolder(t, Folder(QStringLiteral("Photo"), When::photo, Role::photos, {}, Folder::photoWord()));
    case Chip::audio: return addFolder(t, Folder(QStringLiteral("Audio"), When::audio, Role::audio));
    case Chip::projectFiles:
        return addFolder(t, Folder(freeName(t, QStringLiteral("Project")), When::video, Role::plain));
    case Chip::exports: return addFolder(t, Folder(freeName(t, QStringLiteral("Exports")), When::always, Role::plain));
    case Chip::assets: return addDownloads(t);
    case Chip::emptyFolder:
        return addFolder(t, Folder(freeName(t, QStringLiteral("New folder")), When::always, Role::plain));
    }
    return t;
}

// Counts up from 2 until a name is free: with "New folder" and "new folder 2" taken, the answer is
// "New folder 3". The names of nested folders and of the downloads folder are not looked at.
QString freeName(const FolderTemplate& t, const QString& base) {
    QSet<QString> taken;
    for (const Folder& f : t.inside) taken.insert(Text::lower(f.name));
    if (!taken.contains(Text::lower(base))) return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + u' ' + QString::number(n);
        if (!taken.contains(Text::lower(candidate))) return candidate;
    }
}

FolderTemplate addFolder(const FolderTemplate& t, const Folder& folder) {
    FolderTemplate out = t;
    out.inside.push_back(folder);
    // The map is read after the push, unlike in editFolder, so it comes from a layout that already
    // has the new folder.
    out.settleWhen(out.whenByPath());
    return out;
}

FolderTemplate renameFolder(const FolderTemplate& t, const Path& at, const QString& name) {
    const Folder* f = folderAt(t, at);
    if (!f) return t;
    WhenMap map = t.whenByPath();
    const QString before = keyOf(t, at, f->name);
    const QString after = keyOf(t, at, name);
    // A change of letter case alone gives the same key, and the map can stay as it is.
    if (before != after) {
        const WhenMap old = map;
        for (const auto& [key, when] : old) {
            // Carries the entries of the folder and of all below it over to the new name: renaming
            // "Video" to "Clips" copies "video" to "clips" and "video/raw" to "clips/raw". The
            // slash in the test keeps "video2" out. The loop reads a copy because it writes to the
            // map, where the old keys remain.
            if (key == before || key.startsWith(before + u'/')) map[after + key.mid(before.size())] = when;
        }
    }
    FolderTemplate out = t;
    mutableAt(out, at)->name = name;
    out.settleWhen(map);
    return out;
}

FolderTemplate setHolds(const FolderTemplate& t, Holds holds, const Path& at) {
    if (holds == Holds::downloads) return makeDownloads(t, at);
    return editFolder(t, at, [holds](Folder& f) { give(f, holds); });
}

FolderTemplate makeDownloads(const FolderTemplate& t, const Path& at) {
    if (at.size() != 1 || !folderAt(t, at)) return t;
    FolderTemplate out = t;
    // The name is copied before the erase destroys the folder, and replaces any earlier downloads
    // name.
    out.downloads = out.inside[static_cast<size_t>(at.front())].name;
    out.inside.erase(out.inside.begin() + at.front());
    out.settleWhen(t.whenByPath());
    return out;
}

FolderTemplate setCameraFolders(const FolderTemplate& t, bool on, const Path& at) {
    // The first line leaves a video folder a video one, so the second cannot match it as well.
    // Audio and plain folders keep their role.
    return editFolder(t, at, [on](Folder& f) {
        if (holdsOf(f.role) == Holds::video) f.role = on ? Role::cameras : Role::footage;
        if (holdsOf(f.role) == Holds::photo) f.role = on ? Role::photos : Role::photosInOne;
    });
}

FolderTemplate setCameraWord(const FolderTemplate& t, const QString& word, const Path& at) {
    return editFolder(t, at, [&word](Folder& f) { f.cameraWord = word; });
}

FolderTemplate addInside(const FolderTemplate& t, const Path& at) {
    if (!canAddInside(at)) return t;
    return editFolder(t, at, [](Folder& f) {
        // The child starts with its parent's `when`, not with always.
        f.children.push_back(Folder(QStringLiteral("New folder"), f.when, Role::plain));
    });
}

FolderTemplate moveFolder(const FolderTemplate& t, const Path& at, bool up) {
    if (!canMove(t, at, up)) return t;
    FolderTemplate out = t;
    // canMove has already shown that the path and the neighbour on that side exist, so neither the
    // dereference nor the index needs a check. The swap takes the children along.
    std::vector<Folder>& list = *siblingsOf(out, at);
    const auto i = static_cast<size_t>(at.back());
    std::swap(list[i], list[up ? i - 1 : i + 1]);
    out.settleWhen(t.whenByPath());
    return out;
}

FolderTemplate removeFolder(const FolderTemplate& t, const Path& at) {
    FolderTemplate out = t;
    out.removeInside(at);
    return out;
}

FolderTemplate setDownloadsHolds(const FolderTemplate& t, Holds holds) {
    if (holds == Holds::downloads) return t;
    FolderTemplate out = t;
    // The way back from makeDownloads: the downloads name becomes an ordinary folder at the end of
    // the top level, and give then sets its role.
    Folder folder(t.downloadsFolder(), When::always, Role::plain);
    give(folder, holds);
    out.inside.push_back(folder);
    out.downloads = QString();
    out.settleWhen(t.whenByPath());
    return out;
}

FolderTemplate renameDownloads(const FolderTemplate& t, const QString& name) {
    if (name.isEmpty()) return t;
    FolderTemplate out = t;
    out.downloads = name;
    return out;
}

FolderTemplate removeDownloads(const FolderTemplate& t) {
    FolderTemplate out = t;
    // The empty text, not an absent value, turns the row off; see hasDownloadsRow.
    out.downloads = QString();
    return out;
}

FolderTemplate addDownloads(const FolderTemplate& t) {
    FolderTemplate out = t;
    out.downloads = freeName(t, QStringLiteral("Assets"));
    return out;
}

bool hasDownloadsRow(const FolderTemplate& t) { return t.downloads != QString(); }

std::optional<MediaNote> missingMedia(const FolderTemplate& t) {
    // True means that the medium has no folder.
    const bool video = !t.camerasPath() && !t.footagePath();
    const bool photos = !t.photosPath();
    const bool audio = !t.audioPath();
    // Silent when there are no folders, when nothing is missing and when all three are.
    if (t.inside.empty() || !(video || photos || audio) || (video && photos && audio)) return std::nullopt;
    if (!video && !photos) return MediaNote{MediaNote::Tone::grey, false, false};
    // Missing audio is not named here: a layout with just a video folder gives amber with video
    // false and photos true.
    return MediaNote{MediaNote::Tone::amber, video, photos};
}

}  // namespace InsideEdits
