// Every sentence the engine builds for the user speaks of this computer in its own
// words: the texts are built through the real functions over tables of states, and
// none may name the other desktop's programs, its system or its key symbols.
#include "Common/Problem.h"
#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Rows.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Shoots/ComputerFolderCreate.h"
#include "VeskarCore/Status/CardStates.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarCore/Status/ReleaseNotes.h"
#include "Support/WordingTest.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

namespace {

// The other desktop's names and key symbols; none of them may reach the user.
const QRegularExpression kForeign(QString::fromUtf8(
    "Finder|\\bMac\\b|macOS|[\u2318\u2325\u21E7\u2303]|Time Machine|System Settings|Application Support|menu bar"));

// The texts gathered, each with the call that built it.
class Texts {
public:
    // The label is kept only to be printed with a failure, so the reader can find the state and
    // the call behind a bad sentence.
    void add(const QString& where, const QString& text) { seen_.push_back({where, text}); }
    // A builder with nothing to say returns no value, and then nothing is gathered; an absent text
    // is not a failure here.
    void add(const QString& where, const std::optional<QString>& text) {
        if (text) add(where, *text);
    }
    void add(const QString& where, const QStringList& texts) {
        for (const QString& t : texts) add(where, t);
    }
    // Kind is left open so that problems of different rule sets fit the same call; just the
    // sentence is kept, as that is the part in words.
    template <class Kind>
    void add(const QString& where, const Problem<Kind>& problem) {
        add(where, problem.sentence);
    }
    template <class Kind>
    void add(const QString& where, const std::optional<Problem<Kind>>& problem) {
        if (problem) add(where, problem->sentence);
    }
    // Compares whole texts, so a sentence that is only part of a longer gathered text does not
    // count as found.
    bool contains(const QString& text) const {
        return std::any_of(seen_.begin(), seen_.end(), [&](const auto& s) { return s.second == text; });
    }
    // Uses EXPECT, so one run reports each offending text rather than stopping at the first. An
    // empty list would pass, which is why the test that calls this also asks for certain sentences
    // by name.
    void expectNoForeignWords() const {
        for (const auto& [where, text] : seen_) {
            EXPECT_FALSE(kForeign.match(text).hasMatch()) << where.toStdString() << ": " << text.toStdString();
        }
    }

private:
    // Kept in the order of gathering, duplicates included: a text built by two states is reported
    // under both labels.
    std::vector<std::pair<QString, QString>> seen_;
};

class UserTexts : public WordingTest {};

// A home folder of its own for the folder rules, put back afterwards.
struct TestHome {
    QTemporaryDir dir;
    // Member initialisers run before the constructor's body, so this reads the home in force
    // before setHome replaces it. Moving the call into the body after setHome would lose the old
    // value.
    QString old = ComputerFolders::home();
    QString path;
    TestHome() {
        ComputerFolders::setHome(dir.path());
        // Folders are made below the resolved path, which can be spelled differently from the
        // temporary directory's own path. The dereference relies on the directory existing and
        // resolving.
        path = *ComputerFolders::resolved(dir.path());
    }
    // The body runs before the members are destroyed, so the old home is back in force before the
    // temporary directory is deleted.
    ~TestHome() { ComputerFolders::setHome(old); }
    // Makes parent folders too, so "Movies/.cache/x" needs no earlier call. A failure is recorded,
    // but the path is still returned.
    QString make(const QString& relative) const {
        const QString p = path + u'/' + relative;
        EXPECT_TRUE(QDir().mkpath(p)) << p.toStdString();
        return p;
    }
};

// Runs each card state through the Summary functions that speak of a card. The verdict is worked
// out from the result again for each call, so the two arguments always belong together.
void cardTexts(Texts& texts) {
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::iso);
    for (const auto& [state, r] : CardStates::states()) {
        const QString s = QString::fromStdString(state) + QStringLiteral(": ");
        texts.add(s + "headline", Summary::cardHeadline(CardVerdicts::of(r), r));
        texts.add(s + "banner", Summary::cardBanner(CardVerdicts::of(r), r));
        texts.add(s + "detail", Summary::cardDetail(CardVerdicts::of(r), r, std::nullopt));
        // The detail is built twice, without and with a folder layout, as the layout is an
        // optional input that can change the words.
        texts.add(s + "detail with layout", Summary::cardDetail(CardVerdicts::of(r), r, layout));
        const Summary::Notification n = Summary::cardNotification(CardVerdicts::of(r), r);
        texts.add(s + "notification", QStringList{n.title, n.body});
        texts.add(s + "popover", Summary::cardPopoverLine(CardVerdicts::of(r), r));
        // Each row is built once with no reading under way and once with a reading of {1, 2}.
        for (const auto& reading : {std::optional<Summary::Reading>(), std::optional(Summary::Reading{1, 2})}) {
            const Summary::CardRow row = Summary::cardRow(CardVerdicts::of(r), r, reading, "Travel");
            texts.add(s + "row", row.title);
            texts.add(s + "row", row.detail);
        }
        texts.add(s + "status bar", Summary::cardStatusBar(CardVerdicts::of(r), r, 9));
        texts.add(s + "waiting", Summary::waitingHeadline(r));
        texts.add(s + "waiting drives", Summary::waitingDrives(r));
        texts.add(s + "memory", Summary::memoryLine(r));
        texts.add(s + "still checking", Summary::stillCheckingNote(r));
        texts.add(s + "lines", Summary::cardLines(r, 3));
        texts.add(s + "cameras", Summary::cardCameras(r));
        texts.add(s + "where", r.onWhat());
        for (const Check1Result::Group& g : r.groups) {
            // The same group is asked for with two different endings of the argument list: no
            // folder with true, then a folder with false.
            texts.add(s + "group", Summary::groupStatus(g, g.red, g.total, r.target, std::nullopt, true));
            texts.add(s + "group", Summary::groupStatus(g, g.red, g.total, r.target, QString("Acme/Launch"), false));
            for (const Check1Result::Row& row : r.rows(g)) texts.add(s + "file row", row.note);
        }
        const OpenBoth::Plan both = OpenBoth::forCard(r, "/card", std::nullopt, std::nullopt, layout);
        texts.add(s + "open both", both.note);
    }
    // With no verdict and no result, this is the row of a card that has not been checked; the loop
    // above can't reach it, since each state there has a result.
    texts.add("card row before the check", Summary::cardRow(std::nullopt, std::nullopt, std::nullopt, "Working").title);
    texts.add("left over", Summary::leftOver(3));
    texts.add("second copy", Summary::secondCopyAsk());
    texts.add("not a project", Summary::notAProject("2024/Misc", "Working", layout));
    texts.add("open both for a project", OpenBoth::forProject(Check2Result::Project::folder("Acme"), "/w", {}).note);
}

void driveTexts(Texts& texts) {
    // A fixed local moment, 3 February 2026 at 9, so that the texts with a date in them don't
    // depend on the day of the run.
    const Date seen = WordingTest::local(2026, 2, 3, 9);
    texts.add("headline", Summary::workingHeadline(1200000000000));
    texts.add("capacity", Summary::workingCapacity(333000000000, 1000000000000));
    for (const bool waiting : {false, true})
        for (const bool paused : {false, true})
            texts.add("getting to know", Summary::gettingToKnow("Backup A", {1200000000, 5000000000}, 300.0, waiting,
                                                                paused));
    // The mask counts through all sixteen combinations of four yes-or-no facts, one bit each. Mask
    // 5, for example, is 4 + 1: plugged in and checks, but neither read nor backs. With three
    // percentages each, that makes 48 lines.
    for (int mask = 0; mask < 16; ++mask) {
        const bool plugged = mask & 1, read = mask & 2, checks = mask & 4, backs = mask & 8;
        for (const int64_t percent : {0, 40, 100})
            texts.add("backup drive", Summary::backupDriveLine("Backup A", plugged, percent, seen, read, checks, backs));
    }
    texts.add("notes", QStringList{Summary::backupKnowNote("Backup A"), Summary::gettingToKnowNote("Backup A"),
                                   Summary::workingUnplugged("Working", seen),
                                   Summary::browserStatusBar(1234, 5000000000)});
    // The banner and the footer are both asked for in both cases, though the drive is plugged in
    // for one of them.
    for (const bool plugged : {false, true}) {
        const BrowseResult drive{.drive = "Working", .pluggedIn = plugged, .lastSeen = seen,
                                 .capacity = 2000000000000, .free = 500000000000};
        texts.add("unplugged banner", Summary::unpluggedBanner(drive));
        texts.add("footer", Summary::driveFooter(drive));
    }

    Check2Result::Project missing{.path = "Acme", .name = "Acme", .notBackedUp = {"Acme/a.mp4"}};
    Check2Result::Project unconfirmed = missing;
    // Starts as a copy of the missing project, so the same file is now listed both as not backed
    // up and as not confirmed, while the first project keeps an empty notConfirmed list.
    unconfirmed.notConfirmed = missing.notBackedUp;
    const Check2Result::Project backedUp{.path = "Bolt", .name = "Bolt", .status = Status::green};
    // One backup is plugged in with 4 of 10 files fingerprinted; the other is away, was last seen
    // at a known moment and is complete at 10 of 10.
    const Check2Result::Backup plugged{.name = "Backup A", .pluggedIn = true, .filesTotal = 10, .filesFingerprinted = 4};
    const Check2Result::Backup away{.name = "Backup B", .lastSeen = seen, .filesTotal = 10, .filesFingerprinted = 10};
    const std::vector<std::vector<Check2Result::Project>> projects{{}, {backedUp}, {missing, unconfirmed, backedUp}};
    const std::vector<std::vector<Check2Result::Backup>> backups{{}, {plugged}, {away}, {plugged, away}};
    // Three project lists, four backup lists and two unread lists give 24 results. The empty lists
    // matter as much as the full ones, because a sentence for "none" is often worded on its own.
    for (const auto& p : projects)
        for (const auto& b : backups)
            for (const QStringList& unread : {QStringList{}, QStringList{"Backup C"}}) {
                Check2Result result;
                result.working = "Working";
                result.checkedAt = seen;
                result.projects = p;
                result.backups = b;
                result.unread = unread;
                texts.add("unread backups", Summary::unreadBackupsNote(result));
                texts.add("fingerprinted", Summary::fingerprintProgress(result));
                texts.add("backup line", Summary::backupLine(result, seen));
                texts.add("working banner", Summary::workingBanner(result, seen));
                texts.add("working status bar", Summary::workingStatusBar(result));
            }

    std::vector<std::pair<QString, Summary::CardRow>> cards;
    for (const auto& [state, r] : CardStates::states()) {
        cards.push_back({"Card A", Summary::cardRow(CardVerdicts::of(r), r, std::nullopt, "Working")});
        // Each row is first given as a list of one and later, after the loop, as part of the whole
        // list, so wording for a single card and for several cards is gathered.
        texts.add("cards line", Summary::workingCardsLine({cards.back()}));
    }
    texts.add("cards line", Summary::workingCardsLine(cards));
}

// Hardware facts of one volume and the names at its top.
struct Volume {
    VolumeHardware hardware;
    QStringList top;
};

// Classifies made-up volumes by their hardware facts and top-level names, and gathers the reason
// and card hint of each. No real drive is touched: the listing is answered from the table.
void volumeTexts(Texts& texts) {
    VolumeHardware reader;
    reader.removable = true;
    reader.ejectable = true;
    reader.model = "Generic SDXC Reader";
    reader.capacity = 128'000'000'000;
    VolumeHardware external;
    external.ejectable = true;
    external.capacity = 2'000'000'000'000;
    // Takes the hardware by value, so each row changes its own copy and the reader and external
    // templates stay as they are for the rows after it.
    const auto changed = [](VolumeHardware h, auto change) {
        change(h);
        return h;
    };
    const std::vector<Volume> volumes{
        {changed(external, [](auto& h) { h.isNetwork = true; }), {}},
        {changed(external, [](auto& h) { h.isSystem = true; }), {}},
        {changed(external, [](auto& h) { h.isDiskImage = true; }), {"DCIM"}},
        {changed(VolumeHardware{}, [](auto& h) { h.isInternal = true; }), {}},
        {external, {"Backups.backupdb"}},
        {external, {".com.apple.TimeMachine.supported"}},
        {reader, {"DCIM"}},
        {reader, {}},
        {external, {"DCIM", "2024"}},
        {external, {"PRIVATE", "Projects"}},
        {external, {"A001C002.braw"}},
        {external, {"Projects"}},
    };
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::iso);
    for (const Volume& v : volumes) {
        // An empty path means the top of the volume. Each deeper folder is answered as an empty
        // list rather than as no value, so it reads as a folder with nothing in it.
        const auto list = [&](const QString& path) -> std::optional<QStringList> {
            if (path.isEmpty()) return v.top;
            return QStringList{};
        };
        // A dot in the name stands for a file here: DCIM counts as a folder, A001C002.braw does
        // not. A folder with a dot in its name, added to the table, would not be seen as one.
        const auto isFolder = [&](const QString& name) { return v.top.contains(name) && !name.contains(u'.'); };
        const VolumeClassification c = VolumeClassifier::classify(v.hardware, false, layout, list, isFolder);
        texts.add("volume " + v.top.join(u','), c.reason);
        texts.add("volume " + v.top.join(u','), c.cardHint);
    }

    texts.add("plug-in notes", QStringList{PlugInNotes::noIDWhy(), PlugInNotes::twinWhy(), PlugInNotes::twinDriveWhy()});
    // The lines name a card twice and a drive once; both the note and the detail of each are
    // gathered.
    for (const PlugInNotes::CardLine& line :
         {PlugInNotes::noIDLine("Card"), PlugInNotes::twinLine("Card"), PlugInNotes::twinDriveLine("Drive")})
        texts.add("plug-in card line", QStringList{line.note, line.detail});
}

// Has to return void, because ASSERT in a helper returns from that helper alone. The test then
// carries on, and sentences not reached show up as missing in its last check.
void folderTexts(Texts& texts) {
    TestHome home;
    QTemporaryDir elsewhere;
    for (const char* folder : {"Documents/Shoots", "Downloads/a", "Library/Caches", "Applications/x", ".Trash/old",
                               "Documents", "Movies", "Movies/.cache/x", "Dropbox/x", "iCloud Drive/x",
                               "Pictures/Family.photoslibrary/x"}) {
        // The folder is really made first, so the rules judge its place and not its absence; the
        // missing folder has a call of its own below.
        const QString path = home.make(folder);
        texts.add(QStringLiteral("chosen folder ") + folder, ComputerFolders::chosenProblem(path));
        texts.add(QStringLiteral("used folder ") + folder, ComputerFolders::useProblem(path));
    }
    texts.add("chosen home", ComputerFolders::chosenProblem(home.path));
    texts.add("chosen elsewhere", ComputerFolders::chosenProblem(elsewhere.path()));
    texts.add("chosen missing", ComputerFolders::chosenProblem(home.path + "/Missing"));
    // Runs from an empty name, one with a slash and one with a leading dot to the plain name
    // Shoots.
    for (const char* name : {"", "a/b", ".hidden", "DCIM", "private", "Library", "Shoots"})
        texts.add(QStringLiteral("new folder name ") + name, ComputerFolders::nameProblem(name, ComputerFolders::Place::pictures));

    // A folder in use that went missing, and a new folder where the Desktop is a
    // file (a missing Desktop folder would be made).
    Catalog catalog(home.path + "/catalog.sqlite");
    ComputerFolders::load(catalog);
    const ComputerFolders::Root root = ComputerFolders::use(home.make("Footage"), catalog, true);
    // Renaming leaves root with the ID of a folder in use and a path where nothing exists any
    // more, which is the state the next call needs.
    ASSERT_TRUE(QDir().rename(root.path, home.path + "/Moved"));
    texts.add("working folder gone", WorkingDrive::refusal(root.id, "Footage", root.path, catalog));
    // Here neither the ID nor the path is known, unlike the call above, whose ID was registered in
    // this catalog by use.
    texts.add("working drive away", WorkingDrive::refusal("NOT-HERE", "Travel", "/nowhere", catalog));
    QFile desktopFile(ComputerFolders::folder(ComputerFolders::Place::desktop));
    // Opening for writing creates the file, and a folder can't be made where a file of that name
    // stands.
    ASSERT_TRUE(desktopFile.open(QIODevice::WriteOnly));
    desktopFile.close();
    try {
        ComputerFolders::create("Wedding", ComputerFolders::Place::desktop, catalog, true);
        // Reached only if create returns without throwing. Without it, a folder made by mistake
        // would pass here and show up merely as a missing sentence later.
        ADD_FAILURE() << "made a folder in a Desktop that is a file";
    } catch (const std::exception& e) {
        texts.add("new folder without Desktop", QString::fromUtf8(e.what()));
    }
    desktopFile.remove();
}

// Builds the stop texts for three kinds of copy: from a card, from a folder and from the working
// drive to a backup. Nothing is copied; the plans hold only names and an ID.
void copyAndCheckTexts(Texts& texts) {
    using VerifiedCopy::CopyError;
    VerifiedCopy::Plan card;
    card.source = VerifiedCopy::CardSource{{"Card A", {}, {}}};
    card.target = VerifiedCopy::Drive{"Working", {}, {}};
    // The folder plan is a copy of the card plan with its source replaced, so both write to the
    // same target, Working.
    VerifiedCopy::Plan folder = card;
    folder.source = VerifiedCopy::FolderSource{"Footage", {}};
    VerifiedCopy::Plan backup;
    backup.source = VerifiedCopy::BackupSource{{"Working", {}, {}}, {}, {}};
    backup.target = VerifiedCopy::Drive{"Backup A", "BACKUP-ID", {}};
    // The kinds are written out by hand, so a kind added to the enum is covered only once it is
    // listed here too.
    const CopyError::Kind kinds[] = {CopyError::Kind::cardGone,    CopyError::Kind::driveGone,
                                     CopyError::Kind::driveFull,   CopyError::Kind::mismatch,
                                     CopyError::Kind::cardChanged, CopyError::Kind::cardUnreadable,
                                     CopyError::Kind::nameTaken,   CopyError::Kind::nameBusy,
                                     CopyError::Kind::stopped,     CopyError::Kind::other};
    for (const VerifiedCopy::Plan* plan : {&card, &folder, &backup}) {
        const QString p = plan->sourceName() + QStringLiteral(": ");
        for (const CopyError::Kind kind : kinds)
            texts.add(p + "stop", VerifiedCopy::stopText(*plan, kind, "a reason"));
        // Each error number is read twice, as a failure on the target drive and as one on the
        // source, since the same number can mean a different kind and reason on each side.
        for (const int e : {ENOSPC, EIO, ENOENT, EACCES, EROFS, ENODEV, ENOTCONN, EEXIST, EBUSY, EINVAL, EPERM}) {
            const CopyError drive = VerifiedCopy::errorFromErrno(e, *plan);
            const CopyError source = VerifiedCopy::errorFromCardErrno(e, *plan);
            // The kind and reason worked out from the number are passed on to stopText, so the
            // gathered sentence is the one this number leads to, and the bare reason is gathered
            // beside it.
            texts.add(p + "drive error", QStringList{drive.reason, VerifiedCopy::stopText(*plan, drive.kind, drive.reason)});
            texts.add(p + "card error", QStringList{source.reason, VerifiedCopy::stopText(*plan, source.kind, source.reason)});
        }
    }
    texts.add("not catalogued", Check1::CheckError::notCatalogued("the working drive").description());
    texts.add("scan", QStringList{DriveScanner::ScanError::cannotList("DCIM", "Card A", EIO).description(),
                                  DriveScanner::ScanError::driveGone("Card A").description(),
                                  DriveScanner::ScanError::driveGoneAfterWrites("Card A").description()});
}

void releaseNoteTexts(Texts& texts) {
    for (const auto& [version, notes] : UpdateNotes::veskar())
        for (const UpdateNote& note : notes) texts.add("release " + version, QStringList{note.title, note.detail});
    // The shared note is added by itself, so it stays covered even if no release in the table uses
    // it.
    texts.add("fixes", QStringList{UpdateNotes::fixes().title, UpdateNotes::fixes().detail});
}

}  // namespace

// Tests the pattern itself, for a pattern that fails to compile matches nothing and would let each
// gathered sentence pass. The samples reach each word and two of the key symbols.
TEST(UserTextsScan, TheScanFlagsEachForeignWord) {
    for (const char* text : {"Show in Finder", "Only on your Mac", "on this Mac's own disk", "macOS gives it no ID",
                             "Press \u2318N", "\u2325-click", "a Time Machine volume", "System Settings \u203A Privacy",
                             "Library \u203A Application Support", "Safe to format in the menu bar"})
        EXPECT_TRUE(kForeign.match(QString::fromUtf8(text)).hasMatch()) << text;
    // Near misses that must pass: the word boundaries around Mac leave Macro and Mackenzie alone,
    // and iMacs has a letter on both sides of it.
    for (const char* text : {"Macro lens", "Show in File Manager", "Only on your computer", "iMacs", "Mackenzie"})
        EXPECT_FALSE(kForeign.match(QString::fromUtf8(text)).hasMatch()) << text;
}

TEST_F(UserTexts, NoBuiltSentenceNamesTheOtherDesktop) {
    // One collection is handed through all the helpers, so the word scan and the search for
    // sentences below both see everything gathered.
    Texts texts;
    cardTexts(texts);
    driveTexts(texts);
    volumeTexts(texts);
    folderTexts(texts);
    copyAndCheckTexts(texts);
    releaseNoteTexts(texts);
    texts.expectNoForeignWords();

    // The tables reach the sentences that speak of this computer.
    for (const char* sentence :
         {"Only on your computer", "Can't find Home Footage on this computer", "Linux gives it no ID number",
          "the computer's own disk", "a system backup volume", "That folder is hidden. Pick one you can see in your "
          "file manager.", "Veskar can't find Footage on this computer. Was it moved, renamed or put in the Bin?",
          "Not created: there's no Desktop folder on this computer."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(sentence))) << sentence;
}
