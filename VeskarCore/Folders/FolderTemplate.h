#pragma once
#include "Common/Date.h"
#include "Common/Json.h"
#include "Common/Problem.h"
#include "VeskarCore/Folders/DateStyle.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class Catalog;

// What stops a layout from being saved or used; the subject is the folder name
// the kind speaks of, empty for the others.
enum class LayoutProblemKind {
    twoClientLevels,   // "Only one client level."
    levelBelowClient,  // a year or client level below the client level
    badName,           // a level, inside folder or downloads name that can't be a folder name; subject: the name
    sameNames,         // two folders of one group, or the downloads folder and one at the top, share a name
    badCameraWord,     // the word after the camera name can't be part of a folder name; subject: the folder
    noMediaFolder,     // no folder holds the video or the photos
    twoVideoFolders,
    twoPhotoFolders,
    twoAudioFolders,
    noDateOrName,      // the project folder has neither a date nor a project name
};

// The problem a project folder with neither a date nor a project name reads as.
inline QString noDateOrNameText() { return QStringLiteral("The project folder needs a date, a project name, or both."); }
using LayoutProblem = Problem<LayoutProblemKind>;

// A working drive's folder layout: the levels above every project folder (year,
// fixed and client folders), how a project folder is named, the tree of folders
// made inside each project, and where sorted downloads go. A plain value: nothing
// here reads a disk, the catalog or the clock, unless it says so.
struct FolderTemplate {
    struct Level {
        enum class Kind { year, fixed, client };
        Kind kind = Kind::year;
        QString name;  // the folder name of a fixed level; empty otherwise

        static Level year() { return {Kind::year, {}}; }
        static Level fixed(QString name) { return {Kind::fixed, std::move(name)}; }
        static Level client() { return {Kind::client, {}}; }
        bool operator==(const Level& o) const;
    };

    struct Folder {
        enum class When { always, video, photo, audio };
        enum class Role { plain, cameras, footage, photos, photosInOne, audio };

        QString name;  // as typed: not trimmed, letter case kept
        When when = When::always;
        Role role = Role::plain;
        std::vector<Folder> children;
        std::optional<QString> cameraWord;

        Folder() = default;
        Folder(QString name, When when, Role role, std::vector<Folder> children = {},
               std::optional<QString> cameraWord = std::nullopt)
            : name(std::move(name)), when(when), role(role), children(std::move(children)),
              cameraWord(std::move(cameraWord)) {}
        bool operator==(const Folder& o) const;

        // The default camera word of a photos folder: "RAWs".
        static QString photoWord();
        // The folder of one camera below this folder: the camera name, then one
        // space and the camera word when the word is not blank.
        QString cameraFolderName(const QString& camera) const;
        // The reverse: the camera name read back from such a folder name.
        QString cameraName(const QString& ofFolder) const;
    };

    // The folders to make inside one project for given media, and where each medium lands.
    struct Inside {
        QStringList folders;
        std::map<QString, QString> cameraFolders;
        std::optional<QString> footage;
        std::optional<QString> photos;
        std::map<QString, QString> photoCameraFolders;
        std::optional<QString> audio;
        bool operator==(const Inside&) const = default;
    };

    // One part of a layout's path as the folder-setup pages show it; `changes` marks
    // a part that differs from project to project.
    struct Chip {
        QString text;
        bool changes = false;
        bool operator==(const Chip&) const = default;
    };

    struct Preset;

    std::vector<Level> levels;
    NewShoot::DateStyle date = NewShoot::DateStyle::ddmmyy;
    bool shootName = true;
    std::optional<bool> withoutDate;
    std::vector<Folder> inside;
    QString source;
    std::optional<QString> clientLabel;
    std::optional<bool> nameFirst;
    std::optional<QString> separator;
    std::optional<QString> downloads;

    FolderTemplate() = default;
    FolderTemplate(std::vector<Level> levels, NewShoot::DateStyle date, bool shootName, std::vector<Folder> inside,
                   QString source)
        : levels(std::move(levels)), date(date), shootName(shootName), inside(std::move(inside)),
          source(std::move(source)) {}

    bool operator==(const FolderTemplate& o) const;
    // Equal in every field but `source`.
    bool sameStructure(const FolderTemplate& other) const;

    // Project folder names carry a date (unless `withoutDate` is true). Setting
    // true clears `withoutDate`; false stores true. False is never stored.
    bool usesDate() const { return withoutDate != true; }
    void setUsesDate(bool uses);
    // The project name comes before the date (only when `nameFirst` is true).
    bool nameBeforeDate() const { return nameFirst == true; }
    void setNameBeforeDate(bool before);

    // The compact JSON text of the layout, keys in field order, absent options left out.
    QString encoded() const;
    // The layout of a JSON text; none when any part of it fails to decode.
    static std::optional<FolderTemplate> decode(const QString& json);
    // The same, throwing the JSON reader's error where `decode` gives none.
    static FolderTemplate decoded(const QString& json);

    // --- Built-in layouts
    // year / Client work / client, projects named "<date> <name>", with Photo
    // (RAW, Exports), Footage and Project inside.
    static FolderTemplate classic(NewShoot::DateStyle date);
    static const std::vector<Preset>& presets();

    // --- Names reserved at the top of a drive (system, bin, backup and camera-card folders).
    static bool reservedAtTop(const QString& name);

    // --- Role paths: the first inside folder of a role, depth-first, whatever its `when`.
    std::optional<QString> photosPath() const;  // role photos or photosInOne
    std::optional<QString> camerasPath() const;
    std::optional<QString> footagePath() const;
    std::optional<QString> audioPath() const;
    bool photosInOne() const;
    std::optional<Folder> photoCameraFolder() const;  // role photos only
    std::optional<Folder> videoCameraFolder() const;  // role cameras
    // The photos, or the video, have no folder of their own and land in the project folder.
    bool filesStraightInProject() const;

    // --- Levels, project folder names and path matching
    static const QStringList& separators();  // " ", " - ", "_"
    int baseCount() const;
    std::optional<int> clientIndex() const;
    bool hasClient() const;
    bool clientsAtTop() const;
    bool shootsAtTop() const;
    std::optional<QString> topFolder() const;
    QString base(int year) const;
    // How many base levels a new project expects to find on the drive already.
    int keptCount() const;
    QString kept(int year) const;
    QString baseWords(int year) const;
    QString parent(int year, const std::optional<QString>& client) const;
    QString between() const;
    void setBetween(const QString& text);
    QString shootFolderName(Date date, const QString& name) const;
    // The inside folder at a path relative to the project folder (case ignored).
    std::optional<Folder> folder(const QString& at) const;
    // Whether a folder path, relative to the top of the drive, fits the layout.
    bool describes(const QString& path) const;

    // --- Inside folders, problems and summary
    Inside insideFolders(bool photo, bool video, bool audio, const QStringList& cameras,
                         const QStringList& photoCameras) const;
    // Lower-cased relative path → `when`, for every inside folder.
    std::map<QString, Folder::When> whenByPath() const;
    void settleWhen();
    void settleWhen(const std::map<QString, Folder::When>& keeping);
    // Removes the inside folder at an index path with its subtree; a path that
    // leads nowhere changes nothing.
    void removeInside(const std::vector<int>& at);
    std::vector<LayoutProblem> problems() const;
    std::vector<Chip> chips() const;
    QString shootChip() const;
    QString summary() const;
    QStringList insideLines() const;

    // --- Storage in the catalog (setting "template." + drive UUID)
    // The saved layout; none when there is none, it does not decode or the catalog fails.
    static std::optional<FolderTemplate> saved(const QString& driveUUID, Catalog& catalog);
    // The saved layout, else the classic layout in the style of setting "dateStyle".
    static FolderTemplate forDrive(const QString& driveUUID, Catalog& catalog);
    // The same, throwing the catalog's failures on, and the reader's for a
    // stored text that is no layout (half written, edited by hand, of a later
    // version): a layout that cannot be read is not the classic one.
    static FolderTemplate storedForDrive(const QString& driveUUID, Catalog& catalog);
    // Throws NewShoot::ShootError while the layout has problems; catalog failures are thrown on.
    void save(const QString& driveUUID, Catalog& catalog) const;
    static void forget(const QString& driveUUID, Catalog& catalog);
    // The folder for sorted downloads: `downloads` when it is a usable name, else "Assets".
    QString downloadsFolder() const;
    bool showsDownloads() const;

private:
    QString levelPath(int count, int year, const std::optional<QString>& client) const;
    QString projectPattern(const QString& word) const;
};

struct FolderTemplate::Preset {
    QString name;
    QString summary;
    FolderTemplate template_;
};

namespace FolderTemplates {
// The medium a role's folder receives (always for plain).
FolderTemplate::Folder::When medium(FolderTemplate::Folder::Role role);
QString text(FolderTemplate::Folder::When);
QString text(FolderTemplate::Folder::Role);
std::optional<FolderTemplate::Folder::When> whenFromText(const QString&);
std::optional<FolderTemplate::Folder::Role> roleFromText(const QString&);
inline constexpr std::array<FolderTemplate::Folder::When, 4> allWhens{
    FolderTemplate::Folder::When::always, FolderTemplate::Folder::When::video, FolderTemplate::Folder::When::photo,
    FolderTemplate::Folder::When::audio};
}  // namespace FolderTemplates

size_t qHash(const FolderTemplate::Level& level, size_t seed = 0);

void to_json(Json&, const FolderTemplate::Level&);
void from_json(const Json&, FolderTemplate::Level&);
void to_json(Json&, FolderTemplate::Folder::When);
void from_json(const Json&, FolderTemplate::Folder::When&);
void to_json(Json&, FolderTemplate::Folder::Role);
void from_json(const Json&, FolderTemplate::Folder::Role&);
void to_json(Json&, const FolderTemplate::Folder&);
void from_json(const Json&, FolderTemplate::Folder&);
void to_json(Json&, const FolderTemplate&);
void from_json(const Json&, FolderTemplate&);
