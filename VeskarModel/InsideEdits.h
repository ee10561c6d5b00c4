#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"

#include <array>
#include <optional>
#include <vector>

// The edits of the folders made inside every project, as the set-up's inside
// page offers them: each takes the layout as it is at the moment of the edit
// and gives the edited layout, which the page hands to AppModel::setupChange.
// An index path that names no folder leaves the layout as it is. Nothing here
// validates names: problems are the layout's own (FolderTemplate::problems).
namespace InsideEdits {

using Folder = FolderTemplate::Folder;
// A folder's place: its index among the top-level folders, then among its
// parent's children, and so on.
using Path = std::vector<int>;

// What a row says its folder receives.
enum class Holds { video, photo, audio, downloads, empty };
inline constexpr std::array<Holds, 5> allHolds{Holds::video, Holds::photo, Holds::audio, Holds::downloads,
                                               Holds::empty};
Holds holdsOf(Folder::Role role);
// The camera-folder switch: shown for the video and photo roles, on for the per-camera ones.
bool cameraSwitchShown(Folder::Role role);
bool cameraSwitchOn(Folder::Role role);

// The folder at a path, none when the path leads nowhere.
const Folder* folderAt(const FolderTemplate& t, const Path& at);

// Every inside folder in depth-first order with its path.
struct Row {
    Path path;
    Folder folder;
    bool operator==(const Row&) const = default;
};
std::vector<Row> rows(const FolderTemplate& t);

// The choices of a row's holds menu, in Holds order; none when the row has no
// menu (a plain folder with a receiving folder somewhere below it).
std::optional<std::vector<Holds>> menu(const FolderTemplate& t, const Path& at);
// Folders nest at most three deep.
bool canAddInside(const Path& at);
bool canMove(const FolderTemplate& t, const Path& at, bool up);

// The quick-add chips, in the page's order.
enum class Chip { video, photo, audio, projectFiles, exports, assets, emptyFolder };
inline constexpr std::array<Chip, 7> allChips{Chip::video,   Chip::photo,  Chip::audio,      Chip::projectFiles,
                                              Chip::exports, Chip::assets, Chip::emptyFolder};
bool chipEnabled(const FolderTemplate& t, Chip chip);
// The chip's folder added at the end of the top level (for "Assets": the
// downloads folder under a free name). A disabled chip changes nothing.
FolderTemplate addChip(const FolderTemplate& t, Chip chip);

// The base name when no top-level folder has it (letter case ignored), else
// "<base> 2", "<base> 3", … the first that none has.
QString freeName(const FolderTemplate& t, const QString& base);

FolderTemplate addFolder(const FolderTemplate& t, const Folder& folder);
FolderTemplate renameFolder(const FolderTemplate& t, const Path& at, const QString& name);
FolderTemplate setHolds(const FolderTemplate& t, Holds holds, const Path& at);
FolderTemplate makeDownloads(const FolderTemplate& t, const Path& at);
FolderTemplate setCameraFolders(const FolderTemplate& t, bool on, const Path& at);
FolderTemplate setCameraWord(const FolderTemplate& t, const QString& word, const Path& at);
FolderTemplate addInside(const FolderTemplate& t, const Path& at);
FolderTemplate moveFolder(const FolderTemplate& t, const Path& at, bool up);
FolderTemplate removeFolder(const FolderTemplate& t, const Path& at);

// The downloads folder: not an inside folder but the layout's `downloads`.
FolderTemplate setDownloadsHolds(const FolderTemplate& t, Holds holds);
// An empty name is never written: the empty text would mean "no downloads
// folder", and a field cleared to type a new name must not turn it off.
FolderTemplate renameDownloads(const FolderTemplate& t, const QString& name);
FolderTemplate removeDownloads(const FolderTemplate& t);
FolderTemplate addDownloads(const FolderTemplate& t);
// The layout has a downloads row: `downloads` absent or a non-empty name.
bool hasDownloadsRow(const FolderTemplate& t);

// What the page says of media that has no folder: nothing, the grey note that
// only the audio has none, or the amber note naming the video clips and/or photos.
struct MediaNote {
    enum class Tone { grey, amber };
    Tone tone = Tone::grey;
    bool video = false;
    bool photos = false;
    bool operator==(const MediaNote&) const = default;
};
std::optional<MediaNote> missingMedia(const FolderTemplate& t);

}  // namespace InsideEdits
