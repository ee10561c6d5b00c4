/*
 * Decides whether a mounted volume is a card, a drive or one to ignore, from its hardware facts
 * and the names in its upper folders. The classify that takes callbacks holds the rules: hardware
 * first, then backup names, then cardEvidence, then a media search for card readers, and last a
 * hint that a drive may be a card. It reaches folders only through the callbacks, with paths
 * relative to the top and an empty path for the top itself, so the same rules serve a live volume
 * and a listing remembered by the catalog.
 */
#include "VeskarCore/Drives/VolumeClassification.h"

#include "Common/EnumText.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/ByteCount.h"
#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace {
// One table serves text and JSON in both directions, so a kind is read back by the same word it
// was written with.
constexpr auto volumeKinds = enumTexts<VolumeKind>("volume kind", {
    {VolumeKind::card, u"card"},
    {VolumeKind::drive, u"drive"},
    {VolumeKind::ignored, u"ignored"},
});
}  // namespace

namespace VolumeKinds {
QString text(VolumeKind kind) { return volumeKinds.text(kind); }
std::optional<VolumeKind> fromText(const QString& text) { return volumeKinds.fromText(text); }
}  // namespace VolumeKinds

void to_json(Json& j, VolumeKind kind) { j = volumeKinds.toJson(kind); }
void from_json(const Json& j, VolumeKind& kind) { kind = volumeKinds.fromJson(j); }

namespace VolumeClassifier {

namespace {

// Caps mediaSearch at 50 top folders and 50 names in each, so it lists at most 50 + 50 x 50 =
// 2,550 folders however full the card is.
constexpr int kSearchFolders = 50;

bool hidden(const QString& name) { return name.startsWith(QLatin1Char('.')); }

QStringList visible(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) {
        if (!hidden(n)) out << n;
    }
    return out;
}

// A folder that could not be listed reads as an empty one, so a failed listing counts as no
// evidence instead of ending the classification.
QStringList listOrEmpty(const List& list, const QString& path) { return list(path).value_or(QStringList{}); }

bool mediaName(const QString& name) {
    const MediaKind kind = MediaRules::kind(name);
    return kind == MediaKind::video || kind == MediaKind::photo || kind == MediaKind::audio;
}

bool ignoredTop(const QString& name) { return ignoredTopNames().contains(name.toUpper()); }

// Photos, videos or audio at the top of a card or one or two folders down.
std::optional<QString> mediaSearch(const QStringList& folders, const QStringList& files, const List& list,
                                   const IsFolder& isFolder) {
    for (const QString& file : files) {
        if (mediaName(file)) return QStringLiteral("a card with photos, videos or audio at the top");
    }
    const int folderCount = std::min<int>(folders.size(), kSearchFolders);
    for (int i = 0; i < folderCount; ++i) {
        const QString& folder = folders[i];
        const QStringList inside = visible(listOrEmpty(list, folder));
        for (const QString& name : inside) {
            if (mediaName(name)) return QStringLiteral("a card with photos, videos or audio in ") + folder;
        }
        // The cap counts names before it is known which are folders, so files use it up too. With
        // 60 names inside, the last 10 are not opened, though the loop above has already checked
        // them for media names.
        const int nameCount = std::min<int>(inside.size(), kSearchFolders);
        for (int k = 0; k < nameCount; ++k) {
            const QString sub = folder + QLatin1Char('/') + inside[k];
            if (!isFolder(sub)) continue;
            for (const QString& name : listOrEmpty(list, sub)) {
                if (!hidden(name) && mediaName(name)) {
                    return QStringLiteral("a card with photos, videos or audio in ") + sub;
                }
            }
        }
    }
    return std::nullopt;
}

// Compares with ASCII digits because QChar::isDigit also accepts those of other scripts. The value
// is not checked, so 0000 passes as well as 2024.
bool fourDigits(const QString& name) {
    return name.size() == 4 &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

const QStringList& clipExtensions() {
    static const QStringList table{"BRAW", "MOV", "MXF", "MP4", "R3D", "CRM", "ARI"};
    return table;
}

// Entries must be in upper case: ignoredTop raises a name to upper case before it looks it up
// here.
const QStringList& ignoredTopNames() {
    // LOST+FOUND: the file-system check's folder at the top of every ext4 volume.
    static const QStringList table{"MISC",     "SYSTEM VOLUME INFORMATION", "LOST.DIR", "$RECYCLE.BIN", "AVF_INFO",
                                   "LOST+FOUND"};
    return table;
}

// Needs the names unfiltered, since one of the marks begins with a dot and visible() would drop
// it. A dated folder must match as a whole: 2024-01-31-093000.backup does, 2024-01-31 does not.
bool looksLikeTimeMachine(const QStringList& names) {
    static const QRegularExpression dated(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.(backup|previous|inprogress|interrupted)$"));
    for (const QString& name : names) {
        if (name == QLatin1String("Backups.backupdb")) return true;
        if (name.startsWith(QLatin1String(".com.apple.TimeMachine"))) return true;
        if (dated.match(name).hasMatch()) return true;
    }
    return false;
}

// Returns the spelling found on the volume, not the one asked for, so that a path built from it
// also works on a case-sensitive file system.
std::optional<QString> firstNameIgnoringCase(const QString& name, const QStringList& names) {
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    }
    return std::nullopt;
}

// Follows each layout's path downwards, one listing per level, and the first layout that matches
// to its end wins. Case is ignored in the comparison, but current is built from the spellings
// found: for a layout A/B on a volume holding a/b, it lists "a" and arrives at "a/b", while the
// reason still quotes A/B.
std::optional<QString> cameraStructure(const QStringList& top, const List& list) {
    QHash<QString, QString> spelled;
    for (const QString& name : top) {
        const QString upper = name.toUpper();
        // Of two names that differ only in case, the first one listed stands for both.
        if (!spelled.contains(upper)) spelled.insert(upper, name);
    }
    for (const CameraLayout& row : cameraLayouts()) {
        if (row.path.isEmpty()) continue;
        const auto first = spelled.constFind(row.path.first().toUpper());
        if (first == spelled.constEnd()) continue;
        QString current = first.value();
        bool matched = true;
        for (int i = 1; i < row.path.size() && matched; ++i) {
            const QString want = row.path[i].toUpper();
            const QStringList names = listOrEmpty(list, current);
            matched = false;
            for (const QString& name : names) {
                if (name.toUpper() == want) {
                    current += QLatin1Char('/') + name;
                    matched = true;
                    break;
                }
            }
        }
        if (matched) return row.path.join(QLatin1Char('/')) + QStringLiteral(" at the top (") + row.camera + ")";
    }
    // Tried only when no full layout matched. The name is raised to upper case and the suffix is
    // not, so the suffix table has to hold upper case.
    for (const QString& name : top) {
        const QString upper = name.toUpper();
        for (const CameraFolderSuffix& s : cameraFolderSuffixes()) {
            if (upper.endsWith(s.suffix)) return s.suffix + QStringLiteral(" at the top (") + s.camera + ")";
        }
    }
    return std::nullopt;
}

// Looks for the first one or two levels of a folder template on the volume and returns the path
// that matched, as spelled there, or nothing.
std::optional<QString> ownFolders(const FolderTemplate& layout, const QStringList& top, const List& list,
                                  const IsFolder& isFolder) {
    using Kind = FolderTemplate::Level::Kind;
    if (layout.levels.empty()) return std::nullopt;
    const FolderTemplate::Level& first = layout.levels.front();
    switch (first.kind) {
        // A client level gives no name to look for, so such a template proves nothing.
        case Kind::client:
            return std::nullopt;
        case Kind::fixed: {
            // A first level named like a camera's or an ignored folder could just as well come
            // from a card, so finding it would not show that the volume has folders of its own.
            if (matchesCameraLayout(first.name) || ignoredTop(first.name)) return std::nullopt;
            const auto found = firstNameIgnoringCase(first.name, top);
            if (found && isFolder(*found)) return found;
            return std::nullopt;
        }
        case Kind::year: {
            // Sorted, then walked backwards, so the latest year is tried first. For a template of
            // year, then a fixed "Video", a volume with 2024/Other and 2023/video passes over 2024
            // and returns 2023/video.
            QStringList sorted = top;
            std::sort(sorted.begin(), sorted.end());
            const FolderTemplate::Level* second = layout.levels.size() > 1 ? &layout.levels[1] : nullptr;
            for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
                const QString& candidate = *it;
                if (!fourDigits(candidate) || !isFolder(candidate)) continue;
                const QStringList inside = visible(listOrEmpty(list, candidate));
                if (second && second->kind == Kind::fixed) {
                    const auto found = firstNameIgnoringCase(second->name, inside);
                    if (found && isFolder(candidate + QLatin1Char('/') + *found)) {
                        return candidate + QLatin1Char('/') + *found;
                    }
                    continue;
                }
                // Without a fixed second level, one visible folder inside is enough. A year folder
                // that is empty or holds only files is passed over.
                for (const QString& name : inside) {
                    if (isFolder(candidate + QLatin1Char('/') + name)) return candidate;
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Weighs a camera's folders against the hardware. In a card reader, or on removable media that is
// not a disk image, they settle it as a card. On a fixed disk or a disk image they may be a copy,
// so the volume's own folders are looked for first, and then other folders beside the camera's.
Evidence cardEvidence(const VolumeHardware& hardware, const std::optional<FolderTemplate>& layout,
                      const QStringList& top, const List& list, const IsFolder& isFolder) {
    QStringList folders;
    QStringList files;
    for (const QString& name : top) (isFolder(name) ? folders : files) << name;

    if (const auto structure = cameraStructure(top, list)) {
        const QString& s = *structure;
        if (hardware.isCardReader()) return {Evidence::Kind::cardFound, s + QStringLiteral(", in a card reader")};
        if (!hardware.removable || hardware.isDiskImage) {
            // The layout passed in is tried first. The classic one is always added, so a volume
            // arranged that way is recognised even when there is no layout or a different one is
            // in use.
            std::vector<FolderTemplate> templates;
            if (layout) templates.push_back(*layout);
            templates.push_back(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
            for (const FolderTemplate& t : templates) {
                if (const auto path = ownFolders(t, top, list, isFolder)) {
                    return {Evidence::Kind::ownFoldersFound, QStringLiteral("has its own folders (") + *path + ")"};
                }
            }
            // Only folders can speak against a card here: loose files do not, nor does an ignored
            // one such as MISC.
            const bool others = std::any_of(folders.begin(), folders.end(), [](const QString& f) {
                return !matchesCameraLayout(f) && !ignoredTop(f);
            });
            return {others ? Evidence::Kind::cameraAmongFolders : Evidence::Kind::cardFound, s};
        }
        return {Evidence::Kind::cardFound, s + QStringLiteral(", on media that comes out of its reader")};
    }
    // One clip is enough, but only where the top has no visible folder at all; even a MISC folder
    // beside the clips rules this out.
    if (folders.isEmpty() && std::any_of(files.begin(), files.end(), [](const QString& f) {
            return clipExtensions().contains(MediaRules::pathExtension(f).toUpper());
        })) {
        return {Evidence::Kind::cardFound, QStringLiteral("clips at the top, like a Blackmagic or Atomos recorder")};
    }
    return {};
}

VolumeClassification classify(const VolumeHardware& hardware, bool allowDiskImages,
                              const std::optional<FolderTemplate>& layout, const List& list,
                              const IsFolder& isFolder) {
    VolumeClassification result;
    result.medium = hardware.medium;
    result.inCardReader = hardware.isCardReader();
    // Returns a copy of result as it stands, so ignoredAs, looksLikeCard and cardHint must be set
    // before this is called.
    auto verdict = [&](VolumeKind kind, QString reason) {
        result.kind = kind;
        result.reason = std::move(reason);
        return result;
    };
    auto ignored = [&](IgnoreReason why, QString reason) {
        result.ignoredAs = why;
        return verdict(VolumeKind::ignored, std::move(reason));
    };

    // These tests use the hardware facts alone, so a network or system volume is turned away
    // before anything on it is listed.
    if (hardware.isNetwork) return ignored(IgnoreReason::network, QStringLiteral("a network volume"));
    if (hardware.isSystem) return ignored(IgnoreReason::system, QStringLiteral("a system volume"));
    if (hardware.isDiskImage && !allowDiskImages) return ignored(IgnoreReason::diskImage, QStringLiteral("a disk image"));
    // All four facts are needed: a card in a built-in reader is internal too, but being removable
    // or ejectable it goes on to the tests below.
    if (hardware.isInternal && !hardware.removable && !hardware.isDiskImage && !hardware.ejectable) {
        return ignored(IgnoreReason::ownDisk,
                       QStringLiteral("the ") + PlatformWords::computer + QStringLiteral("'s own disk"));
    }

    const QStringList all = listOrEmpty(list, QString());
    if (looksLikeTimeMachine(all)) {
        return ignored(IgnoreReason::systemBackup,
                       QStringLiteral("a ") + PlatformWords::systemBackup + QStringLiteral(" volume"));
    }

    const QStringList top = visible(all);
    QStringList folders;
    QStringList files;
    // Whatever isFolder does not confirm lands among the files, including an entry whose facts
    // could not be read.
    for (const QString& name : top) (isFolder(name) ? folders : files) << name;

    const Evidence evidence = cardEvidence(hardware, layout, top, list, isFolder);
    switch (evidence.kind) {
        case Evidence::Kind::cardFound: return verdict(VolumeKind::card, evidence.reason);
        case Evidence::Kind::ownFoldersFound: return verdict(VolumeKind::drive, evidence.reason);
        case Evidence::Kind::cameraAmongFolders: {
            // Cuts the reason down to the folder path for the hint: "A/B at the top (C)" becomes
            // "A/B". This depends on the wording cameraStructure builds, so the two must change
            // together; if the words are not found, the whole reason is shown.
            const qsizetype at = evidence.reason.indexOf(QLatin1String(" at the top"));
            result.looksLikeCard = true;
            result.cardHint = QStringLiteral("It has a camera's folders at the top (") +
                              (at < 0 ? evidence.reason : evidence.reason.left(at)) + ").";
            return verdict(VolumeKind::drive, evidence.reason + QStringLiteral(", and folders of its own"));
        }
        case Evidence::Kind::nothingFound: break;
    }

    if (hardware.isCardReader()) {
        // Media files without a camera's folders count as proof only in a card reader, since an
        // ordinary drive may hold them as well.
        if (const auto hit = mediaSearch(folders, files, list, isFolder)) return verdict(VolumeKind::card, *hit);
    }

    // From here on the verdict is a drive; looksLikeCard and cardHint only say why it might be a
    // card after all.
    if (hardware.isCardReader()) {
        result.looksLikeCard = true;
        result.cardHint = QStringLiteral("It's in a card reader.");
    } else {
        // Matches the whole family by the shared letters: vfat, FAT32 and exFAT all contain FAT
        // once raised to upper case.
        const bool fat = hardware.fileSystem.value_or(QString()).toUpper().contains(QLatin1String("FAT"));
        // all_of is true for an empty list, so a blank volume qualifies, as does one with only
        // ignored folders. One visible loose file is enough to rule it out.
        const bool nothingOfItsOwn = files.isEmpty() && std::all_of(folders.begin(), folders.end(), ignoredTop);
        // The lower bound leaves out a capacity of zero, the upper one disks above 2 TB:
        // 64'000'000'000 bytes passes, 4'000'000'000'000 does not.
        if (hardware.removable && fat && hardware.medium == MediumType::unknown && hardware.capacity >= 1 &&
            hardware.capacity <= 2'000'000'000'000 && nothingOfItsOwn) {
            result.looksLikeCard = true;
            result.cardHint = QStringLiteral("It's ") + ByteCount::fileStyle(hardware.capacity) +
                              QStringLiteral(", formatted like a card, with nothing on it yet.");
        }
    }
    return verdict(VolumeKind::drive, QStringLiteral("no camera folders at the top"));
}

// Returns nothing on failure, so a caller can still tell an unlistable folder from an empty one;
// the rules above treat both alike through listOrEmpty.
std::optional<QStringList> listUnder(const QString& mountPoint, const QString& path) {
    try {
        return ReadOnlyFile::list(path.isEmpty() ? mountPoint : mountPoint + QLatin1Char('/') + path);
    } catch (...) {
        Log::missed(drivesLog(), QStringLiteral("listing ") + path + QStringLiteral(" on ") + mountPoint);
        return std::nullopt;
    }
}

bool isFolderUnder(const QString& mountPoint, const QString& name) {
    const auto info = ReadOnlyFile::info(mountPoint + QLatin1Char('/') + name);
    return info && info->kind == ReadOnlyFile::Info::Kind::directory;
}

VolumeClassification classify(const QString& mountPoint, const VolumeHardware& hardware, bool allowDiskImages,
                              const std::optional<FolderTemplate>& layout) {
    return classify(
        hardware, allowDiskImages, layout, [&](const QString& path) { return listUnder(mountPoint, path); },
        [&](const QString& name) { return isFolderUnder(mountPoint, name); });
}

VolumeClassification classify(const QString& mountPoint, bool allowDiskImages) {
    return classify(mountPoint, VolumeHardware::lookup(mountPoint), allowDiskImages, std::nullopt);
}

// Stricter than classify, and can differ from it on the same volume. A card reader is reason
// enough before anything is listed, and a camera's folders among others on a fixed disk give a
// reason here while classify calls that disk a drive. The ignore tests and the media search are
// not run.
std::optional<QString> cardReason(const QString& mountPoint, const std::optional<FolderTemplate>& layout,
                                  const std::optional<VolumeHardware>& given) {
    const VolumeHardware facts = given ? *given : VolumeHardware::lookup(mountPoint);
    if (facts.isCardReader()) return QStringLiteral("it's in a card reader");
    const QStringList top = visible(listUnder(mountPoint, QString()).value_or(QStringList{}));
    const Evidence evidence = cardEvidence(
        facts, layout, top, [&](const QString& path) { return listUnder(mountPoint, path); },
        [&](const QString& name) { return isFolderUnder(mountPoint, name); });
    switch (evidence.kind) {
        case Evidence::Kind::cardFound: return QStringLiteral("it has ") + evidence.reason;
        case Evidence::Kind::cameraAmongFolders:
            return QStringLiteral("it has ") + evidence.reason +
                   QStringLiteral(" and Veskar can't find this drive's own folders there");
        // Covers both a volume whose own folders were found and one with no evidence at all.
        default: return std::nullopt;
    }
}

bool isCameraCard(const QString& mountPoint, const std::optional<FolderTemplate>& layout,
                  const std::optional<VolumeHardware>& hardware) {
    return cardReason(mountPoint, layout, hardware).has_value();
}

}  // namespace VolumeClassifier

// MARK: drive roles carried over from older catalogs

namespace {

// Older versions called some drives cards on rules no longer followed. When such
// a catalog moves to the current schema, each of those drives is judged again
// from the top of it the catalog remembers, as a fixed, ejectable disk of
// unknown make would be.
bool rememberedTopIsCard(const Catalog::RememberedListing& remembered) {
    // With ejectable set, the rule for the computer's own disk cannot apply, so the verdict comes
    // from the remembered names. No layout is passed, so only the classic template can show
    // folders of its own.
    VolumeHardware facts;
    facts.ejectable = true;
    return VolumeClassifier::classify(facts, true, std::nullopt, remembered.list, remembered.isFolder).kind ==
           VolumeKind::card;
}

}  // namespace

// Hands the test to the catalog as a function, to be called during the move to the current schema.
// It has to be installed before an older catalog is moved, or the test is not there when the
// drives are judged.
void VolumeClassifier::installRoleCarryOver() { Catalog::setLegacyCardTest(rememberedTopIsCard); }
