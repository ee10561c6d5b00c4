#include "CopyFixture.h"

#include "VeskarCore/Files/CopyLeftovers.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <mutex>
#include <set>

// Names a drive cannot hold: a character exFAT forbids (its FUSE program
// answers "no such file"), a name too long for the drive. Only that file stays
// uncopied, with a sentence that says why; the run goes on with the next file
// and never reads the refusal as the drive gone. A name near the longest a
// drive takes is copied: its hidden temporary name is shortened to fit.

using K = VerifiedCopy::CopyError::Kind;
using Case = VerifiedCopy::Result::Case;
using Type = TestVolumes::Volume::Type;
using VerifiedCopy::Seam::Call;

namespace {

struct Named {
    QString name;
    QString failure;  // the item's sentence; empty: copied
};

// Copies the names, each a file of its own, and checks each outcome: a
// refused name failed alone with its sentence, every other file copied whole
// and verified, the run not stopped, no hidden file left on the drive. With
// `faults`, each file is finished before the next starts.
void expectOnlyRefusedFail(CopyBench& b, const std::vector<Named>& names, TestFaults* faults = nullptr) {
    uint32_t seed = 1;
    for (const Named& n : names) b.addFile(n.name, 200'000 + seed * 1000, seed), ++seed;
    const VerifiedCopy::Report r = b.run({}, {}, faults);
    EXPECT_FALSE(r.stopped) << r.stopped.value_or("").toStdString();
    EXPECT_FALSE(r.stopCause);
    ASSERT_EQ(r.outcomes.size(), names.size());
    int refused = 0;
    for (size_t k = 0; k < names.size(); ++k) {
        const Named& n = names[k];
        const VerifiedCopy::Outcome& o = r.outcomes[k];
        SCOPED_TRACE(n.name.toStdString());
        if (n.failure.isEmpty()) {
            EXPECT_EQ(o.result, VerifiedCopy::Result::copied()) << o.result.text.toStdString();
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/DCIM/" + n.name, b.target(n.name)), "");
        } else {
            ++refused;
            ASSERT_EQ(o.result.kind, Case::failed);
            EXPECT_EQ(o.result.text, n.failure);
            ASSERT_TRUE(o.result.error);
            EXPECT_EQ(o.result.error->kind, K::nameRefused);
            EXPECT_EQ(o.result.error->details.path, "2025/Shoot/Cam/" + n.name);
        }
    }
    EXPECT_EQ(r.leftovers, QStringList());
    EXPECT_EQ(b.temporaries(), QStringList());
    const QStringList notCopied = VerifiedCopy::summary(r, b.plan).filter(QString("Not copied ("));
    EXPECT_EQ(notCopied.size(), refused > 0 ? 1 : 0);
    EXPECT_EQ(notCopied.filter(QString("Not copied (%1): ").arg(refused)), notCopied);
}

QString refusedFor(const QString& chars) {
    return "has a name Work can't hold: it doesn't allow " + chars + " in names.";
}

QString ofLength(const QString& start, int bytes, const QString& end = ".MP4") {
    return start + QString(bytes - start.toUtf8().size() - end.toUtf8().size(), u'x') + end;
}

}  // namespace

// Each character exFAT forbids, between names it takes, in one run as a normal
// run finishes files (in batches), and finished one by one.
TEST(RefusedNames, ANameExfatCannotHoldFailsAloneAndTheRunGoesOn) {
    const std::vector<Named> names = {
        {"A001.MP4", ""},
        {"Smith: Wedding.MP4", refusedFor("\u201c:\u201d")},
        {"A002.MP4", ""},
        {"Why?.MP4", refusedFor("\u201c?\u201d")},
        {"Star*.MP4", refusedFor("\u201c*\u201d")},
        {"Say \"so\".MP4", refusedFor("\u201c\"\u201d")},
        {"<a|b>.MP4", refusedFor("\u201c<\u201d, \u201c|\u201d or \u201c>\u201d")},
        {"back\\slash.MP4", refusedFor("\u201c\\\u201d")},
        {"bell\u0007.MP4", refusedFor("control characters")},
        {"A003.MP4", ""},
    };
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "finished in batches" : "each file finished before the next");
        CopyBench b(Type::exfat);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        TestFaults oneByOne;  // nothing in the way: each file settles before the next starts
        expectOnlyRefusedFail(b, names, batched ? nullptr : &oneByOne);
    }
}

// A folder of the user's under the hidden temporary name of a file on exFAT,
// where copies use hidden names: only that file fails, with a sentence that
// says what is in the way, and the run goes on. The folder and what it holds
// are left as they were.
TEST(RefusedNames, AFolderUnderAHiddenNameFailsOnlyThatFile) {
    const QString inTheWay = "Something called .A002.MP4.veskar-copy in the folder is in the way of this copy. "
                             "Move or rename it and copy again.";
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "finished in batches" : "each file finished before the next");
        CopyBench b(Type::exfat);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        const QString hidden = b.target(".A002.MP4.veskar-copy");
        ASSERT_TRUE(QDir().mkpath(hidden));
        QFile kept(hidden + "/notes.txt");
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("the user's");
        kept.close();
        TestFaults oneByOne;
        expectOnlyRefusedFail(b, {{"A001.MP4", ""}, {"A002.MP4", inTheWay}, {"A003.MP4", ""}},
                              batched ? nullptr : &oneByOne);
        EXPECT_FALSE(QFileInfo::exists(b.target("A002.MP4")));
        EXPECT_TRUE(QFileInfo(hidden).isDir());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the user's");
    }
}

// A name refused when it is named, as the last file of its folder, after the
// folder was moved away (here as the refused file's hidden copy is removed):
// the files named there before it are synced through the folder the copy
// holds, not by a path that now leads nowhere, so they count as copied, in
// the folder where they now are, and the run goes on.
TEST(RefusedNames, TheFolderOfARefusedNameIsSyncedWhereverItWasMoved) {
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "finished in batches" : "each file finished before the next");
        CopyBench b(Type::exfat);
        ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
        b.addFile("A.JPG", 200'000, 1);
        // A forbidden character past what its shortened hidden name keeps: refused only by the naming.
        b.addFile(QString(240, u'b') + ":end.JPG", 200'000, 2);
        const QString moved = b.drive + "/2025/Shoot/Cam moved";
        std::atomic<bool> naming{false}, movedAway{false};
        TestFaults faults;
        faults.batched = batched;
        faults.onCall = [&](Call call, int item) {
            if (call == Call::name && item == 1) naming = true;
            // Its hidden copy removed once its name was refused (a copy made ahead may go before).
            if (call == Call::unlink && item == 1 && naming && !movedAway.exchange(true)) {
                EXPECT_TRUE(QDir().rename(b.drive + "/2025/Shoot/Cam", moved));
            }
            return 0;
        };
        const VerifiedCopy::Report r = b.run(faults);
        ASSERT_TRUE(movedAway);
        EXPECT_FALSE(r.stopped) << r.stopped.value_or("").toStdString();
        ASSERT_EQ(r.outcomes.size(), 2u);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied()) << r.outcomes[0].result.text.toStdString();
        ASSERT_EQ(r.outcomes[1].result.kind, Case::failed);
        ASSERT_TRUE(r.outcomes[1].result.error);
        EXPECT_EQ(r.outcomes[1].result.error->kind, K::nameRefused);
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/DCIM/A.JPG", moved + "/A.JPG"), "");
    }
}

// Names of 243 to 255 bytes, which exFAT takes although ".<name>.veskar-copy"
// is longer than it takes: copied. One whose forbidden character lies past
// what the shortened hidden name keeps is refused only when it is named.
TEST(RefusedNames, ANameNearTheLongestIsCopied) {
    CopyBench b(Type::exfat);
    ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
    expectOnlyRefusedFail(b, {
                                 {ofLength("L243", 243), ""},
                                 {ofLength("L250", 250), ""},
                                 {ofLength("L255", 255), ""},
                                 {ofLength("\u00e9t\u00e9 ", 250), ""},
                                 {ofLength("L250", 250, ":end.MP4"), refusedFor("\u201c:\u201d")},
                                 {"A001.MP4", ""},
                             });
}

// From an exFAT card, whose names count UTF-16 units, to ext4, whose names
// count bytes: a name of 128 accented letters (256 bytes) or more is too long
// there. It fails before its temporary file is made or a byte of it written,
// not once the whole file was written and read back; the others are copied.
// The same names onto exFAT, which counts units, are copied.
TEST(RefusedNames, ANameTooLongForTheDriveFailsBeforeAnythingIsWritten) {
    const QString fits = QString(123, u'\u00e9') + ".MP4";  // 250 bytes
    const QString tooLong = QString(126, u'\u00e9') + ".MP4";  // 256 bytes
    const QString farTooLong = QString(196, u'\u00e9') + ".MP4";
    for (const Type drive : {Type::ext4, Type::exfat}) {
        for (const bool batched : {true, false}) {
            SCOPED_TRACE(std::string(drive == Type::ext4 ? "onto ext4" : "onto exFAT") +
                         (batched ? ", finished in batches" : ", each file finished before the next"));
            CopyBench b(drive, 96, 96, Type::exfat);
            ASSERT_TRUE(b.skip.isEmpty()) << b.skip.toStdString();
            const QString refused = drive == Type::ext4 ? QString("has a name too long for Work.") : QString();
            std::mutex lock;
            std::set<int> started;  // items whose temporary file was made or that had bytes to write
            TestFaults faults;
            faults.batched = batched;
            faults.onCall = [&](Call call, int item) {
                if (call == Call::create || call == Call::write) {
                    const std::lock_guard held(lock);
                    started.insert(item);
                }
                return 0;
            };
            faults.onStep = [&](VerifiedCopy::Seam::Step& step) {
                if (step.point != VerifiedCopy::Seam::Point::chunk) return;
                const std::lock_guard held(lock);
                started.insert(step.item);
            };
            expectOnlyRefusedFail(b,
                                  {
                                      {"A001.MP4", ""},
                                      {tooLong, refused},
                                      {fits, ""},
                                      {farTooLong, refused},
                                      {"A002.MP4", ""},
                                  },
                                  &faults);
            EXPECT_EQ(started, drive == Type::ext4 ? (std::set<int>{0, 2, 4}) : (std::set<int>{0, 1, 2, 3, 4}));
        }
    }
}

// The hidden name of a long name fits in a folder entry, differs from the
// hidden name of another long name that starts the same, is the same in every
// run, and is one the sweep of leftovers knows; a short name keeps its plain form.
TEST(RefusedNames, AHiddenNameAlwaysFits) {
    EXPECT_EQ(CopyLeftovers::hiddenName("A001.MP4"), ".A001.MP4.veskar-copy");
    const QString at242 = ofLength("a", 242);
    EXPECT_EQ(CopyLeftovers::hiddenName(at242), "." + at242 + ".veskar-copy");  // 255 bytes
    QStringList seen;
    for (const QString& name : {ofLength("a", 243), ofLength("a", 255), ofLength("a", 255, "y.MP4"),
                                QString(84, QChar(0x6f22)) + ".MP4",                     // 3 bytes each
                                QString::fromUcs4(U"\U0001F600").repeated(63) + ".MP4"}) {  // 4 bytes each, 2 UTF-16 units
        const QString hidden = CopyLeftovers::hiddenName(name);
        SCOPED_TRACE(hidden.toStdString());
        EXPECT_LE(hidden.toUtf8().size(), 255);
        EXPECT_GE(hidden.toUtf8().size(), 252);  // as much of the name as fits
        EXPECT_TRUE(CopyLeftovers::isHiddenName(hidden));
        EXPECT_TRUE(hidden.startsWith("." + name.left(20)));
        EXPECT_FALSE(hidden.toUcs4().contains(0xfffd)) << "a character was cut in two";
        EXPECT_EQ(CopyLeftovers::hiddenName(name), hidden);
        EXPECT_FALSE(seen.contains(hidden));
        seen << hidden;
    }
    // A fingerprint of the name that every process makes alike.
    EXPECT_EQ(CopyLeftovers::hiddenName(ofLength("a", 255)).right(29), "~aa0f1afa38d8136b.veskar-copy");
}
