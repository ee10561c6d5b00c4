/*
 * Checks how a volume is judged to be a card, a drive or something to ignore, and which sentence
 * explains it. Most tests hand VolumeClassifier::classify made-up hardware facts plus two
 * callbacks, list and isFolder, served by an in-memory Tree, so no device is needed. Table rows
 * start from a few hardware presets and change one or two facts. The last two tests use real
 * storage: a mounted ext4 volume, and an old catalog database whose card roles are judged again
 * when it is opened.
 */
#include "VeskarCore/Drives/VolumeClassification.h"

#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/CatalogTestSupport.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <map>

namespace {

// An in-memory volume: paths ending in "/" are folders, others files; parents
// are made as needed and listings keep the order given.
struct Tree {
    // Maps each folder's path to the names in it; files appear only as names. The top is the empty
    // path and is there from the start, so an empty tree lists as an empty folder rather than as
    // an unreadable one.
    std::map<QString, QStringList> folders{{QString(), {}}};
    // Folders whose listing fails. They stay in the map, so isFolder still says yes to them.
    QSet<QString> unreadable;

    Tree(std::initializer_list<const char*> paths) {
        for (const char* p : paths) add(QString::fromUtf8(p));
    }
    // The same tree with one folder that cannot be listed ("" is the top).
    Tree cannotList(const QString& folder) const {
        // Works on a copy, so a tree can be changed inside a table row without touching the one it
        // came from.
        Tree t = *this;
        t.unreadable.insert(folder);
        return t;
    }
    // For "DCIM/100CANON/" the slash is cut off, the parent "DCIM" is added first by a recursive
    // call, and then "100CANON" is noted under it. The recursion ends at the top, which already
    // exists. The path is taken by value because it is shortened here.
    void add(QString path) {
        const bool folder = path.endsWith('/');
        if (folder) path.chop(1);
        const qsizetype slash = path.lastIndexOf('/');
        const QString parent = slash < 0 ? QString() : path.left(slash);
        if (!folders.count(parent)) add(parent + "/");
        QStringList& names = folders[parent];
        // Without a slash, lastIndexOf gives -1, so mid(0) takes the whole path as the name.
        const QString name = path.mid(slash + 1);
        // A parent shared by several paths, such as "2024/" in two entries, is listed once.
        if (!names.contains(name)) names << name;
        // try_emplace leaves a folder that already has entries as it is, so naming it again
        // doesn't empty it.
        if (folder) folders.try_emplace(path);
    }
    // The callback keeps a pointer to this tree, so the tree must outlive it, and entries added
    // later are seen. nullopt means the path can't be listed: it is unknown, a file, or marked
    // unreadable.
    VolumeClassifier::List list() const {
        return [this](const QString& path) -> std::optional<QStringList> {
            const auto it = folders.find(path);
            if (it == folders.end() || unreadable.contains(path)) return std::nullopt;
            return it->second;
        };
    }
    VolumeClassifier::IsFolder isFolder() const {
        return [this](const QString& path) { return folders.count(path) > 0; };
    }
};

// A card reader as the hardware reports it. The rows using it expect "in a card reader" in the
// reason, while removableMedia, which has no model name, gets "on media that comes out of its
// reader".
VolumeHardware reader() {
    VolumeHardware h;
    h.removable = true;
    h.ejectable = true;
    h.model = "Generic SDXC Reader";
    h.fileSystem = "ExFAT";
    h.capacity = 128'000'000'000;
    return h;
}
// FAT media without a model name: the base for the "formatted like a card" hints, which depend on
// the file system, the capacity, the medium and the removable flag.
VolumeHardware removableMedia() {
    VolumeHardware h;
    h.removable = true;
    h.ejectable = true;
    h.fileSystem = "MS-DOS (FAT32)";
    h.capacity = 64'000'000'000;
    return h;
}
// Ejectable but not removable, like an external SSD. Here camera folders alone make a card, and
// one further folder turns it into a drive.
VolumeHardware fixedExternal() {
    VolumeHardware h;
    h.ejectable = true;
    h.medium = MediumType::ssd;
    h.model = "Samsung PSSD T7";
    h.fileSystem = "ext4";
    h.capacity = 2'000'000'000'000;
    return h;
}
// Differs from fixedExternal in one flag, so a different verdict can only come from that flag.
VolumeHardware diskImage() {
    VolumeHardware h = fixedExternal();
    h.isDiskImage = true;
    return h;
}
// Takes the preset by value, changes the copy and returns it, so a row can state just the facts
// that differ.
template <typename F>
VolumeHardware with(VolumeHardware h, F change) {
    change(h);
    return h;
}

// These sentences are part of several expected reasons, so a change of wording in the classifier
// must be repeated here.
const QString dcim = "DCIM at the top (most stills cameras, phones, GoPro, DJI)";
const QString sonyXavc = QString::fromUtf8("PRIVATE/M4ROOT at the top (Sony XAVC S: A7S III, A7 IV, FX3, FX30\u2026)");

// One row of the big table. Without a hint the volume must not look like a card either. The last
// three members have defaults, so a row can stop after its reason.
struct VolumeCase {
    const char* name;
    VolumeHardware hardware;
    Tree tree;
    VolumeKind kind;
    QString reason;
    std::optional<QString> hint = std::nullopt;
    bool allowDiskImages = true;
    std::optional<FolderTemplate> layout = std::nullopt;
};

}  // namespace

TEST(VolumeClassification, EveryReasonAndHintFromFactsAndListings) {
    // A layout whose first level is the fixed folder "Jobs" and whose second is the client. The
    // row using it has "jobs/Acme/" on the volume, and the reason names "jobs" as it is spelled
    // there.
    const FolderTemplate clientFirst = [] {
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
        t.levels = {FolderTemplate::Level::fixed("Jobs"), FolderTemplate::Level::client()};
        return t;
    }();
    // Rows run roughly in the order of the decisions: reasons to ignore, camera folders, the
    // drive's own folders, recorder clips, loose media, then hints. Several rows satisfy two rules
    // at once to fix which one wins. For example, 2025 is the latest year in the classic layout
    // row, but it lacks "Client work", so the reason names 2024. A top folder that can't be listed
    // gives the same hint as an empty card.
    const std::vector<VolumeCase> cases = {
        {"network", with(reader(), [](auto& h) { h.isNetwork = true; }), Tree{"DCIM/"}, VolumeKind::ignored,
         "a network volume"},
        {"system", with(fixedExternal(), [](auto& h) { h.isSystem = true; }), Tree{}, VolumeKind::ignored,
         "a system volume"},
        {"disk image refused", diskImage(), Tree{"DCIM/"}, VolumeKind::ignored, "a disk image", {}, false},
        {"built-in disk, never listed",
         with(VolumeHardware{}, [](auto& h) { h.isInternal = true; }), Tree{"Backups.backupdb/", "DCIM/"},
         VolumeKind::ignored, "the computer's own disk"},
        {"time machine folder", fixedExternal(), Tree{"Backups.backupdb/"}, VolumeKind::ignored,
         "a system backup volume"},
        {"time machine hidden marker", fixedExternal(), Tree{".com.apple.TimeMachine.supported", "DCIM/"},
         VolumeKind::ignored, "a system backup volume"},
        {"time machine dated folder", fixedExternal(), Tree{"2024-05-03-101500.inprogress/"}, VolumeKind::ignored,
         "a system backup volume"},
        {"dated folder of another kind", fixedExternal(), Tree{"2024-05-03-101500.old/"}, VolumeKind::drive,
         "no camera folders at the top"},
        {"card in a reader", reader(), Tree{"DCIM/100CANON/"}, VolumeKind::card, dcim + ", in a card reader"},
        {"DCIM row wins over Sony", reader(), Tree{"PRIVATE/M4ROOT/", "DCIM/"}, VolumeKind::card,
         dcim + ", in a card reader"},
        {"lower-case Sony folders", removableMedia(), Tree{"private/m4root/CLIP/"}, VolumeKind::card,
         sonyXavc + ", on media that comes out of its reader"},
        {"PRIVATE alone is no layout", removableMedia(), Tree{"PRIVATE/OTHER/"}, VolumeKind::drive,
         "no camera folders at the top"},
        {"DCIM as a file", removableMedia(), Tree{"DCIM"}, VolumeKind::card,
         dcim + ", on media that comes out of its reader"},
        {"RED folder, lower-case suffix", removableMedia(), Tree{"A001_C002.rdm/"}, VolumeKind::card,
         ".RDM at the top (RED), on media that comes out of its reader"},
        {"fixed disk with camera folders only", fixedExternal(),
         Tree{"DCIM/", "PRIVATE/", "System Volume Information/"}, VolumeKind::card, dcim},
        {"fixed disk, classic layout found", fixedExternal(),
         Tree{"DCIM/", "2023/", "2024/Client work/", "2025/Other/"}, VolumeKind::drive,
         "has its own folders (2024/Client work)"},
        {"disk image, given layout found", diskImage(), Tree{"DCIM/", "jobs/Acme/"}, VolumeKind::drive,
         "has its own folders (jobs)", {}, true, clientFirst},
        {"fixed disk, camera among other folders", fixedExternal(), Tree{"DCIM/", "Edits/"}, VolumeKind::drive,
         dcim + ", and folders of its own", "It has a camera's folders at the top (DCIM)."},
        {"recorder clips at the top, lower-case extension", fixedExternal(), Tree{"A001.braw", "notes.txt"},
         VolumeKind::card, "clips at the top, like a Blackmagic or Atomos recorder"},
        {"clips beside a folder are no recorder", reader(), Tree{"A001.mov", "Edits/"}, VolumeKind::card,
         "a card with photos, videos or audio at the top"},
        {"media one folder down", reader(), Tree{"notes.txt", "Photos/IMG_1.JPG"}, VolumeKind::card,
         "a card with photos, videos or audio in Photos"},
        {"media two folders down", reader(), Tree{"Photos/Day1/clip.mp3", "Photos/.hidden.wav"},
         VolumeKind::card, "a card with photos, videos or audio in Photos/Day1"},
        {"reader with nothing", reader(), Tree{"notes.txt"}, VolumeKind::drive, "no camera folders at the top",
         "It's in a card reader."},
        {"blank FAT card not in a reader", removableMedia(), Tree{"System Volume Information/", ".Trashes/"},
         VolumeKind::drive, "no camera folders at the top",
         "It's 64 GB, formatted like a card, with nothing on it yet."},
        {"blank FAT card, top unreadable", removableMedia(), Tree{"DCIM/"}.cannotList(""), VolumeKind::drive,
         "no camera folders at the top", "It's 64 GB, formatted like a card, with nothing on it yet."},
        {"FAT card with a file on it", removableMedia(), Tree{"readme.txt"}, VolumeKind::drive,
         "no camera folders at the top"},
        {"fixed disk with nothing", fixedExternal(), Tree{"Edits/"}, VolumeKind::drive,
         "no camera folders at the top"},
    };
    for (const VolumeCase& c : cases) {
        // Names the row in failure messages, since the checks below are the same for all rows.
        SCOPED_TRACE(c.name);
        const VolumeClassification got =
            VolumeClassifier::classify(c.hardware, c.allowDiskImages, c.layout, c.tree.list(), c.tree.isFolder());
        // Compared as texts, so a failure shows the kind's word.
        EXPECT_EQ(VolumeKinds::text(got.kind), VolumeKinds::text(c.kind));
        EXPECT_EQ(got.reason, c.reason);
        // Holds in both directions: an ignored volume carries a reason kind, and a card or drive
        // carries none.
        EXPECT_EQ(got.ignoredAs.has_value(), got.kind == VolumeKind::ignored);
        EXPECT_EQ(got.cardHint, c.hint);
        // The flag and the hint text must agree: one is set exactly when the other is.
        EXPECT_EQ(got.looksLikeCard, c.hint.has_value());
        // The hardware facts are handed through unchanged, whatever the verdict.
        EXPECT_EQ(got.medium, c.hardware.medium);
        EXPECT_EQ(got.inCardReader, c.hardware.isCardReader());
    }
}

// Each way of being ignored carries its kind beside the sentence, so callers
// branch on the kind; the first fact that applies wins.
TEST(VolumeClassification, IgnoredVolumesSayWhyByKind) {
    // Like VolumeCase, but with the reason kind as an enum value beside the sentence.
    struct IgnoreCase {
        const char* name;
        VolumeHardware hardware;
        Tree tree;
        bool allowDiskImages;
        IgnoreReason why;
        const char* sentence;
    };
    const auto internal = with(VolumeHardware{}, [](auto& h) { h.isInternal = true; });
    // Most rows hold two facts that compete. Network wins over a refused disk image; system,
    // refused disk image and own disk each win over a backup folder; and a backup marker wins over
    // camera folders. Once disk images are allowed, the backup folder on one decides.
    const std::vector<IgnoreCase> cases = {
        {"network disk image", with(diskImage(), [](auto& h) { h.isNetwork = true; }), Tree{"DCIM/"}, false,
         IgnoreReason::network, "a network volume"},
        {"system volume holding a backup", with(fixedExternal(), [](auto& h) { h.isSystem = true; }),
         Tree{"Backups.backupdb/"}, true, IgnoreReason::system, "a system volume"},
        {"disk image refused", diskImage(), Tree{"Backups.backupdb/"}, false, IgnoreReason::diskImage,
         "a disk image"},
        {"own disk", internal, Tree{"Backups.backupdb/"}, true, IgnoreReason::ownDisk, "the computer's own disk"},
        {"backup on an allowed disk image", diskImage(), Tree{"Backups.backupdb/"}, true,
         IgnoreReason::systemBackup, "a system backup volume"},
        {"backup marker beside camera folders", reader(), Tree{".com.apple.TimeMachine.supported", "DCIM/"}, true,
         IgnoreReason::systemBackup, "a system backup volume"},
    };
    for (const IgnoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VolumeClassification got =
            VolumeClassifier::classify(c.hardware, c.allowDiskImages, std::nullopt, c.tree.list(), c.tree.isFolder());
        EXPECT_EQ(VolumeKinds::text(got.kind), "ignored");
        // The value is read below, so the test has to stop here when there is none.
        ASSERT_TRUE(got.ignoredAs.has_value());
        EXPECT_EQ(static_cast<int>(*got.ignoredAs), static_cast<int>(c.why));
        EXPECT_EQ(got.reason, QString::fromUtf8(c.sentence));
    }
}

TEST(VolumeClassification, FormattedLikeACardHintStopsAtTwoTerabytes) {
    const Tree blank{"System Volume Information/"};
    // The limit is inclusive: 2,000,000,000,000 bytes still gets the hint and one byte more
    // doesn't. A capacity of 0 gives no hint while 1 does, and a medium known to be an SSD gives
    // none even at 32 GB.
    const struct {
        int64_t capacity;
        MediumType medium;
        bool hint;
    } cases[] = {
        {2'000'000'000'000, MediumType::unknown, true},
        {2'000'000'000'001, MediumType::unknown, false},
        {1, MediumType::unknown, true},
        {0, MediumType::unknown, false},
        {32'000'000'000, MediumType::ssd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        VolumeHardware h = removableMedia();
        h.capacity = c.capacity;
        h.medium = c.medium;
        const auto got = VolumeClassifier::classify(h, true, std::nullopt, blank.list(), blank.isFolder());
        EXPECT_EQ(got.looksLikeCard, c.hint);
        // Sizes are worded in decimal units, so the limit itself reads as 2 TB.
        if (c.capacity == 2'000'000'000'000) {
            EXPECT_EQ(got.cardHint, "It's 2 TB, formatted like a card, with nothing on it yet.");
        }
    }
    // Not FAT, or not removable: no hint.
    for (auto change : {+[](VolumeHardware& h) { h.fileSystem = "ext4"; },
                        +[](VolumeHardware& h) { h.removable = false; }}) {
        // Each round starts from a new preset, so one changed fact alone must remove the hint. The
        // unary plus turns both lambdas into plain function pointers, giving the list a single
        // element type.
        VolumeHardware h = removableMedia();
        change(h);
        EXPECT_FALSE(VolumeClassifier::classify(h, true, std::nullopt, blank.list(), blank.isFolder()).looksLikeCard);
    }
}

TEST(VolumeClassification, MediaSearchLooksIntoFiftyFoldersAtMost) {
    Tree tree{};
    // Makes F01 to F51. The zero padding keeps the order of adding and the order by name the same,
    // so F51 comes last either way.
    for (int i = 1; i <= 51; ++i) tree.add(QString("F%1/").arg(i, 2, 10, QChar('0')));
    tree.add("F51/clip.mp4");
    auto got = VolumeClassifier::classify(reader(), true, std::nullopt, tree.list(), tree.isFolder());
    // The clip is in the 51st folder, beyond the search, so the volume counts as a drive and only
    // the reader gives a hint.
    EXPECT_EQ(got.kind, VolumeKind::drive);
    EXPECT_EQ(got.cardHint, "It's in a card reader.");
    // The 50th folder is still searched. The clip in F51 remains, so the changed verdict comes
    // from this one alone.
    tree.add("F50/clip.mp4");
    got = VolumeClassifier::classify(reader(), true, std::nullopt, tree.list(), tree.isFolder());
    EXPECT_EQ(got.reason, "a card with photos, videos or audio in F50");
}

TEST(VolumeClassification, OwnFoldersByTemplateLevels) {
    using Level = FolderTemplate::Level;
    // Starts from the classic template and replaces its levels, so the cases below differ in
    // nothing but the levels.
    auto layout = [](std::vector<Level> levels) {
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
        t.levels = std::move(levels);
        return t;
    };
    // Holds one example for each case: a year without the wanted sub-folder, a year with it, an
    // empty year, a folder named otherwise, a camera folder and a file.
    const Tree tree{{"2025/Misc/", "2024/Client work/", "2023/", "Archive/Old/", "DCIM/", "notes"}};
    const QStringList top = tree.folders.at(QString());
    // Passes the top listing in separately, as ownFolders expects, and looks deeper through the
    // tree's callbacks.
    auto own = [&](const FolderTemplate& t) { return VolumeClassifier::ownFolders(t, top, tree.list(), tree.isFolder()); };

    // The latest year without the fixed sub-folder is passed over.
    EXPECT_EQ(own(layout({Level::year(), Level::fixed("client WORK")})), "2024/Client work");
    // One year level: the latest year holding any folder.
    EXPECT_EQ(own(layout({Level::year()})), "2025");
    // A client level has no fixed name to look for, so the result stops at the year.
    EXPECT_EQ(own(layout({Level::year(), Level::client()})), "2025");
    EXPECT_EQ(own(layout({Level::fixed("archive")})), "Archive");
    EXPECT_EQ(own(layout({Level::fixed("notes")})), std::nullopt);  // a file, not a folder
    EXPECT_EQ(own(layout({Level::fixed("DCIM")})), std::nullopt);   // camera folders never count
    // Misc exists, but inside 2025; a first level is looked for at the top.
    EXPECT_EQ(own(layout({Level::fixed("MISC")})), std::nullopt);
    // A client level alone names nothing that could be recognised, and neither does an empty list
    // of levels.
    EXPECT_EQ(own(layout({Level::client()})), std::nullopt);
    EXPECT_EQ(own(layout({})), std::nullopt);
}

TEST(VolumeClassification, CameraFolderNamesAndKindTexts) {
    // Names match in any case, and "x.rdm" matches by its ending.
    for (const char* name : {"DCIM", "private", "M4ROOT", "XDROOT", "avchd", "MP_ROOT", "CLIP", "Contents", "x.rdm"}) {
        EXPECT_TRUE(VolumeClassifier::matchesCameraLayout(name)) << name;
    }
    // Near misses: "CLIPS001" merely begins like CLIP, and "RDM." has the letters without the
    // ending.
    for (const char* name : {"VIDEO", "CLIPS001", "Footage", "RDM."}) {
        EXPECT_FALSE(VolumeClassifier::matchesCameraLayout(name)) << name;
    }
    for (VolumeKind k : {VolumeKind::card, VolumeKind::drive, VolumeKind::ignored}) {
        // The kind must survive being turned into JSON and read back.
        Json j = k;
        EXPECT_EQ(j.get<VolumeKind>(), k);
    }
    // The stored texts are matched exactly, so a capital letter makes one unknown. fromText
    // answers that with nullopt, while reading an unknown text from JSON throws.
    EXPECT_EQ(VolumeKinds::fromText("Card"), std::nullopt);
    EXPECT_THROW(Json("disk").get<VolumeKind>(), std::exception);
}

TEST(VolumeClassification, RealVolumeThroughItsMountPoint) {
    // Needs a real ext4 volume; where one can't be had, the test is skipped with the reason given.
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    ASSERT_TRUE(QDir(mp).mkpath("DCIM/100TEST"));

    // A loop-mounted image is a disk image; a fixed one with only camera folders is a card.
    const VolumeHardware facts = VolumeHardware::lookup(mp);
    // The rest depends on this: the same mount is first refused as a disk image and then judged by
    // its folders, depending on the flag passed to classify.
    ASSERT_TRUE(facts.isDiskImage);
    EXPECT_EQ(VolumeClassifier::classify(mp, false).reason, "a disk image");
    auto got = VolumeClassifier::classify(mp, true);
    EXPECT_EQ(got.kind, VolumeKind::card);
    EXPECT_EQ(got.reason.toStdString(), dcim.toStdString());
    // cardReason puts "it has " before the classifier's reason. The fallback "none" lets a failure
    // print as text when there is no reason.
    EXPECT_EQ(VolumeClassifier::cardReason(mp, std::nullopt).value_or("none").toStdString(),
              ("it has " + dcim).toStdString());

    // Beside a folder of its own, and a link that is not a folder.
    ASSERT_TRUE(QDir(mp).mkpath("Edits"));
    // Leads to a real folder, yet isFolderUnder must refuse it below: a link doesn't count as a
    // folder.
    ASSERT_TRUE(QFile::link(mp + "/DCIM", mp + "/Shortcut"));
    got = VolumeClassifier::classify(mp, true);
    EXPECT_EQ(got.kind, VolumeKind::drive);
    EXPECT_EQ(got.cardHint, "It has a camera's folders at the top (DCIM).");
    // The volume is now classed as a drive, yet cardReason still answers, adding that the drive's
    // own folders weren't found.
    EXPECT_EQ(VolumeClassifier::cardReason(mp, std::nullopt, facts).value_or("none").toStdString(),
              ("it has " + dcim + " and Veskar can't find this drive's own folders there").toStdString());
    EXPECT_FALSE(VolumeClassifier::isFolderUnder(mp, "Shortcut"));
    EXPECT_TRUE(VolumeClassifier::isFolderUnder(mp, "DCIM"));

    // The classic layout found: a drive, and no card reason.
    ASSERT_TRUE(QDir(mp).mkpath("2024/Client work"));
    EXPECT_EQ(VolumeClassifier::classify(mp, true).reason, "has its own folders (2024/Client work)");
    EXPECT_EQ(VolumeClassifier::cardReason(mp, std::nullopt, facts), std::nullopt);
}

// Older catalogs called some drives cards on rules no longer followed; moving
// such a catalog to the current schema judges them again from their remembered top.
TEST(VolumeClassification, CardRolesJudgedAgainWhenAnOldCatalogIsOpened) {
    QTemporaryDir dir;
    const QString path = dir.filePath("catalog.sqlite");
    {
        // Lives in its own block, so this connection is closed before Catalog opens the same file.
        RawDb raw(path);
        // Builds a catalog at schema version 2 by hand. The drives differ in their remembered
        // folders and files, which is what the new verdict rests on; BLANK has none at all.
        ASSERT_EQ(raw.exec(
                      "CREATE TABLE drives(uuid TEXT PRIMARY KEY, name TEXT NOT NULL, role TEXT NOT NULL,"
                      " fs TEXT NOT NULL, capacity INTEGER NOT NULL, free INTEGER NOT NULL, last_seen REAL NOT NULL,"
                      " last_mount TEXT NOT NULL, files_total INTEGER NOT NULL DEFAULT 0,"
                      " files_hashed INTEGER NOT NULL DEFAULT 0);"
                      "CREATE TABLE folders(drive TEXT NOT NULL REFERENCES drives(uuid) ON DELETE CASCADE,"
                      " path TEXT NOT NULL, PRIMARY KEY(drive, path)) WITHOUT ROWID;"
                      "CREATE TABLE files(drive TEXT NOT NULL REFERENCES drives(uuid) ON DELETE CASCADE,"
                      " path TEXT NOT NULL, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, kind TEXT NOT NULL,"
                      " counts INTEGER NOT NULL, reason TEXT, capture REAL, camera TEXT, hash TEXT, hashed_at REAL,"
                      " born REAL, PRIMARY KEY(drive, path)) WITHOUT ROWID;"
                      "CREATE INDEX files_by_size ON files(drive, size);"
                      "CREATE INDEX files_by_hash ON files(hash);"
                      "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
                      "CREATE TABLE ignore_rules(ext TEXT PRIMARY KEY, added REAL NOT NULL) WITHOUT ROWID;"
                      "INSERT INTO drives(uuid,name,role,fs,capacity,free,last_seen,last_mount) VALUES"
                      " ('SONY','A Sony card','card','exfat',1,1,1,'/m/a'),"
                      " ('EDITS','Edits','card','exfat',1,1,1,'/m/b'),"
                      " ('BLANK','Blank','card','exfat',1,1,1,'/m/c'),"
                      " ('RECORDER','Recorder','card','exfat',1,1,1,'/m/d'),"
                      " ('WORK','Work','unassigned','ext4',1,1,1,'/m/e'),"
                      " ('BACKUP','Backup','backup','ext4',1,1,1,'/m/f');"
                      "INSERT INTO folders VALUES ('SONY','PRIVATE'),('SONY','PRIVATE/M4ROOT'),"
                      " ('SONY','PRIVATE/M4ROOT/CLIP'),('EDITS','Edits'),('BACKUP','Edits');"
                      "INSERT INTO files VALUES ('RECORDER','A001.braw',1,1,'video',1,NULL,NULL,NULL,NULL,NULL,NULL),"
                      " ('EDITS','cut.mov',1,1,'video',1,NULL,NULL,NULL,NULL,NULL,NULL);"
                      "INSERT INTO settings VALUES ('working.uuid','WORK');"
                      "PRAGMA user_version = 2;"),
                  SQLITE_OK)
            << raw.lastError();
    }
    // Has to come before the catalog is opened, because opening it performs the move to the
    // current schema and the roles are judged again during that move.
    VolumeClassifier::installRoleCarryOver();
    Catalog catalog(path);
    // SONY keeps its role through PRIVATE/M4ROOT, and RECORDER through a clip at the top with no
    // folder beside it. EDITS has a clip too, but also a folder of its own, and BLANK has nothing
    // to show, so both become unassigned. WORK, named by the working.uuid setting, ends as the
    // working drive. BACKUP wasn't called a card and stays a backup.
    const struct {
        const char* uuid;
        DriveRole role;
    } expected[] = {{"SONY", DriveRole::card},         {"EDITS", DriveRole::unassigned},
                    {"BLANK", DriveRole::unassigned},  {"RECORDER", DriveRole::card},
                    {"WORK", DriveRole::working},      {"BACKUP", DriveRole::backup}};
    for (const auto& e : expected) {
        EXPECT_EQ(DriveRoles::text(catalog.drive(e.uuid)->role).toStdString(), DriveRoles::text(e.role).toStdString())
            << e.uuid;
    }
    // The setting naming the working drive is still there after the move.
    EXPECT_EQ(catalog.setting("working.uuid"), "WORK");
}
