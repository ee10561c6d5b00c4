#include "CopyFixture.h"
#include "PlanFixture.h"
#include "VeskarCore/Media/Check1Result.h"
#include "Common/ByteCount.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Media/MediaRules.h"

namespace {

struct CardPlan : CardAndDrive {
    Check1Result result;

    void SetUp() override {
        CardAndDrive::SetUp();
        if (IsSkipped()) return;
        result.card = "A7S";
        result.cardUUID = cardUUID;
        result.target = "Work";
        result.targetUUID = drive.uuid;
    }

    // A card file the check judged; written and catalogued on the card.
    void judged(const QString& path, Status status, const QByteArray& bytes = "x", bool checking = false,
                const std::optional<QString>& reason = std::nullopt) {
        cardFile(path, bytes, std::nullopt, reason);
        result.files.push_back(Check1Result::File{.path = path, .size = bytes.size(), .status = status, .checking = checking});
    }
    void group(const QStringList& files, const std::optional<QString>& suggest, Status status = Status::red) {
        result.groups.push_back(Check1Result::Group{.camera = "A7S", .day = "2025-03-12", .kind = MediaKind::video,
                                                    .status = status, .suggest = suggest, .files = files});
    }
    VerifiedCopy::Plan make(std::optional<bool> xml = std::nullopt) { return VerifiedCopy::plan(result, card, drive.mount, drive.catalog, std::nullopt, xml); }

    static QStringList sources(const std::vector<VerifiedCopy::Item>& items) { return column(items, &VerifiedCopy::Item::source); }
};

}  // namespace

TEST_F(CardPlan, OnlyRedReadableFilesOfCopyableGroups) {
    const QString a7s = folder;
    writePlanFile(drive.mount + "/" + a7s + "/taken.mp4", "there");
    judged("DCIM/C0001.MP4", Status::red, "first");
    judged("DCIM/C0002.MP4", Status::green);
    judged("DCIM/C0003.MP4", Status::red, "x", true);
    judged("DCIM/C0004.MP4", Status::red, "x", false, MediaRules::unreadableReason);
    judged("DCIM/C0005.MP4", Status::red, "x", false, MediaRules::unreadableFolderReason);
    judged("DCIM/C0006.MP4", Status::red, "sixth", false, "Some other note");
    judged("DCIM/TAKEN.MP4", Status::red);
    judged("DCIM/101/C0001.MP4", Status::red);   // same name as an earlier item, same folder
    judged("OTHER/O1.MP4", Status::red);
    result.files.push_back(Check1Result::File{.path = "DCIM/NOTCHECKED.MP4", .status = Status::red});  // not catalogued

    group({"DCIM/C0001.MP4", "DCIM/C0002.MP4", "DCIM/C0003.MP4", "DCIM/C0004.MP4", "DCIM/C0005.MP4", "DCIM/C0006.MP4",
           "DCIM/TAKEN.MP4", "DCIM/NOTCHECKED.MP4", "DCIM/MISSING.MP4"},
          a7s);
    group({"OTHER/O1.MP4"}, std::nullopt);                                // no suggestion
    group({"OTHER/O1.MP4"}, "2025/Client work/Acme");                      // a level folder
    group({"OTHER/O1.MP4"}, drive.project + "/B-Cam");                     // not made yet
    group({"OTHER/O1.MP4"}, drive.project + "/.hidden");                   // outside the layout
    group({"OTHER/O1.MP4"}, a7s, Status::green);                           // nothing to copy
    group({"DCIM/101/C0001.MP4"}, a7s);

    const VerifiedCopy::Plan p = make();
    EXPECT_TRUE(p.problems.empty()) << p.problemTexts().join('|');
    EXPECT_EQ(sources(p.items), (QStringList{"DCIM/C0001.MP4", "DCIM/C0006.MP4"}));
    EXPECT_EQ(sources(p.clashes), (QStringList{"DCIM/TAKEN.MP4", "DCIM/101/C0001.MP4"}));
    const VerifiedCopy::Item& first = p.items[0];
    EXPECT_EQ(first.name, "C0001.MP4");
    EXPECT_EQ(first.folder, a7s);
    EXPECT_EQ(first.size, 5);
    EXPECT_EQ(first.mtimeNs, ReadOnlyFile::info(card + "/DCIM/C0001.MP4")->mtimeNs);
    EXPECT_FALSE(first.fileID);
    EXPECT_FALSE(first.xmlFor);
    EXPECT_EQ(p.bytes, 10);
    EXPECT_GT(p.free, 0);
    EXPECT_EQ(p.source, VerifiedCopy::Source(VerifiedCopy::CardSource{{"A7S", cardUUID, card}}));
    EXPECT_EQ(p.target, (VerifiedCopy::Drive{"Work", drive.uuid, drive.mount}));
    EXPECT_TRUE(p.canCopy());

    // Only the groups asked for, in their order.
    const VerifiedCopy::Plan some = VerifiedCopy::plan(result, card, drive.mount, drive.catalog, std::vector{result.groups.back()}, std::nullopt);
    EXPECT_EQ(sources(some.items), QStringList{"DCIM/101/C0001.MP4"});
}

TEST_F(CardPlan, CameraXMLCompanions) {
    const QString clip = "PRIVATE/M4ROOT/CLIP/";
    for (const char* n : {"C0001", "C0002", "C0003", "C0004"}) {
        judged(clip + n + ".MP4", Status::red, QByteArray("clip ") + n);
        cardFile(clip + n + "M01.XML", QByteArray("<xml ") + n + "/>");
    }
    // C0002's XML is already there with the same bytes, C0003's with other bytes, C0004 itself is taken.
    writePlanFile(drive.mount + "/" + folder + "/C0002M01.XML", "<xml C0002/>");
    writePlanFile(drive.mount + "/" + folder + "/C0003M01.XML", "<xml other/>");
    writePlanFile(drive.mount + "/" + folder + "/C0004.MP4", "older");
    group({clip + "C0001.MP4", clip + "C0002.MP4", clip + "C0003.MP4", clip + "C0004.MP4"}, folder);

    VerifiedCopy::Plan p = make();
    EXPECT_EQ(sources(p.items), (QStringList{clip + "C0001.MP4", clip + "C0001M01.XML", clip + "C0002.MP4", clip + "C0003.MP4"}));
    EXPECT_EQ(sources(p.clashes), (QStringList{clip + "C0003M01.XML", clip + "C0004.MP4"}));
    EXPECT_EQ(p.items[1].xmlFor, clip + "C0001.MP4");
    EXPECT_EQ(p.items[1].folder, folder);
    EXPECT_EQ(p.clashes[0].xmlFor, clip + "C0003.MP4");
    EXPECT_EQ(p.xmlCount(), 2);
    EXPECT_EQ(p.fileCount(), 4);

    for (const VerifiedCopy::Plan& off : {make(false), (VerifiedCopy::setCopiesXML(false, drive.catalog), make())}) {
        EXPECT_EQ(sources(off.items), (QStringList{clip + "C0001.MP4", clip + "C0002.MP4", clip + "C0003.MP4"}));
        EXPECT_EQ(sources(off.clashes), QStringList{clip + "C0004.MP4"});
    }
    EXPECT_EQ(drive.catalog.setting("copy.xml"), "off");
    EXPECT_EQ(make(true).items.size(), 4u);
}

// A clip's XML companion that the card's read could not read is left out, as
// every file the read could not read is: the clips are planned and copied
// whole, where the companion left every copy of the card unfinished.
TEST_F(CardPlan, ACompanionTheCardsReadCouldNotReadIsLeftOut) {
    const QString clip = "PRIVATE/M4ROOT/CLIP/";
    judged(clip + "C0001.MP4", Status::red, "clip one");
    cardFile(clip + "C0001M01.XML", "<xml C0001/>", std::nullopt, MediaRules::unreadableReason);
    judged(clip + "C0002.MP4", Status::red, "clip two");
    cardFile(clip + "C0002M01.XML", "<xml C0002/>");
    ASSERT_TRUE(QFile::remove(card + "/" + clip + "C0001M01.XML")) << "no more readable than the read found it";
    group({clip + "C0001.MP4", clip + "C0002.MP4"}, folder);

    const VerifiedCopy::Plan p = make(true);
    EXPECT_EQ(sources(p.items), (QStringList{clip + "C0001.MP4", clip + "C0002.MP4", clip + "C0002M01.XML"}));
    EXPECT_TRUE(p.clashes.empty());
    ASSERT_TRUE(p.canCopy()) << p.problemTexts().join('|');
    const VerifiedCopy::Report r = runWith(p, true, false, VerifiedCopy::rules(drive.catalog),
                                           [](const VerifiedCopy::Progress&) { return true; });
    EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
    EXPECT_TRUE(r.complete());
}

TEST_F(CardPlan, XMLSetting) {
    EXPECT_TRUE(VerifiedCopy::copiesXML(drive.catalog));
    for (const auto& [stored, on] : std::vector<std::pair<QString, bool>>{{"off", false}, {"on", true}, {"Off", true}, {"", true}}) {
        drive.catalog.setSetting(VerifiedCopy::xmlSetting, stored);
        EXPECT_EQ(VerifiedCopy::copiesXML(drive.catalog), on) << stored.toStdString();
    }
    VerifiedCopy::setCopiesXML(true, drive.catalog);
    EXPECT_EQ(drive.catalog.setting(VerifiedCopy::xmlSetting), "on");
}

TEST_F(CardPlan, ProblemsCardFirstAndTheSpareBoundary) {
    judged("DCIM/C0001.MP4", Status::red);
    group({"DCIM/C0001.MP4"}, folder);
    // Sizes come from the catalog: make the card file as large as the drive can just take.
    FileRecord row = *drive.catalog.file(cardUUID, "DCIM/C0001.MP4");
    const int64_t free = drive.free();
    row.size = free - VerifiedCopy::spare;
    drive.catalog.upsertFile(row);
    EXPECT_TRUE(make().problems.empty()) << make().problemTexts().join('|');
    row.size += 1;
    drive.catalog.upsertFile(row);
    const VerifiedCopy::Plan full = make();
    EXPECT_EQ(full.problemTexts(), QStringList{"Not enough space on Work: these files need " + ByteCount::fileStyle(row.size) +
                                         " plus 100 MB to spare, and it has " + ByteCount::fileStyle(free) +
                                         " free. Nothing was copied."});
    EXPECT_EQ(problemKinds(full), std::vector{VerifiedCopy::PlanProblem::Kind::notEnoughSpace});
    EXPECT_EQ(full.problems[0].details, (VerifiedCopy::Details{.drive = "Work", .bytes = row.size, .free = free}));
    EXPECT_EQ(full.items.size(), 1u);

    // Neither drive where the plan looks: both problems, the card's first; items still worked out.
    setRole(drive.uuid, "Work", DriveRole::backup);
    const VerifiedCopy::Plan p = VerifiedCopy::plan(result, drive.mount, drive.mount, drive.catalog, std::nullopt, std::nullopt);
    EXPECT_EQ(p.problemTexts().mid(0, 2), (QStringList{"A7S isn't plugged in as a card.", "Work isn't plugged in as your working drive."}));
    EXPECT_EQ(problemKinds(p).at(0), VerifiedCopy::PlanProblem::Kind::sourceNotThere);
    EXPECT_EQ(problemKinds(p).at(1), VerifiedCopy::PlanProblem::Kind::targetNotThere);
    EXPECT_EQ(p.items.size(), 1u);
    EXPECT_EQ(VerifiedCopy::plan(result, card, "/nowhere", drive.catalog, std::nullopt, std::nullopt).free, 0);
}

TEST_F(CardPlan, AllGreenIsAnEmptyPlan) {
    judged("DCIM/C0001.MP4", Status::green);
    group({"DCIM/C0001.MP4"}, folder, Status::green);
    const VerifiedCopy::Plan p = make();
    EXPECT_TRUE(p.items.empty());
    EXPECT_TRUE(p.clashes.empty());
    EXPECT_TRUE(p.problems.empty());
    EXPECT_FALSE(p.canCopy());
}

// Planned, copied, read back and recorded: the copies are in the catalog with
// the fingerprints of the card's bytes.
TEST_F(CardPlan, PlannedCardCopiedToTheWorkingDrive) {
    judged("DCIM/C0001.MP4", Status::red, QByteArray(3 << 20, 'v'));
    judged("DCIM/C0002.MP4", Status::red, "short clip");
    group({"DCIM/C0001.MP4", "DCIM/C0002.MP4"}, folder);
    const VerifiedCopy::Plan p = make();
    ASSERT_TRUE(p.canCopy()) << p.problemTexts().join('|');

    std::vector<VerifiedCopy::Progress> seen;
    const VerifiedCopy::Report r = runWith(p, true, false, VerifiedCopy::rules(drive.catalog), [&](const VerifiedCopy::Progress& pr) {
        seen.push_back(pr);
        return true;
    });
    ASSERT_FALSE(r.stopped) << r.stopped->toStdString();
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(seen.front().file, 1);
    EXPECT_EQ(seen.back().file, 2);
    EXPECT_EQ(seen.back().bytesTotal, p.bytes);
    VerifiedCopy::catalogueCopies(r, p.target.uuid, p.target.mount, drive.catalog, p.sourceUUID());
    for (const VerifiedCopy::Outcome& o : r.outcomes) {
        const QString copy = drive.mount + "/" + folder + "/" + o.item.name;
        EXPECT_EQ(CopyBench::sameBytes(card + "/" + o.item.source, copy), "");
        const auto row = drive.catalog.file(drive.uuid, folder + "/" + o.item.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->hash, Fingerprint::ofFile(copy, std::nullopt));
        EXPECT_EQ(drive.catalog.file(cardUUID, o.item.source)->hash, row->hash);
    }
    // Planned again, every name is now taken.
    const VerifiedCopy::Plan again = make();
    EXPECT_TRUE(again.items.empty());
    EXPECT_EQ(again.clashes.size(), 2u);
}

// A file under a card file's name that is another size and was never
// fingerprinted as it is (a copy cut short, then kept by a repair) is marked
// as such among the clashes; the rest of the card is still planned.
TEST_F(CardPlan, AClashThatLooksLikeACopyCutShortIsMarked) {
    const QString a7s = folder;
    const struct {
        const char* name;
        QByteArray onCard, there;
        std::optional<int64_t> rowSize;   // the working drive's catalog row, with a fingerprint when `hashed`
        bool hashed;
        bool unfinished;
    } cases[] = {
        {"CUT.MP4", "the whole clip", "the wh", std::nullopt, false, true},
        {"SCANNED.MP4", "the whole clip", "the w", 5, false, true},             // read again after the repair, no fingerprint
        {"STALE.MP4", "the whole clip", "the", 14, true, true},                 // a fingerprint of other bytes
        {"OWN.MP4", "the whole clip", "its own", 7, true, false},               // a file of its own, checked as it is
        {"SAME.MP4", "the whole clip", "other bytes!!!", std::nullopt, false, false},  // the same size: a plain clash
    };
    QStringList files, expected;
    for (const auto& c : cases) {
        const QString path = QString("DCIM/") + c.name;
        judged(path, Status::red, c.onCard);
        writePlanFile(drive.mount + "/" + a7s + "/" + c.name, c.there);
        if (c.rowSize)
            drive.catalog.upsertFile(FileRecord{.drive = drive.uuid, .path = a7s + "/" + c.name, .size = *c.rowSize,
                                                .kind = MediaKind::video, .counts = true,
                                                .hash = c.hashed ? std::optional<QString>("abc") : std::nullopt});
        files << path;
        if (c.unfinished) expected << a7s + "/" + c.name;
    }
    judged("DCIM/NEW.MP4", Status::red, "new");
    files << "DCIM/NEW.MP4";
    group(files, a7s);

    const VerifiedCopy::Plan p = make();
    EXPECT_EQ(sources(p.items), QStringList{"DCIM/NEW.MP4"});
    EXPECT_EQ(p.clashes.size(), std::size(cases));
    EXPECT_EQ(p.unfinished, expected);
}

// The card's name as the check gives it, kept by the plan (and its stored
// form): a sentence that opens with a card of no name and no folder opens with
// a capital, one that names it mid-sentence does not, and a name of the user's
// own stays as written.
TEST_F(CardPlan, ACardGoneIsNamedAsTheSentenceNeeds) {
    judged("DCIM/C0001.MP4", Status::red, "first");
    group({"DCIM/C0001.MP4"}, folder);
    const struct {
        const char* name;
        const char* lastMount;
        const char* gone;  // the file's reason
        const char* stop;  // the copy's stop line
    } cases[] = {
        {"A7S", "/media/u/A7S", "A7S was unplugged.", "The copy stopped: A7S was unplugged."},
        {"untitled", "", "untitled was unplugged.", "The copy stopped: untitled was unplugged."},
        {"", "/media/u/EOS_DIGITAL", "EOS_DIGITAL was unplugged.", "The copy stopped: EOS_DIGITAL was unplugged."},
        {"", "", "The card was unplugged.", "The copy stopped: the card was unplugged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        DriveRecord record;
        record.name = c.name;
        record.lastMount = c.lastMount;
        result.card = Check1::placeName(record, DriveRole::card);
        result.cardOpening = Check1::placeNameOpening(record, DriveRole::card);
        const VerifiedCopy::Plan planned = make();
        ASSERT_TRUE(planned.canCopy()) << planned.problemTexts().join('|');
        const VerifiedCopy::Plan stored = Json(planned).get<VerifiedCopy::Plan>();
        EXPECT_EQ(stored, planned) << "kept by the stored form";
        for (const VerifiedCopy::Plan* p : {&planned, &stored}) {
            const VerifiedCopy::CopyError gone = VerifiedCopy::errorFromCardErrno(ENODEV, *p);
            EXPECT_EQ(gone.kind, VerifiedCopy::CopyError::Kind::cardGone);
            EXPECT_EQ(gone.reason, c.gone);
            EXPECT_EQ(gone.details.drive, result.card) << "the details name it as the check does";
            EXPECT_EQ(VerifiedCopy::stopText(*p, gone.kind, gone.reason), c.stop);
        }
    }
}
