#pragma once
#include "VeskarCore/Folders/FolderScan.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/SetupFolders.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The records of the set-up window: the folder set-up of one working drive (or
// folder on this computer), and the first-run intro's steps and drives. Plain
// values, compared whole (AppModel names each inside the class).
namespace ModelRecords {

struct FolderSetup {
    enum class Step { build, createTop, done };
    // The pages in their order; a page compares by that order.
    enum class Page { place = 0, grouping = 1, name = 2, inside = 3, review = 4 };
    static constexpr std::array<Page, 5> pages{Page::place, Page::grouping, Page::name, Page::inside, Page::review};
    static QString title(Page page);

    // Where the project tree starts on the drive.
    struct Place {
        enum class Kind { existing, newFolder, top };
        Kind kind = Kind::top;
        QStringList path;  // existing: folder names from the drive's top (empty: nothing picked yet)
        QString name;      // newFolder: the name as typed

        static Place existing(QStringList path) { return {Kind::existing, std::move(path), {}}; }
        static Place newFolder(QString name) { return {Kind::newFolder, {}, std::move(name)}; }
        static Place top() { return {}; }
        bool operator==(const Place&) const = default;
    };

    // The user's own choices, kept while a whole starting layout replaces them.
    struct Before {
        FolderTemplate draft;
        std::optional<QString> start;
        bool edited = false;
        Place place;
        std::vector<FolderTemplate::Level> grouping;
        bool yearFolders = true;
        Page page = Page::place;
        bool custom = false;
        std::optional<QString> startDrive;
        bool operator==(const Before&) const = default;
    };

    QString drive;
    QString name;
    Step step = Step::build;
    Page page = Page::place;
    QSet<Page> visited;
    Place place;
    bool yearFolders = true;
    std::vector<FolderTemplate::Level> grouping{FolderTemplate::Level::client()};
    bool customGrouping = false;
    QStringList browse;
    std::optional<std::vector<SetupFolders::Entry>> folders;
    std::optional<SetupFolders::Look> look;
    std::optional<QStringList> lookPath;
    // The names at the top of the drive, as last read off the GUI thread; none
    // until a read has landed (and for a folder on this computer).
    std::optional<QStringList> topNames;
    bool matched = false;
    bool ownWay = false;
    std::optional<FolderScan::Progress> progress;
    std::optional<FolderScan::Result> result;
    FolderTemplate draft;
    bool fromSettings = false;
    bool fromIntro = false;
    std::optional<QString> start;
    // The other working drive whose layout the draft started from, taken whole.
    std::optional<QString> startDrive;
    bool edited = false;
    std::optional<Before> before;
    bool learned = false;
    std::optional<QString> error;
    bool isComputer = false;

    const QString& id() const { return drive; }
    // The levels the place stands for: one per folder of an existing place (a
    // year level for a year-named folder while yearFolders is on), one fixed
    // level for a new folder (trimmed of spaces and tabs), none for the top.
    std::vector<FolderTemplate::Level> placeLevels() const;
    bool operator==(const FolderSetup&) const = default;
};

inline size_t qHash(FolderSetup::Page page, size_t seed = 0) { return ::qHash(static_cast<int>(page), seed); }

// The steps of the first-run intro.
enum class IntroStep { welcome = 1, access = 2, drive = 3, computerFolder = 4, allSet = 5, more = 6 };
// The step of a number, or none for any other number.
std::optional<IntroStep> introStep(int raw);

// A volume offered on the intro's drive step.
struct IntroDrive {
    QString id;
    QString name;
    QString detail;
    QString mount;
    bool isCard = false;
    bool isWorking = false;
    bool operator==(const IntroDrive&) const = default;
};

// An extra page shown at the end of the intro, with an action that may be absent.
// The page shows the view the program registered under `view` (IntroPageViews)
// when it names one, else `content` as Markdown.
struct IntroLastPage {
    QString content;
    std::optional<QString> actionTitle;
    std::function<void()> action;
    QString view;
};

// Spaces and tabs trimmed from both ends (and nothing else).
QString trimSpacesAndTabs(const QString& text);

}  // namespace ModelRecords
