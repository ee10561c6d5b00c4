#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// What kind of file a path is, and which files of a card are originals that
// must be backed up before the card may be formatted.
namespace MediaRules {

// Extension tables: upper case, without the dot. Built once, read-only afterwards.
const QSet<QString>& videoExtensions();
const QSet<QString>& photoExtensions();
const QSet<QString>& audioExtensions();
const QSet<QString>& sidecarExtensions();
// Files known not to be media (their kind stays `other`; only the decision differs).
const QSet<QString>& notMediaExtensions();
// Recycle bins and system folders that never hold media (upper case).
const QSet<QString>& binFolders();
// Card index files that are never a clip's companion (upper case).
const QSet<QString>& sonyIndexFiles();

// Path pieces as the rules see them: the text after the last dot of the last
// component (empty when there is none, or when the only dot begins the name),
// the last component, the last component without its extension, and the path
// without its last component.
QString pathExtension(const QString& path);
QString lastComponent(const QString& path);
QString stemOfName(const QString& path);
QString parentFolder(const QString& path);

MediaKind kind(const QString& pathOrName);
// True exactly when the name begins with ".".
bool isHidden(const QString& name);
bool isBinFolder(const QString& name);

// Whether a file counts as an original, and why not (or why an unknown file counts).
struct Decision {
    bool counts = false;
    std::optional<QString> reason;
    bool operator==(const Decision&) const = default;
};

inline const QString emptyReason = QStringLiteral("Empty file (0 bytes): nothing in it to back up");
inline constexpr int64_t smallUnknown = 262'144;
inline const QString smallUnknownReason =
    QStringLiteral("A small file of a type Veskar doesn't know: not a photo, video or audio file");
inline const QString unreadableReason = QStringLiteral("Couldn't read this file on the card");
inline const QString unreadableFolderReason = QStringLiteral("Couldn't read this folder on the card");
inline const QString nameNotTextReason = QStringLiteral("This file's name can't be read as text");

inline const QStringList proxyFolders{"proxy", "proxies", "proxy media", "proxymedia"};
inline const QStringList thumbnailFolders{"thmbnl", "thumbnail", "thumbnails", "thumbs", "thumb"};
inline const QStringList proxySuffixes{"s03", "_proxy", "-proxy", " proxy", "_p"};
inline const QStringList thumbnailSuffixes{"t01", "_thumb", "-thumb", "_thm"};

// True for the reasons of entries the scan could not read (or name).
bool isUnreadable(const std::optional<QString>& reason);

// Video facts the rules compare: width × height, and duration in seconds.
struct VideoFacts {
    int64_t pixels = 0;
    double duration = 0;
};

using ReadWhole = std::function<std::optional<QByteArray>(const QString& relativePath)>;
using ReadVideo = std::function<std::optional<VideoFacts>(const QString& relativePath)>;
using ReadImageWidth = std::function<std::optional<int>(const QString& relativePath)>;

// Decides, for every distinct path of a card (relative, "/" between components),
// whether it counts and why. The list order breaks ties. Never fails; `video` is
// called one file at a time and only where the rules need it. `folders` are the
// paths among them that are folders (those the scan could not list): a clip
// catalogue names files, so an entry naming one of them is passed over.
QHash<QString, Decision> classifyCard(const QStringList& paths, const QSet<QString>& ignoreExtensions,
                                      const ReadWhole& read, const ReadVideo& video,
                                      const ReadImageWidth& imageWidth, const QSet<QString>& folders = {});

// Helpers of the rules, exposed for the scanner and for tests.
// The stem of the last component, lower-cased.
QString lowerStem(const QString& path);
// Whether any non-empty component, lower-cased, is in the table.
bool isInside(const QString& path, const QStringList& anyOf);
QHash<QString, QStringList> byStem(const QStringList& paths);
QHash<QString, QStringList> byFolderAndStem(const QStringList& paths);
QStringList nameCandidates(const QString& path, const QStringList& suffixes);
std::optional<QString> firstListedName(const QStringList& names, const QHash<QString, QStringList>& in);

// Sony card layout: the roots (PRIVATE/M4ROOT, M4ROOT, XDROOT, …/XDROOT) found
// among the paths, each once.
QStringList sonyRoots(const QStringList& paths);
// Clip path → its XML companion's path, for companions claimed by exactly one clip.
QHash<QString, QString> clipXML(const QStringList& paths);
// The lower-case base of a Sony proxy (…S03.MP4) or thumbnail (…T01.JPG) name.
std::optional<QString> sonyBase(const QString& path, const QString& suffix, const QSet<QString>& extensions);

}  // namespace MediaRules
